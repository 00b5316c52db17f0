/*
 * Runs one KeyValueStore from two threads at once and checks that no write is lost and no read is
 * wrong. In the first test a worker flushes in a loop while the main thread writes; then the store
 * is destroyed and the file reopened for comparison. The second uses a detached worker and an
 * atomic flag in place of a join. The threads write different keys, so each expected value is
 * known exactly.
 */
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace {

using engine::KeyValueStore;

class StoreThreadsTest : public storetest::TempDirTest {};

// The game's reply countdown: a worker reads its int key and flushes, over and over,
// while the main thread goes on writing and reading other keys. Every write must reach
// the file, including the ones made while a flush was writing.
TEST_F(StoreThreadsTest, WorkerReadsAndFlushesWhileTheMainThreadWrites) {
    const std::string path = file("save.db");
    constexpr int kMainKeys = 24;
    constexpr int kMinRounds = 400;
    constexpr int kMinFlushes = 150;

    auto owned = std::make_unique<KeyValueStore>(path);
    KeyValueStore& store = *owned;
    store.setIntegerForKey("reply.countdown", 30);
    ASSERT_TRUE(store.flush());

    std::atomic<bool> stop{false};
    std::atomic<int> flushes{0};
    std::atomic<int> badReads{0};
    std::atomic<int> failedFlushes{0};
    // Not atomic: only the worker touches it while running, and the main thread reads it after
    // join().
    int workerTicks = 0;
    std::thread worker([&] {
        while (!stop.load()) {
            if (store.getIntegerForKey("reply.countdown", -1) != 30)
                ++badReads;
            store.setIntegerForKey("worker.ticks", ++workerTicks);
            // Every 25th tick takes the checkpoint path instead. With at least 150 ticks, that is
            // six checkpoints or more.
            const bool ok = (workerTicks % 25 == 0) ? store.checkpoint() : store.flush();
            if (!ok)
                ++failedFlushes;
            ++flushes;
        }
    });

    int round = 0;
    // Failures are counted here and checked after the join. A fatal assertion inside the loop
    // would return with the worker still joinable, and destroying such a thread ends the process.
    int mismatches = 0;
    // Both minimums must be met, so a slow worker prolongs the loop beyond 400 rounds. The final
    // value of round is what the reopened file must hold.
    while (round < kMinRounds || flushes.load() < kMinFlushes) {
        ++round;
        for (int k = 0; k < kMainKeys; ++k) {
            const std::string key = "main." + std::to_string(k);
            // Keys 0, 3, ... 21 hold strings and the other 16 hold integers, so both types are in
            // play during flushes.
            if (k % 3 == 0) {
                store.setStringForKey(key, "round " + std::to_string(round));
                if (store.getStringForKey(key) != "round " + std::to_string(round))
                    ++mismatches;
            } else {
                store.setIntegerForKey(key, round);
                if (store.getIntegerForKey(key) != round)
                    ++mismatches;
            }
        }
        // A key deleted and rewritten around the worker's flushes.
        const std::string temp = "temp." + std::to_string(round % 4);
        if (round % 2 == 0) {
            store.deleteValueForKey(temp);
        } else {
            store.setIntegerForKey(temp, round);
        }
        // From the first round on, the 24 main keys are all present; temp and worker keys can only
        // add to the count.
        if (store.keyCount() < kMainKeys)
            ++mismatches;
    }
    stop.store(true);
    worker.join();

    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(badReads.load(), 0);
    EXPECT_EQ(failedFlushes.load(), 0);
    const std::vector<std::string> keysBefore = store.allKeys();
    // Taken after the join, when nothing else writes. hasKey is kept beside the value, so that a
    // missing key differs from a stored -1.
    std::vector<std::pair<bool, int>> temps;
    for (int t = 0; t < 4; ++t) {
        const std::string temp = "temp." + std::to_string(t);
        temps.emplace_back(store.hasKey(temp), store.getIntegerForKey(temp, -1));
    }
    ASSERT_TRUE(store.flush());
    // The first store is gone before the file is reopened, so the checks below see what was saved
    // and not its memory.
    owned.reset();

    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.allKeys(), keysBefore);
    for (int k = 0; k < kMainKeys; ++k) {
        const std::string key = "main." + std::to_string(k);
        if (k % 3 == 0) {
            EXPECT_EQ(reopened.getStringForKey(key), "round " + std::to_string(round)) << key;
        } else {
            EXPECT_EQ(reopened.getIntegerForKey(key), round) << key;
        }
    }
    for (int t = 0; t < 4; ++t) {
        const std::string temp = "temp." + std::to_string(t);
        EXPECT_EQ(reopened.hasKey(temp), temps[t].first) << temp;
        EXPECT_EQ(reopened.getIntegerForKey(temp, -1), temps[t].second) << temp;
    }
    EXPECT_EQ(reopened.getIntegerForKey("worker.ticks"), workerTicks);
    EXPECT_EQ(reopened.getIntegerForKey("reply.countdown"), 30);
}

// As the game does it: a detached worker that outlives nothing but its own task.
TEST_F(StoreThreadsTest, DetachedWorkerFlushesWhileTheMainThreadReads) {
    KeyValueStore store(file("save.db"));
    store.setIntegerForKey("reply.countdown", 3);
    std::atomic<bool> done{false};
    std::thread([&] {
        for (int i = 0; i < 200; ++i) {
            const int left = store.getIntegerForKey("reply.countdown");
            store.setIntegerForKey("reply.seen", left + i);
            store.flush();
        }
        // The worker's last use of this function's locals. The loop below waits for it, since
        // returning earlier would leave the thread with dangling references to store and done.
        done.store(true);
    }).detach();
    int reads = 0;
    while (!done.load()) {
        store.setIntegerForKey("main.reads", ++reads);
        (void)store.getIntegerForKey("reply.seen");
    }
    // The countdown stays 3 throughout, so the last pass, i = 199, leaves 202.
    EXPECT_EQ(store.getIntegerForKey("reply.seen"), 3 + 199);
    EXPECT_TRUE(store.flush());
}

}  // namespace
