// The CPU cost of switching to each screen on the shipped book with a feed of 10,000
// entries: building the new screen's layer (its book access, its lists, header and
// footer), as the screen switch does before it shows the scene. The game runs in this
// process as lumora --headless runs it (tests/acceptance/InProcessGame), on a save past
// the tutorial with every follower of the main story released.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/Value.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/ScenarioBook.h"
#include "game/ScreenSwitch.h"
#include "tests/acceptance/InProcessGame.h"

namespace {

constexpr int kFeedEntries = 10000;

// A save past the tutorial: followers 1 to 5 released with a few exchanges each, and a
// feed of mob posts (every 7th one a follower's first post).
acceptance::Save makeSave() {
    const engine::ValueMap book = scenarioBook::getSettings();
    const engine::ValueVector& mobs = book.at("tmeet_mob").asValueVector();
    acceptance::Save save;
    auto put = [&save](const std::string& key, engine::StoreValue value) {
        save.emplace_back(key, std::move(value));
    };
    put(saveKey::kTutorialEnd, engine::StoreValue::ofBool(true));
    put(saveKey::kShowOpening, engine::StoreValue::ofBool(true));
    for (int f = 1; f <= 5; ++f) {
        put(saveKey::followerRelease(f), engine::StoreValue::ofBool(true));
        put(saveKey::followerAddTalklist(f), engine::StoreValue::ofBool(true));
        put(saveKey::replyLine(f, 0),
            engine::StoreValue::ofString(
                record::build("06/01", f, record::kClassBranchTmeet, 0, 0, 1, "1780282800")));
        put(saveKey::replyLineIndex(f), engine::StoreValue::ofInteger(1));
    }
    for (int i = 0; i < kFeedEntries; ++i) {
        std::string entry;
        if (i % 7 == 0) {
            entry = record::build("06/01", i % 5 + 1, record::kClassFirstTmeet, 0, 0, 1,
                                  std::to_string(1780282800 + i));
        } else {
            const int mob = i % static_cast<int>(mobs.size());
            const int count =
                static_cast<int>(mobs[static_cast<std::size_t>(mob)].asValueVector().size());
            entry = record::build("06/01", 11 + mob, record::kClassMobTmeet, 0, i % count, 1,
                                  std::to_string(1780282800 + i));
        }
        put(saveKey::timeLine(i), engine::StoreValue::ofString(entry));
    }
    put(saveKey::kTimeLineIndex, engine::StoreValue::ofInteger(kFeedEntries));
    return save;
}

void BM_SwitchToScreen(benchmark::State& state) {
    const int screen = static_cast<int>(state.range(0));
    acceptance::InProcessGame::prepareProcess();
    acceptance::InProcessGame game(makeSave(), 1);
    game("wait-screen 6 10");
    GameManager* gm = GameManager::getInstance();
    const std::string detail =
        acceptance::InProcessGame::store().getStringForKey(saveKey::timeLine(kFeedEntries - 7));
    for (auto _ : state) {
        // The hand-over values of a switch from the timeline.
        gm->previousScreenId = ScreenId::TimeLine;
        gm->currentScreenId = screen;
        gm->currentFollowerId = screen == ScreenId::NewsDetail ? 0 : 1;
        gm->detailTmeetEntry = detail;
        std::unique_ptr<engine::Scene> scene = screenSwitch::buildScene(screen);
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetLabel(ScreenId::className(screen));
    gm->currentScreenId = ScreenId::TimeLine;
}

}  // namespace

BENCHMARK(BM_SwitchToScreen)
    ->ArgName("screen")
    ->DenseRange(6, 14)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
