// The timeline rebuild and the first-tmeet re-post walk over feeds of 1k, 10k and 50k
// entries, through the real save store (a file in a temporary directory) and the
// shipped book, with the hidden entries long play leaves in the feed: a flaming
// follower's posts, a blocked follower's posts and promotions numbered as it, a retried
// follower's posts from before its retry, and withdrawn entries.
//
// Needs the built res/ beside the program's directory (build/bench/.. -> build/res).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/ListView.h"
#include "game/BookPaths.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/TimelineRules.h"

namespace {

namespace fs = std::filesystem;

constexpr long long kFirstPost = 1767225600;
constexpr int kPostEvery = 30;  // seconds between automatic posts
constexpr int kFlaming = 2, kBlocked = 3, kRetried = 4, kPending = 5, kUnseen = 7;

// The process-wide pieces a screen layer needs, set up once: the built res/, a null
// renderer at the design size, silent audio and the save store in a temporary file.
struct World {
    fs::path dir;
    engine::KeyValueStore* store = nullptr;
    Common* layer = nullptr;
    engine::ValueMap book;  // the book's map, for the sizes of its lists
    int feedLength = 0;

    World() {
        engine::setLogLevel(engine::LogLevel::Warning);
        std::error_code ec;
        const fs::path build = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(build.string());
        files.setSearchPaths({"", "res"});
        engine::AudioEngine::install(std::make_unique<engine::SilentAudioEngine>());

        dir = fs::temp_directory_path() / ("lumora-bench-timeline-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        engine::KeyValueStore::setDefaultPath((dir / engine::KeyValueStore::kFileName).string());
        store = &engine::KeyValueStore::getInstance();

        engine::Director* director = engine::Director::getInstance();
        director->setDesignResolution({640, 1136});
        static engine::NullRenderer renderer(engine::Size(640, 1136));
        director->useRenderer(&renderer);
        GameManager::getInstance()->currentScreenId = ScreenId::TimeLine;
        auto scene = engine::Scene::create();
        layer = scene->addChild(std::make_unique<Common>());
        layer->createScreenListView(0);
        director->runWithScene(std::move(scene));
        book = Common::getSettings();
        if (book.empty()) {
            engine::logError("bench", "no book under %s/res: build the assets first",
                             build.c_str());
        }
    }
    ~World() {
        engine::Director::getInstance()->reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::size_t sizeOf(const char* key, int i = -1, int j = -1) const {
        auto it = book.find(key);
        const engine::Value* v = it == book.end() ? nullptr : &it->second;
        if (i >= 0) {
            v = bookPaths::element(v, static_cast<std::size_t>(i));
        }
        if (j >= 0) {
            v = bookPaths::element(v, static_cast<std::size_t>(j));
        }
        return bookPaths::sizeOf(v);
    }

    // A feed of n entries as play writes it: one automatic post every 30 seconds (60 %
    // followers 1 to 5, 35 % mobs, 5 % promotions), the pending follower's first tmeet
    // re-posted whenever 30 counted entries have passed it, and one entry in 30
    // withdrawn. Follower 2 flames, follower 3 blocks, follower 4 was retried when 80 %
    // of the feed had been posted.
    void makeFeed(int n) {
        if (n == feedLength) {
            return;
        }
        std::mt19937 random(7);
        auto pick = [&](std::size_t size) {
            return static_cast<int>(size == 0 ? 0 : random() % size);
        };
        int sinceFirstTmeet = 0;
        for (int i = 0; i < n; ++i) {
            const long long seconds = kFirstPost + static_cast<long long>(i) * kPostEvery;
            const int r = pick(100);
            int chara = 0, cls = 0, index = 0;
            if (sinceFirstTmeet >= 30) {
                chara = kPending;
                cls = record::kClassFirstTmeet;
                sinceFirstTmeet = 0;
            } else if (r < 60) {
                chara = 1 + pick(5);
                cls = record::kClassTmeet;
                index = pick(sizeOf("tmeet", chara - 1, 0));
            } else if (r < 95) {
                chara = 11 + pick(9);
                cls = record::kClassMobTmeet;
                index = pick(sizeOf("tmeet_mob", chara - 11));
            } else {
                index = pick(sizeOf("tmeet_ad"));
                chara = index + 1;
                cls = record::kClassAdTmeet;
            }
            const int view = pick(30) == 0 && cls != record::kClassFirstTmeet ? 0 : 1;
            if (chara != kBlocked) {
                ++sinceFirstTmeet;
            }
            store->setStringForKey(saveKey::timeLine(i),
                                   record::build("01/01", chara, cls, 0, index, view, seconds));
        }
        store->setIntegerForKey(saveKey::kTimeLineIndex, n);
        store->setBoolForKey(saveKey::kTutorialEnd, true);
        store->setBoolForKey(saveKey::followerFireNow(kFlaming), true);
        store->setBoolForKey(saveKey::followerBlock(kBlocked), true);
        store->setIntegerForKey(saveKey::followerInitTime(kRetried),
                                static_cast<int>(kFirstPost + n * 8LL / 10 * kPostEvery));
        for (int f = 1; f <= 5; ++f) {
            store->setBoolForKey(saveKey::followerRelease(f), true);
            store->setBoolForKey(saveKey::followerAddTalklist(f), f != kPending);
        }
        store->flush();
        feedLength = n;
    }
};

World& world() {
    static World w;
    return w;
}

void BM_ReloadTimeLine(benchmark::State& state) {
    World& w = world();
    w.makeFeed(static_cast<int>(state.range(0)));
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        w.layer->reloadTimeLine();
        director->purgeRetired();  // the rows replaced, as the end of the frame frees them
    }
    state.counters["rows"] = static_cast<double>(w.layer->listView->getItems().size());
}
BENCHMARK(BM_ReloadTimeLine)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The visibility walk alone: which entries the rebuild shows.
void BM_TimelineWindow(benchmark::State& state) {
    World& w = world();
    w.makeFeed(static_cast<int>(state.range(0)));
    const Common& layer = *w.layer;
    const timelineRules::FlamingPost flaming = [&layer](const std::string& e) {
        return layer.isLumora(e);
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(timelineRules::timelineWindow(*w.store, flaming));
    }
}
BENCHMARK(BM_TimelineWindow)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The walk of every call of the post timer: the pending follower's first tmeet is
// within reach, so nothing is appended.
void BM_RepostWalk(benchmark::State& state) {
    World& w = world();
    w.makeFeed(static_cast<int>(state.range(0)));
    w.store->setBoolForKey(saveKey::followerRelease(kUnseen), false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(timelineRules::addThroughTmeet(*w.store));
    }
}
BENCHMARK(BM_RepostWalk)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// A pending follower with no first tmeet in reach: the walk, the re-post and its
// flush to the file. The feed is put back to its length after each iteration.
void BM_Repost(benchmark::State& state) {
    World& w = world();
    const int n = static_cast<int>(state.range(0));
    w.makeFeed(n);
    w.store->setBoolForKey(saveKey::followerRelease(kUnseen), true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(timelineRules::addThroughTmeet(*w.store));
        state.PauseTiming();
        w.store->setIntegerForKey(saveKey::kTimeLineIndex, n);
        state.ResumeTiming();
    }
    w.store->setBoolForKey(saveKey::followerRelease(kUnseen), false);
    w.store->flush();
}
BENCHMARK(BM_Repost)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
