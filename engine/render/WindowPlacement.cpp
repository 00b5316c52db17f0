/*
 * Keeps a window's position and size as one line of text, and tests a position against a set of
 * displays. Reading checks the number of fields and the size limits but not the position, so only
 * the display test can tell that a stored place is out of view.
 */
#include "engine/render/WindowPlacement.h"

#include <fstream>
#include <sstream>

#include "engine/base/XdgDirs.h"

namespace engine {

namespace {

// The strip along the window's top that must show for the player to grab the window.
constexpr int kGrabStrip = 40;
constexpr int kLargestSide = 32768;

}  // namespace

std::optional<WindowPlacement> readWindowPlacement(const std::filesystem::path& file,
                                                   std::string& error) {
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;  // never saved yet
    }
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line);
    WindowPlacement p;
    std::string rest;
    // A fifth field fails the line, so "10 20 640 1136 7" is rejected, as is an empty file;
    // negative x and y pass.
    if (!(fields >> p.x >> p.y >> p.width >> p.height) || (fields >> rest) || p.width <= 0 ||
        p.height <= 0 || p.width > kLargestSide || p.height > kLargestSide) {
        error = file.string() + ": not a window placement (\"x y width height\"): \"" + line + "\"";
        return std::nullopt;
    }
    return p;
}

bool writeWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement,
                          std::string& error) {
    if (!createPrivateDirectory(file.parent_path(), error)) {
        return false;
    }
    std::ofstream out(file, std::ios::trunc);
    out << placement.x << ' ' << placement.y << ' ' << placement.width << ' ' << placement.height
        << '\n';
    // Closing flushes the buffer, so a failed flush shows in the test below.
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

bool isOnAnyDisplay(const WindowPlacement& placement, const std::vector<Rect>& displays) {
    const Rect strip(static_cast<float>(placement.x), static_cast<float>(placement.y),
                     static_cast<float>(placement.width), static_cast<float>(kGrabStrip));
    for (const Rect& display : displays) {
        // Strict comparisons: touching edges do not count. On a display starting at y 0, a window
        // at y -39 passes and one at -40 does not.
        const bool overlaps =
            strip.getMinX() < display.getMaxX() && display.getMinX() < strip.getMaxX() &&
            strip.getMinY() < display.getMaxY() && display.getMinY() < strip.getMaxY();
        if (overlaps) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
