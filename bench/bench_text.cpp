// Text layout as labels use it every time their text changes: a 60-character Japanese
// body wrapped at 500 points, measured alone and with its quads looked up in a warm
// glyph atlas (no rasterisation after the first frame: the "rasterised" counter must
// stay 0). Beside them, the first frame of the same text with a cold atlas.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/NullRenderer.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace {

const std::string kBody =
    "今日は朝から雨が降っていたけれど、午後には晴れて、駅前のカフェで友達と久しぶりに"
    "ゆっくり話すことができた。また来週もね！";
constexpr float kLabelScale = 22.0f / 50.0f;  // a body label of size 22 in a 1:1 window

engine::TextLayoutOptions bodyOptions() {
    engine::TextLayoutOptions options;
    options.maxLineWidth = 500;
    options.lineHeight = 60;
    return options;
}

const engine::Font* bodyFont(benchmark::State& state) {
    static std::shared_ptr<engine::Font> font;
    static std::string error;
    if (!font && error.empty())
        font = engine::Font::load(LUMORA_FONT_ASSETS "/font.fnt", error);
    if (!font)
        state.SkipWithError(error.c_str());
    return font.get();
}

void BM_LayoutJapaneseBody(benchmark::State& state) {
    const engine::Font* font = bodyFont(state);
    if (!font)
        return;
    for (auto _ : state) {
        engine::TextLayout layout = engine::TextLayout::build(*font, kBody, bodyOptions());
        benchmark::DoNotOptimize(layout);
    }
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_LayoutJapaneseBody);

void BM_LayoutAndResolveCachedGlyphs(benchmark::State& state) {
    const engine::Font* font = bodyFont(state);
    if (!font)
        return;
    engine::NullRenderer renderer;
    engine::GlyphAtlas atlas(renderer);
    engine::TextLayout first = engine::TextLayout::build(*font, kBody, bodyOptions());
    atlas.resolve(*font, first, kLabelScale);  // the first frame fills the atlas
    const std::uint64_t warm = atlas.rasterizationCount();
    for (auto _ : state) {
        engine::TextLayout layout = engine::TextLayout::build(*font, kBody, bodyOptions());
        atlas.resolve(*font, layout, kLabelScale);
        benchmark::DoNotOptimize(layout);
    }
    state.counters["rasterised"] = static_cast<double>(atlas.rasterizationCount() - warm);
    state.counters["lines"] = static_cast<double>(first.lineCount());
    if (atlas.rasterizationCount() != warm)
        state.SkipWithError("glyphs rasterised after the first frame");
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_LayoutAndResolveCachedGlyphs);

void BM_FirstFrameColdAtlas(benchmark::State& state) {
    const engine::Font* font = bodyFont(state);
    if (!font)
        return;
    engine::NullRenderer renderer;
    for (auto _ : state) {
        engine::GlyphAtlas atlas(renderer);
        engine::TextLayout layout = engine::TextLayout::build(*font, kBody, bodyOptions());
        atlas.resolve(*font, layout, kLabelScale);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_FirstFrameColdAtlas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
