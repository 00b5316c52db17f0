// Layout-file text, as the loader reads a res/*.csb file: parsed into a document, made
// into a node tree on the null renderer (pictures, an atlas, a particle file and the
// font are there to be named), and its timeline run over every range, a loop, a goto
// and callbacks that change what plays. A refusal must say why; nothing may crash,
// hang or leak.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>format</key><integer>1</integer>
  <key>pages</key><array><string>atlas.png</string></array>
  <key>frames</key><dict>
    <key>icon.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
      <key>w</key><integer>16</integer><key>h</key><integer>12</integer></dict>
    <key>btn.png</key><dict><key>x</key><integer>16</integer><key>y</key><integer>0</integer>
      <key>w</key><integer>16</integer><key>h</key><integer>16</integer></dict>
  </dict>
</dict></plist>
)";

constexpr const char* kParticles = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>format</key><integer>1</integer>
  <key>maxParticles</key><integer>20</integer>
  <key>emissionRate</key><real>40</real>
  <key>life</key><real>0.5</real>
  <key>texture</key><string>pic.png</string>
</dict></plist>
)";

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void writePicture(const fs::path& path, int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width * height * 4), 200);
    std::string error;
    FUZZ_CHECK(image.savePng(path.string(), error));
}

// The files a layout may name: res/font.fnt, res/pic.png, res/common.plist (frames
// icon.png and btn.png on res/atlas.png) and res/fx.plist.
void makeResources(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir / "res");
    fs::copy_file(std::string(LUMORA_SOURCE_DIR) + "/assets/fonts/font.fnt", dir / "res/font.fnt");
    writePicture(dir / "res/pic.png", 40, 30);
    writePicture(dir / "res/atlas.png", 32, 16);
    writeFile(dir / "res/common.plist", kAtlas);
    writeFile(dir / "res/fx.plist", kParticles);
}

Director* director = nullptr;

void frames(int count, float dt) {
    for (int i = 0; i < count; ++i)
        director->mainLoop(dt);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setLogSink([](LogLevel, const std::string&, const std::string&) {});
    static const fs::path dir =
        fs::temp_directory_path() / ("lumora-fuzz-layout-" + std::to_string(::getpid()));
    makeResources(dir);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(dir, ec);
    });
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(dir.string());
    files.setSearchPaths({"", "res"});

    director = Director::getInstance();
    director->setDesignResolution({640, 1136});
    director->setRenderer(std::make_unique<NullRenderer>(Size(640, 1136)));
    director->runWithScene(Scene::create());
    frames(1, 1.0f / 60.0f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors, warnings;
    std::shared_ptr<LayoutDocument> document =
        parseLayoutDocument(text, "res/Fuzz.csb", errors, warnings);
    if (!document) {
        FUZZ_CHECK(!errors.empty());  // a refusal says why
        return 0;
    }
    // Every input starts from the same caches.
    TextureCache::getInstance().removeAll();
    SpriteFrameCache::getInstance().removeAll();

    std::unique_ptr<Node> made = LayoutLoader::createNode(*document);
    FUZZ_CHECK(made != nullptr);
    Node* tree = director->getRunningScene()->addChild(std::move(made));
    for (const LayoutTrack& track : document->timeline.tracks)
        LayoutLoader::findByPath(tree, track.path);

    auto timeline = std::make_unique<LayoutTimeline>(document);
    LayoutTimeline* anim = timeline.get();
    const std::vector<LayoutRange>& ranges = document->timeline.ranges;
    // Callbacks that change what plays, as the game's do (bounded, so that a range that
    // plays itself again from its own callback cannot go on for ever).
    int changes = 0;
    anim->setFrameEventCallback([&](const std::string&, Node*) {
        if (++changes <= 4 && !ranges.empty())
            anim->play(ranges[static_cast<std::size_t>(changes) % ranges.size()].name, false);
    });
    anim->setLastFrameCallback([&] {
        if (++changes <= 8)
            anim->gotoFrameAndPause(anim->getEndFrame() / 2);
    });
    tree->runAction(std::move(timeline));
    frames(1, 1.0f / 60.0f);

    std::size_t played = 0;
    for (const LayoutRange& range : ranges) {
        if (++played > 8)
            break;
        anim->play(range.name, played % 2 == 0);
        frames(2, 1.0f / 30.0f);
    }
    anim->play("no such range", true);
    anim->gotoFrameAndPlay(0, true);
    frames(2, 0.75f);  // whole loops in one step
    anim->gotoFrameAndPause(anim->getDuration() / 2);
    anim->gotoFrameAndPlay(anim->getDuration(), 0, false);  // refused: start after end
    anim->pause();
    anim->resume();
    frames(1, 1.0f / 60.0f);

    tree->removeFromParentAndCleanup(true);
    frames(1, 1.0f / 60.0f);
    return 0;
}
