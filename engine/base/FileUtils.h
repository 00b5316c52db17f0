#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

// Finds and reads the game's files. A relative name is looked up under each search
// path in order, and each relative search path under the resource root; the first
// existing file wins. The search paths start as [""] (the root itself), so after
// addSearchPath("res") both "res/font.fnt" and "settings.plist" resolve.
class FileUtils {
  public:
    // Files above this size are refused, so a wrong path cannot exhaust memory.
    static constexpr std::size_t kMaxFileBytes = 256u * 1024u * 1024u;

    static FileUtils& getInstance();

    FileUtils();

    void setResourceRoot(const std::string& directory);
    const std::string& getResourceRoot() const { return root_; }

    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of an existing regular file, or "" when none is found. Paths found
    // are remembered (screens look the same files up many times per rebuild); changing
    // the root or the search paths forgets them, and so does purgeCachedEntries, for a
    // caller that has put a file where an earlier search path now finds it.
    std::string fullPathForFilename(const std::string& filename) const;
    void purgeCachedEntries();
    bool isFileExist(const std::string& filename) const;

    // Reads a whole file. On failure returns false and sets error to a message that
    // names the file and what is wrong.
    bool readFile(const std::string& filename, std::string& out, std::string& error) const;
    // Reads a property list whose root is a dictionary; errors as for readFile.
    bool readValueMap(const std::string& filename, ValueMap& out, std::string& error) const;

    // Convenience forms that log the error under the tag "FileUtils" and return an
    // empty result.
    std::string getStringFromFile(const std::string& filename) const;
    ValueMap getValueMapFromFile(const std::string& filename) const;

  private:
    std::string root_;
    std::vector<std::string> searchPaths_;
    mutable std::mutex cacheMutex_;
    mutable std::unordered_map<std::string, std::string> found_;
};

}  // namespace engine
