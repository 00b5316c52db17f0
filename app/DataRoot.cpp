#include "app/DataRoot.h"

#include <system_error>

#ifndef LUMORA_DATA_FROM_BIN
#define LUMORA_DATA_FROM_BIN "../share/games/lumora"
#endif

std::filesystem::path dataRootFor(const std::filesystem::path& programDir,
                                  const std::filesystem::path& installedDataFromBin) {
    std::error_code ec;
    if (std::filesystem::is_directory(programDir / "res", ec)) {
        return programDir;
    }
    // Whether or not it exists: a missing data folder is then reported under the place
    // the game looked for it.
    return (programDir / installedDataFromBin).lexically_normal();
}

std::string defaultDataRoot() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path programDir = ec ? std::filesystem::path(".") : exe.parent_path();
    return dataRootFor(programDir, LUMORA_DATA_FROM_BIN).string();
}
