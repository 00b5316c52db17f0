// The home list's sort (Common::sortHomeList: the walk over the timeline, the cells and
// the exchange sort) on feeds of 1k, 10k and 50k entries, through the real store (a
// KeyValueStore on a temporary file) and the shipped scenario book of the build's res/.
//
// The feed is shaped like a long game: mob and promotional posts, first-tmeet re-posts,
// ordinary and special tmeets of followers 1 to 5, a share of withdrawn specials, a
// flamed follower (2), a blocked one (4) and one retried two fifths back (3). The book
// holds few distinct tmeets per follower, so no home page reaches its 30 timeline posts
// and every walk runs to the end of the feed, or to the retry.
//
// Run from the build directory's bench/ folder (res/ is looked up beside it).

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/ListView.h"
#include "game/BookPaths.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"

namespace {

using engine::KeyValueStore;

constexpr long long kFeedStart = 1780000000;
constexpr int kFeedInterval = 30;  // a post every 30 seconds

// The game's files, the director and the store, set up once for the program.
struct World {
    std::string scratch;
    std::unique_ptr<engine::NullRenderer> renderer;
    std::unique_ptr<Common> layer;
    engine::ValueMap bookMap;  // the book's map, for the sizes of its lists
    int feedSize = -1;

    World() {
        engine::setLogSink(
            [](engine::LogLevel level, const std::string& tag, const std::string& message) {
                if (level == engine::LogLevel::Error) {
                    std::fprintf(stderr, "%s: %s\n", tag.c_str(), message.c_str());
                }
            });
        const std::filesystem::path build =
            std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(build.string());
        files.setSearchPaths({"", "res"});
        if (!std::filesystem::exists(build / "res" / "settings.plist")) {
            std::fprintf(stderr, "bench_home: no scenario book at %s\n",
                         (build / "res" / "settings.plist").c_str());
            std::exit(2);
        }

        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumora-bench-home-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("bench_home: mkdtemp");
            std::exit(2);
        }
        scratch = pattern;
        KeyValueStore::setDefaultPath(scratch + "/" + KeyValueStore::kFileName);

        engine::Director* director = engine::Director::getInstance();
        director->setDesignResolution({640, 1136});
        renderer = std::make_unique<engine::NullRenderer>(engine::Size(640, 1136));
        director->useRenderer(renderer.get());
        director->startAnimation();

        GameManager::getInstance()->currentScreenId = ScreenId::Home;
        layer = std::make_unique<Common>();
        layer->createScreenListView(0);
        bookMap = Common::getSettings();
    }
    ~World() {
        layer.reset();
        engine::Director::getInstance()->reset();
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }

    // Writes a feed of `size` entries (and the followers' states) and flushes it.
    void writeFeed(int size) {
        if (size == feedSize) {
            return;
        }
        feedSize = size;
        KeyValueStore& store = *layer->store;
        const engine::ValueMap& book = bookMap;
        const auto list = [&](const char* key) {
            const auto it = book.find(key);
            return it == book.end() ? nullptr : &it->second;
        };
        const auto count = [](const engine::Value* v, int i) {
            return static_cast<int>(bookPaths::sizeOf(bookPaths::element(v, i)));
        };
        std::mt19937 random(7);
        const auto draw = [&](int n) {
            return n < 1 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n));
        };

        for (int n = 0; n < size; ++n) {
            const long long seconds = kFeedStart + static_cast<long long>(n) * kFeedInterval;
            const int kind = draw(100);
            const int f = 1 + draw(5);
            std::string entry;
            if (kind < 40) {
                const int mob = 11 + draw(9);
                entry = record::build("06/01", mob, record::kClassMobTmeet, 0,
                                      draw(count(list("tmeet_mob"), mob - 11)), 1, seconds);
            } else if (kind < 45) {
                entry = record::build(
                    "06/01", 1 + draw(static_cast<int>(bookPaths::sizeOf(list("tmeet_ad")))),
                    record::kClassAdTmeet, 0, 0, 1, seconds);
            } else if (kind < 50) {
                entry = record::build("06/01", f, record::kClassFirstTmeet, 0, 0, 1, seconds);
            } else if (kind < 58) {
                const engine::Value* groups = bookPaths::element(list("special_tmeet"), f - 1);
                const int g = draw(static_cast<int>(bookPaths::sizeOf(groups)));
                entry = record::build("06/01", f, record::kClassSpecialTmeet, g,
                                      draw(count(groups, g)), draw(3) == 0 ? 0 : 1, seconds);
            } else {
                const engine::Value* groups = bookPaths::element(list("tmeet"), f - 1);
                const int g = draw(static_cast<int>(bookPaths::sizeOf(groups)));
                entry = record::build("06/01", f, record::kClassTmeet, g, draw(count(groups, g)), 1,
                                      seconds);
            }
            // Follower 7 joined late: twenty posts among the newest entries.
            const int fromNewest = size - 1 - n;
            if (fromNewest % 7 == 0 && fromNewest / 7 < 20) {
                entry =
                    record::build("06/01", 7, record::kClassTmeet, 0,
                                  draw(count(bookPaths::element(list("tmeet"), 6), 0)), 1, seconds);
            }
            store.setStringForKey(saveKey::timeLine(n), entry);
        }
        store.setIntegerForKey(saveKey::kTimeLineIndex, size);

        store.setBoolForKey(saveKey::followerFireNow(2), true);
        store.setBoolForKey(saveKey::followerBlock(4), true);
        store.setIntegerForKey(
            saveKey::followerInitTime(3),
            static_cast<int>(kFeedStart + static_cast<long long>(size) * 3 / 5 * kFeedInterval));
        // A conversation of twenty exchanges for every follower shown.
        for (int f : {1, 3, 7}) {
            const int replies = count(list("branch_tmeet"), f - 1);
            for (int j = 0; j < 40; ++j) {
                const int cls = j % 2 == 0 ? record::kClassBranchTmeet : record::kClassPlayerReply;
                store.setStringForKey(
                    saveKey::replyLine(f, j),
                    record::build("06/01", f, cls, 0, (j / 2) % replies, 1, kFeedStart + j));
            }
            store.setIntegerForKey(saveKey::replyLineIndex(f), 40);
        }
        store.flush();
    }
};

World& world() {
    static World instance;
    return instance;
}

// Arguments: feed size, follower shown (1: an ordinary page, 3: retried, 7: few posts).
void BM_SortHomeList(benchmark::State& state) {
    World& w = world();
    w.writeFeed(static_cast<int>(state.range(0)));
    GameManager::getInstance()->currentFollowerId = static_cast<int>(state.range(1));
    engine::ui::ListView& list = *w.layer->listView;
    std::size_t listed = 0;
    for (auto _ : state) {
        w.layer->sortHomeList();
        state.PauseTiming();
        listed = list.getItems().size();
        list.removeAllItems();
        engine::Director::getInstance()->mainLoop(1.0f / 60);  // releases the removed cells
        state.ResumeTiming();
    }
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_SortHomeList)
    ->ArgNames({"feed", "follower"})
    ->ArgsProduct({{1000, 10000, 50000}, {1, 3, 7}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
