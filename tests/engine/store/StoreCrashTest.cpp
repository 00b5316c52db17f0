#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace {

using engine::KeyValueStore;
using engine::StoreValue;
using State = std::map<std::string, StoreValue>;

// The changes of one flush ("generation" g), a function of g alone, so that the state
// after any number of generations can be computed without the store. Each generation
// touches several keys, deletes one, and sometimes writes a long string that spans
// pages, so that a kill can land in the middle of a multi-page transaction.
template <typename Sink>
void generation(int g, Sink&& sink) {
    sink.set("gen", StoreValue::ofInteger(g));
    sink.set("flag", StoreValue::ofBool(g % 2 == 1));
    sink.set("ratio", StoreValue::ofFloat(static_cast<float>(g) * 0.25f));
    sink.set("slot" + std::to_string(g % 16),
             StoreValue::ofString("v" + std::to_string(g) + std::string((g % 5) * 1500, 's')));
    sink.erase("slot" + std::to_string((g + 5) % 16));
    for (int j = 0; j < 8; ++j) {
        sink.set("batch" + std::to_string(j), StoreValue::ofInteger(g * 10 + j));
    }
}

struct StoreSink {
    KeyValueStore& store;
    void set(const std::string& key, const StoreValue& v) {
        switch (v.type) {
            case engine::StoreValueType::Bool:
                store.setBoolForKey(key, v.boolValue);
                break;
            case engine::StoreValueType::Integer:
                store.setIntegerForKey(key, v.intValue);
                break;
            case engine::StoreValueType::Float:
                store.setFloatForKey(key, v.floatValue);
                break;
            case engine::StoreValueType::String:
                store.setStringForKey(key, v.stringValue);
                break;
        }
    }
    void erase(const std::string& key) { store.deleteValueForKey(key); }
};

struct ModelSink {
    State& state;
    void set(const std::string& key, const StoreValue& v) { state[key] = v; }
    void erase(const std::string& key) { state.erase(key); }
};

// The state after a number of generations, computed forward from an earlier one.
class Model {
  public:
    const State& after(int generations) {
        for (; done_ < generations; ++done_)
            generation(done_ + 1, ModelSink{state_});
        return state_;
    }

  private:
    State state_;
    int done_ = 0;
};

State readAll(const KeyValueStore& store) {
    State state;
    for (const std::string& key : store.allKeys())
        state[key] = *store.getValueForKey(key);
    return state;
}

// Runs in the child: continues from what the file holds, reports 0 once the store is
// open, then flushes one generation after another and reports each completed flush on
// the pipe. Never returns.
[[noreturn]] void writerProcess(const std::string& path, int ackFd) {
    KeyValueStore store(path);
    if (!store.openReport().available || store.openReport().recovered)
        _exit(2);
    const std::int32_t ready = 0;
    if (write(ackFd, &ready, sizeof ready) != sizeof ready)
        _exit(4);
    int g = store.getIntegerForKey("gen", 0);
    for (;;) {
        ++g;
        generation(g, StoreSink{store});
        const bool ok = (g % 40 == 0) ? store.checkpoint() : store.flush();
        if (!ok)
            _exit(3);
        const std::int32_t ack = g;
        if (write(ackFd, &ack, sizeof ack) != sizeof ack)
            _exit(4);
    }
}

// Kills and reaps the writer if the test stops early, so that no child outlives it.
struct Writer {
    pid_t pid = -1;
    int readFd = -1;
    ~Writer() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (readFd >= 0)
            close(readFd);
    }
};

class StoreCrashTest : public storetest::TempDirTest {};

TEST_F(StoreCrashTest, KilledWriterLeavesTheLastFlushOrTheOneInFlight) {
    const std::string path = file("save.db");
    constexpr int kKills = 150;
    std::mt19937 rng(20260101);
    std::uniform_int_distribution<int> acksToWait(0, 8);
    std::uniform_int_distribution<int> delayMicros(0, 1500);

    Model model;
    int onDisk = 0;  // generation the file held when the writer started
    int inFlightSeen = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        Writer writer;
        writer.readFd = fds[0];
        writer.pid = fork();
        ASSERT_GE(writer.pid, 0);
        if (writer.pid == 0) {
            close(fds[0]);
            writerProcess(path, fds[1]);
        }
        close(fds[1]);
        // Most kills land among the flushes: after a random number of acknowledged ones,
        // plus a random part of the next. Every fifth lands while the store opens
        // (possibly recovering the WAL the last kill left behind). Counting
        // acknowledgements keeps the test meaningful on slow (sanitizer) builds too.
        int acked = onDisk;
        std::int32_t ack = -1;
        if (kill % 5 != 0) {
            ASSERT_EQ(read(fds[0], &ack, sizeof ack), static_cast<ssize_t>(sizeof ack))
                << "the writer did not open the store";
            ASSERT_EQ(ack, 0);
            for (int wait = acksToWait(rng); wait > 0; --wait) {
                ASSERT_EQ(read(fds[0], &ack, sizeof ack), static_cast<ssize_t>(sizeof ack));
                acked = ack;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ASSERT_EQ(::kill(writer.pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(writer.pid, &status, 0), writer.pid);
        writer.pid = -1;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended on its own, status " << status;

        while (read(fds[0], &ack, sizeof ack) == sizeof ack) {
            if (ack > 0)
                acked = ack;
        }

        SCOPED_TRACE("kill " + std::to_string(kill) + ", last acknowledged flush " +
                     std::to_string(acked));
        ASSERT_EQ(storetest::integrityCheck(path), "ok");
        KeyValueStore store(path);
        ASSERT_TRUE(store.openReport().available);
        ASSERT_FALSE(store.openReport().recovered) << store.openReport().problem;
        const State state = readAll(store);
        const int found = store.getIntegerForKey("gen", 0);
        ASSERT_TRUE(found == acked || found == acked + 1) << "the file holds generation " << found;
        ASSERT_TRUE(state == model.after(found)) << "generation " << found << " is incomplete";
        if (found == acked + 1 && found != onDisk)
            ++inFlightSeen;
        onDisk = found;
    }
    // The kills landed while the writer was busy, not only before it got going.
    EXPECT_GT(onDisk, kKills);
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
    RecordProperty("generations", onDisk);
    RecordProperty("in_flight_commits_found", inFlightSeen);
}

}  // namespace
