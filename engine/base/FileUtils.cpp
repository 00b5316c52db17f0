/*
 * Turns file names into full paths and loads the files behind them, as raw bytes or as a property
 * list. The reads go through fullPathForFilename(), which remembers its hits in found_; whatever
 * changes the root or the search paths must end with purgeCachedEntries(), or old answers would
 * survive. cacheMutex_ guards found_ alone, so root_ and searchPaths_ must not change while
 * another thread looks files up.
 */
#include "engine/base/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/Plist.h"

namespace engine {

namespace fs = std::filesystem;

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : searchPaths_{""} {
    std::error_code ec;
    // With the error_code form, a failed query leaves an empty root instead of throwing.
    root_ = fs::current_path(ec).string();
}

void FileUtils::setResourceRoot(const std::string& directory) {
    root_ = directory;
    purgeCachedEntries();
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    found_.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), path);
    } else {
        searchPaths_.push_back(path);
    }
    purgeCachedEntries();
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
    purgeCachedEntries();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty())
        return "";
    std::error_code ec;
    fs::path name(filename);
    // Absolute names bypass the search paths and the cache, so they are checked on disk at each
    // call.
    if (name.is_absolute()) {
        return fs::is_regular_file(name, ec) ? name.lexically_normal().string() : "";
    }
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        auto known = found_.find(filename);
        if (known != found_.end())
            return known->second;
    }
    // The lock is not held during the disk checks, so a slow one does not block other threads.
    // Misses are not stored, which lets a file created later be found. With root "/game" and
    // search path "res", "ui/../a.png" is tried as "/game/res/a.png".
    for (const std::string& searchPath : searchPaths_) {
        fs::path base(searchPath);
        if (!base.is_absolute())
            base = fs::path(root_) / base;
        fs::path candidate = (base / name).lexically_normal();
        if (fs::is_regular_file(candidate, ec)) {
            std::lock_guard<std::mutex> lock(cacheMutex_);
            // If another thread stored the same name first, emplace() keeps that entry and its
            // path is returned.
            return found_.emplace(filename, candidate.string()).first->second;
        }
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::readFile(const std::string& filename, std::string& out, std::string& error) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        error = filename + ": file not found (resource root " + root_ + ")";
        return false;
    }
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return false;
    }
    if (size > kMaxFileBytes) {
        error = path + ": file larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    std::string data(static_cast<size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken gives fewer bytes and fails here, while an empty
    // file passes with 0 equal to 0. The caller's out is assigned only after this check.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        error = path + ": read failed";
        return false;
    }
    out = std::move(data);
    return true;
}

bool FileUtils::readValueMap(const std::string& filename, ValueMap& out, std::string& error) const {
    std::string data;
    if (!readFile(filename, data, error))
        return false;
    std::string why;
    if (!plist::parseMap(data.data(), data.size(), out, why)) {
        // The parser's message does not name the file, unlike those of readFile(), so the path is
        // put in front here.
        error = fullPathForFilename(filename) + ": " + why;
        return false;
    }
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string data, error;
    if (!readFile(filename, data, error)) {
        logError("FileUtils", "%s", error.c_str());
        return "";
    }
    return data;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    ValueMap map;
    std::string error;
    if (!readValueMap(filename, map, error)) {
        logError("FileUtils", "%s", error.c_str());
        return {};
    }
    return map;
}

}  // namespace engine
