#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/layout/LayoutDocument.h"

namespace lumora::assets::test {

// One line of assets/art/frames.txt: a frame of an atlas (res/<atlas>.plist), or a
// picture file of its own (atlas "file", res/<name>).
struct ArtEntry {
    std::string atlas;
    int width = 0, height = 0;
    int line = 0;
};

// The art list by frame name, read from the source tree; empty (after a test failure)
// when it cannot be read.
const std::map<std::string, ArtEntry>& artList();

// A picture a layout node shows.
struct UsedPicture {
    std::string node;  // the node's label in messages: "DialogNormal/bg/spriteDialog"
    std::string role;  // "image", "normal picture" ...
    engine::LayoutImage image;
    const engine::LayoutNodeDesc* desc = nullptr;
};
std::vector<UsedPicture> picturesOf(const engine::LayoutDocument& document);

}  // namespace lumora::assets::test
