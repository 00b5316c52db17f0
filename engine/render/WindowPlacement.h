#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// Where the window was and how large, in desktop window units, kept across launches.
struct WindowPlacement {
    int x = 0, y = 0;
    int width = 0, height = 0;
};

// The placement stored in file ("x y width height" on one line); nothing when the file
// is missing, and nothing with error set (naming the file) when it cannot be read as
// one. Sizes must be positive.
std::optional<WindowPlacement> readWindowPlacement(const std::filesystem::path& file,
                                                   std::string& error);
// Writes placement to file, creating its directory; false with error set on failure.
bool writeWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement,
                          std::string& error);

// Whether a window at placement would show on one of the displays (each a rectangle in
// the desktop's coordinates): its title bar area, the top 40 units, must overlap one.
bool isOnAnyDisplay(const WindowPlacement& placement, const std::vector<Rect>& displays);

}  // namespace engine
