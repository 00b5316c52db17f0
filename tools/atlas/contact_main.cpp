// lumora_contact_sheet: draws every frame of the built atlases, each with its name and
// size under it, onto PNG pages, through the engine's own atlas loader, sprites and
// labels and the software renderer, so that what the pages show is what the game gets.
//
//   lumora_contact_sheet <res folder> <out folder> <atlas.plist>...
//
// Writes <out>/<atlas>_<n>.png. Each cell shows the frame scaled down to fit (never up)
// on a checkerboard, with a grey outline of the frame's full (untrimmed) size.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr int kColumns = 6;
constexpr int kRows = 6;
constexpr float kCellW = 240, kCellH = 270;
constexpr float kBox = 216;  // the picture's area in a cell
constexpr float kMargin = 12;
// Six cells of 240 and a margin of 12 on both sides make the page 1464 wide; the height, 6 * 270 +
// 24 + 40, is 1684, where the extra 40 is the strip the heading stands in.
constexpr float kPageW = kColumns * kCellW + 2 * kMargin;
constexpr float kPageH = kRows * kCellH + 2 * kMargin + 40;

// Slots run left to right, then down, while y grows upwards, so a later row has a smaller top.
// Slot 0 has its left edge at 12 and its top at 1632; slot 7 is column 1, row 1, at 252 and 1362.
// The caller must keep slot below kColumns * kRows, or the cell runs off the bottom of the page.
void addCell(Node& page, const std::string& name, int slot) {
    const int column = slot % kColumns, row = slot / kColumns;
    const float left = kMargin + static_cast<float>(column) * kCellW;
    const float top = kPageH - kMargin - 40 - static_cast<float>(row) * kCellH;
    const float boxX = left + (kCellW - kBox) / 2, boxY = top - 8 - kBox;

    auto back = DrawNode::create();
    const float tile = 12;
    back->drawSolidRect({boxX, boxY}, {boxX + kBox, boxY + kBox}, Color4B(178, 184, 192, 255));
    for (int ty = 0; ty < static_cast<int>(kBox / tile); ++ty)
        for (int tx = 0; tx < static_cast<int>(kBox / tile); ++tx)
            if ((tx + ty) % 2 == 1)
                back->drawSolidRect(
                    {boxX + static_cast<float>(tx) * tile, boxY + static_cast<float>(ty) * tile},
                    {boxX + static_cast<float>(tx + 1) * tile,
                     boxY + static_cast<float>(ty + 1) * tile},
                    Color4B(150, 157, 166, 255));

    std::shared_ptr<SpriteFrame> frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    std::string caption = name;
    if (frame) {
        const Size full = frame->getOriginalSize();
        // The 1.0f keeps small frames at their own size. A frame of 432 x 108 gives min(1, 0.5, 2)
        // = 0.5, is drawn 216 x 54 and starts 81 above the bottom of the box, so it sits in the
        // middle.
        const float scale = std::min({1.0f, kBox / full.width, kBox / full.height});
        const float w = full.width * scale, h = full.height * scale;
        const float x = boxX + (kBox - w) / 2, y = boxY + (kBox - h) / 2;
        // The outline lies one unit outside the frame, so the sprite, which is added above it,
        // does not cover it. It must be drawn before back is moved into the page.
        back->drawRect({x - 1, y - 1}, {x + w + 1, y + h + 1}, Color4B(150, 150, 150, 255));
        page.addChild(std::move(back), 0);
        auto sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setAnchorPoint({0, 0});
        sprite->setScale(scale);
        sprite->setPosition(x, y);
        page.addChild(std::move(sprite), 1);
        char size[64];
        std::snprintf(size, sizeof size, "%d x %d%s", static_cast<int>(full.width),
                      static_cast<int>(full.height), scale < 1 ? "  (scaled)" : "");
        caption += "\n" + std::string(size);
    } else {
        page.addChild(std::move(back), 0);
        caption += "\nMISSING";
    }
    auto label = Label::createWithFont("res/font.fnt", caption);
    label->setScale(15.0f / 50.0f);
    // The width is given in the label's units before scaling: 240 * 50 / 15 = 800, which the scale
    // of 0.3 brings back to the 240 of a cell. A change to the scale has to be made in both
    // places.
    label->setMaxLineWidth(kCellW * 50.0f / 15.0f);
    label->setAlignment(TextHAlign::Center);
    label->setAnchorPoint({0.5f, 1.0f});
    label->setPosition(left + kCellW / 2, boxY - 4);
    label->setColor(frame ? Color3B(40, 40, 40) : Color3B(220, 0, 0));
    page.addChild(std::move(label), 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: lumora_contact_sheet <res folder> <out folder> <atlas.plist>...\n",
                   stderr);
        return 2;
    }
    namespace fs = std::filesystem;
    // Made absolute first, because a bare "res" has an empty parent path, and the parent is what
    // becomes the resource root.
    const fs::path res = fs::absolute(argv[1]);
    const fs::path out = argv[2];
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(res.parent_path().string());
    files.addSearchPath("res");

    std::string error;
    auto renderer =
        SdlRenderer::createOffscreen(static_cast<int>(kPageW), static_cast<int>(kPageH), error);
    if (!renderer) {
        std::fprintf(stderr, "lumora_contact_sheet: %s\n", error.c_str());
        return 1;
    }
    // The director takes the renderer over below, but reading the pixels back needs the
    // SdlRenderer itself, so a plain pointer is kept. It must not be used once the director's
    // renderer is replaced at the end.
    SdlRenderer* raw = renderer.get();
    Director* director = Director::getInstance();
    director->setDesignResolution({kPageW, kPageH});
    director->setRenderer(std::move(renderer));
    director->setClearColor(Color4B(246, 247, 249, 255));

    std::error_code ec;
    fs::create_directories(out, ec);
    int status = 0;
    for (int a = 3; a < argc; ++a) {
        const std::string index = argv[a];  // "res/common.plist"
        ValueMap root;
        // The atlas is read twice: as a value map, to learn the frame names, and into the frame
        // cache, from which addCell takes the frames. An atlas that fails is skipped and the rest
        // are still drawn, but the exit status stays 1.
        if (!files.readValueMap(index, root, error) ||
            !SpriteFrameCache::getInstance().addSpriteFramesWithFile(index)) {
            std::fprintf(stderr, "lumora_contact_sheet: %s: cannot load the atlas %s\n",
                         index.c_str(), error.c_str());
            status = 1;
            continue;
        }
        std::vector<std::string> names;
        if (auto it = root.find("frames");
            it != root.end() && it->second.getType() == Value::Type::Map)
            for (const auto& entry : it->second.asValueMap())
                names.push_back(entry.first);
        std::sort(names.begin(), names.end());
        const std::string stem = fs::path(index).stem().string();
        const int perPage = kColumns * kRows;
        // Rounds up: 37 names give (37 + 35) / 36 = 2 pages. With no names the division gives 0,
        // and the max still produces one page with just its heading.
        const int pages = std::max(1, (static_cast<int>(names.size()) + perPage - 1) / perPage);
        for (int p = 0; p < pages; ++p) {
            auto scene = Scene::create();
            char title[160];
            std::snprintf(title, sizeof title, "%s  —  page %d of %d  —  %zu frames", index.c_str(),
                          p + 1, pages, names.size());
            auto heading = Label::createWithFont("res/font_bold.fnt", title);
            heading->setScale(22.0f / 50.0f);
            heading->setAnchorPoint({0, 1});
            heading->setPosition(kMargin, kPageH - 10);
            heading->setColor(Color3B(32, 153, 254));
            scene->addChild(std::move(heading));
            for (int i = 0; i < perPage; ++i) {
                const int n = p * perPage + i;
                if (n >= static_cast<int>(names.size()))
                    break;
                addCell(*scene, names[static_cast<std::size_t>(n)], i);
            }
            director->runWithScene(std::move(scene));
            director->mainLoop(1.0f / 60.0f);
            director->mainLoop(1.0f / 60.0f);
            Image image;
            const std::string file = (out / (stem + "_" + std::to_string(p + 1) + ".png")).string();
            if (!raw->readPixels(image, error) || !image.savePng(file, error)) {
                std::fprintf(stderr, "lumora_contact_sheet: %s\n", error.c_str());
                status = 1;
            } else {
                std::printf("%s\n", file.c_str());
            }
            // The page's pixels have been read out by now, so the director can be reset before the
            // next scene is run.
            director->reset();
        }
    }
    director->reset();
    director->setRenderer(nullptr);
    return status;
}
