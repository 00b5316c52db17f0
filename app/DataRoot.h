#pragma once

#include <filesystem>
#include <string>

// The resource root (the folder holding res/) when --data-dir does not name one.
//
// In the build tree res/ lies beside the program, so the program's folder is the root.
// An installed program finds its data through the path from its bin folder to the data
// folder that the build was configured with (games/../share/games/lumora), relative so that a
// prefix moved as a whole (DESTDIR staging, ~/.local, an unpacked package) still works.
std::filesystem::path dataRootFor(const std::filesystem::path& programDir,
                                  const std::filesystem::path& installedDataFromBin);

// dataRootFor the running program (/proc/self/exe) and this build's install layout.
std::string defaultDataRoot();
