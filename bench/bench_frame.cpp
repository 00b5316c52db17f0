// The CPU cost of one frame (update + building the draw list) for a scene shaped like
// the timeline screen: 29 rows, each with an icon, three short labels, a body of about
// 60 Japanese characters, a separator and two transparent tap areas, in a clipped list.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "engine/text/GlyphAtlas.h"

using namespace engine;

namespace {

const char* const kBody =
    "今日のラテアートはハートです。常連さんのお孫さんが「すごい！」って言ってくれました。"
    "明日は新しい豆が届く予定なので、また報告しますね。";

Label* label(Node* parent, const std::string& text, float size, Vec2 at, float maxWidth = 0) {
    Label* l = parent->addChild(Label::createWithFont("font.fnt", text), 5);
    l->setScale(size / 50.0f);
    l->setAnchorPoint({0, 0});
    l->setColor(Color3B::BLACK);
    if (maxWidth > 0)
        l->setMaxLineWidth(maxWidth * 50.0f / size);
    l->setPosition(at);
    return l;
}

// Builds the timeline-shaped scene and returns the list node (so the bench can move it).
Node* buildTimeline(Scene* scene) {
    // One atlas page holds the icons and the separator; the tap areas use a one-pixel
    // white picture, as the game's invisible buttons do.
    Image atlas{256, 256, std::vector<std::uint8_t>(256 * 256 * 4, 200)};
    auto page = TextureCache::getInstance().addImage(atlas, "bench:atlas");
    Image white{1, 1, {255, 255, 255, 255}};
    auto whiteTexture = TextureCache::getInstance().addImage(white, "bench:white");

    scene->addChild(LayerColor::create({255, 255, 255, 255}));
    Node* frame = scene->addChild(Node::create());
    frame->setContentSize({640, 1136 - 116 - 75});
    frame->setPosition(0, 75);
    frame->setClippingEnabled(true);
    Node* list = frame->addChild(Node::create());
    float y = 0;
    for (int row = 0; row < 29; ++row) {
        Node* cell = list->addChild(Node::create());
        const float h = 190;
        cell->setContentSize({640, h});
        cell->setPosition(0, y);
        y += h;
        Sprite* icon = cell->addChild(
            Sprite::createWithSpriteFrame(SpriteFrame::create(page, Rect(0, 0, 96, 96))), 5);
        icon->setPosition(60, h - 60);
        label(cell, "ミナ@カフェ", 24, {120, h - 40});
        label(cell, "@mina_cafe", 20, {300, h - 40});
        label(cell, "12/24", 20, {560, h - 40});
        label(cell, kBody, 22, {120, 50}, 520);
        Sprite* separator = cell->addChild(
            Sprite::createWithSpriteFrame(SpriteFrame::create(page, Rect(100, 0, 64, 2))), 5);
        separator->setAnchorPoint({0, 0});
        separator->setScaleX(10);
        for (int b = 0; b < 2; ++b) {
            Sprite* tap = cell->addChild(Sprite::createWithTexture(whiteTexture), 6);
            tap->setScale(b == 0 ? 100.0f : 520.0f, b == 0 ? 100.0f : 120.0f);
            tap->setPosition(b == 0 ? 60.0f : 380.0f, h - 80);
            tap->setOpacity(0);  // an invisible tap area
        }
    }
    return list;
}

void BM_TimelineFrame(benchmark::State& state) {
    FileUtils::getInstance().addSearchPath(LUMORA_FONT_ASSETS);
    Director* director = Director::getInstance();
    director->reset();
    director->setDesignResolution({640, 1136});
    director->setRenderer(std::make_unique<NullRenderer>(Size(720, 1278)));
    auto scene = Scene::create();
    Node* list = buildTimeline(scene.get());
    director->runWithScene(std::move(scene));
    director->mainLoop(1.0f / 60.0f);  // the first frame rasterises the glyphs
    const std::uint64_t rasterised = Label::getGlyphAtlas()->rasterizationCount();
    float offset = 0;
    for (auto _ : state) {
        // Scroll a little every frame, as a player dragging the list does.
        offset = offset > 2000 ? 0 : offset + 3;
        list->setPositionY(-offset);
        director->mainLoop(1.0f / 60.0f);
    }
    const RenderStats& stats = director->getRenderer()->lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["texture_switches"] = stats.textureSwitches;
    state.counters["triangles"] = stats.triangles;
    state.counters["glyph_rasterisations_after_first_frame"] =
        static_cast<double>(Label::getGlyphAtlas()->rasterizationCount() - rasterised);
    director->reset();
}
BENCHMARK(BM_TimelineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
