#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace lumora::test {

// Makes to a stand-in for the built data folder from: the same folders, each file a
// symbolic link to the built one, so that a test may remove or overwrite a file of its
// own copy (remove the link first) without touching the build.
inline void linkResources(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(entry.path(), target);
    }
}

// Replaces the link at file by a file of its own holding bytes.
inline void replaceFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::remove(file);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

}  // namespace lumora::test
