/*
 * Turns the text art list into a lookup by frame name, and flattens a layout tree into the
 * pictures its nodes show. The art list is parsed on the first call and then shared, so an
 * unreadable file or a bad size is reported only in the test that asks first. Picture lists are
 * built anew on each call.
 */
#include "tests/assets/ArtList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace lumora::assets::test {

namespace {

std::map<std::string, ArtEntry> readArtList() {
    std::map<std::string, ArtEntry> list;
    const std::string path = std::string(LUMORA_SOURCE_DIR) + "/assets/art/frames.txt";
    std::ifstream in(path);
    if (!in) {
        ADD_FAILURE() << "cannot read the art list " << path;
        return list;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::string atlas, name, size;
        // The order matters: a blank line fails the first check, so atlas[0] is read only from a
        // word that was found.
        if (!(fields >> atlas) || atlas[0] == '#' || !(fields >> name >> size))
            continue;
        // "ui:2" becomes "ui"; without a colon, find gives npos and substr keeps the whole word.
        atlas = atlas.substr(0, atlas.find(':'));  // "<atlas>:<page group>"
        ArtEntry entry{atlas, 0, 0, number};
        if (std::sscanf(size.c_str(), "%dx%d", &entry.width, &entry.height) != 2) {
            ADD_FAILURE() << path << ":" << number << ": " << name << ": bad size " << size;
            continue;
        }
        // A name listed twice keeps the entry of its later line.
        list[name] = entry;
    }
    return list;
}

// Adds a node's pictures before those of its children. Each entry keeps the address of its node's
// description, so the document must outlive the list.
void collect(const engine::LayoutNodeDesc& desc, std::vector<UsedPicture>& out) {
    auto add = [&](const char* role, const engine::LayoutImage& image) {
        if (!image.empty())
            out.push_back({desc.label, role, image, &desc});
    };
    switch (desc.type) {
        case engine::LayoutNodeType::Sprite:
            add("image", desc.image);
            break;
        case engine::LayoutNodeType::Button:
            add("normal picture", desc.button.normal);
            add("pressed picture", desc.button.pressed);
            add("disabled picture", desc.button.disabled);
            break;
        default:
            break;
    }
    for (const engine::LayoutNodeDesc& child : desc.children)
        collect(child, out);
}

}  // namespace

const std::map<std::string, ArtEntry>& artList() {
    static const std::map<std::string, ArtEntry> list = readArtList();
    return list;
}

std::vector<UsedPicture> picturesOf(const engine::LayoutDocument& document) {
    std::vector<UsedPicture> out;
    collect(document.root, out);
    return out;
}

}  // namespace lumora::assets::test
