#pragma once

// The atlas packer behind `lumora_art pack`: trims the transparent borders of many small
// pictures, packs them upright into as few pages as it can (each at most maxPageSide
// pixels a side), and writes the pages and the index described in docs/atlas-format.md.
//
// Every stored picture is surrounded by `extrude` pixels that repeat its own edge (so a
// linearly filtered sprite samples its own colour at its border) and then by `padding`
// pixels of transparent space, shared with the neighbour. Output depends only on the
// input pictures, their names and the options: same input, same bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace atlas {

struct Options {
    int maxPageSide = 2048;
    int padding = 2;  // transparent pixels between two frames' extruded borders
    int extrude = 1;  // edge pixels repeated around each frame
};

struct InputFrame {
    std::string name;    // the frame name the game asks for ("button_ok.png")
    std::string source;  // where the picture came from, for messages
    engine::Image image;
    // Frames of one group share pages with no other group's, so that a screen showing
    // only some of an atlas loads only their pages ("" is a group too).
    std::string group;
};

// The visible part of a picture: the smallest rectangle holding every pixel whose alpha
// is not 0. A picture without any visible pixel gives a 1 x 1 rectangle at (0, 0), so
// that the frame still has stored pixels.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};
Rect visibleBounds(const engine::Image& image);
bool isFullyTransparent(const engine::Image& image);

struct Placement {
    std::string name;
    int page = 0;
    Rect stored;  // in the page
    // Where stored lay in the original picture, and the original's size.
    int sourceX = 0, sourceY = 0, sourceW = 0, sourceH = 0;
};

struct PageSize {
    int width = 0, height = 0;
};

struct Layout {
    std::vector<PageSize> pages;
    std::vector<Placement> frames;  // sorted by name
};

// Packs the frames, each group on pages of its own, the groups in the order of their
// first frame. Returns false with error naming the frame (and its source) when a frame
// cannot fit on a page or two frames share a name.
bool pack(const std::vector<InputFrame>& frames, const Options& options, Layout& out,
          std::string& error);

// Draws the pages of a layout from the same frames (in any order).
std::vector<engine::Image> renderPages(const std::vector<InputFrame>& frames, const Layout& layout,
                                       const Options& options);

// The index file's text; pageFiles are the page pictures' names relative to the index.
std::string writeIndex(const Layout& layout, const std::vector<std::string>& pageFiles);

// One line of a list file:
// "<frame name> TAB <picture file> [TAB <width>x<height> [TAB <page group>]]".
struct ListEntry {
    std::string name;
    std::string path;
    int expectedW = 0, expectedH = 0;  // 0: not checked
    std::string group = {};            // the page group ("": the atlas's own pages)
};
// Reads a list file; blank lines and lines starting with '#' are skipped. False with
// error naming the file and line when a line is malformed.
bool readList(const std::string& path, std::vector<ListEntry>& out, std::string& error);

// Loads, checks (size against the list), packs and writes one atlas: the index at
// indexPath and its pages beside it as "<stem>_<n>.png". Pages of an earlier build
// beyond the new count are removed. Messages name the picture that failed.
bool buildAtlas(const std::vector<ListEntry>& entries, const std::string& indexPath,
                const Options& options, std::string& error, std::string& report);

}  // namespace atlas
