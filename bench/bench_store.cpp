// The save store against the disk: a cached read, one changed key flushed in stores of
// growing size, and opening. Beside it, a baseline that does what file-rewrite
// key-value stores do on every flush: serialise every key to an XML document and write
// the whole file.

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

using engine::KeyValueStore;

// A directory of its own for each benchmark run, removed afterwards.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumora-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    std::string file(const char* name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

std::string keyName(int i) {
    return "reply.line." + std::to_string(i);
}

// Save-like content: mostly packed string records, some counters and flags.
std::string recordFor(int i) {
    return "0012" + std::to_string(i) + "|1767225600|tmeet|04";
}

void fill(KeyValueStore& store, int keys) {
    for (int i = 0; i < keys; ++i) {
        switch (i % 4) {
            case 0:
                store.setIntegerForKey(keyName(i), i);
                break;
            case 1:
                store.setBoolForKey(keyName(i), i % 8 == 1);
                break;
            default:
                store.setStringForKey(keyName(i), recordFor(i));
                break;
        }
    }
}

// Each flush touches a different key, spread over the whole store, as the game does.
int nextKey(int step, int keys) {
    return static_cast<int>((step * 7919LL) % keys) & ~3;
}

void quietLogs() {
    engine::setLogLevel(engine::LogLevel::Warning);
}

void BM_CachedGetInteger(benchmark::State& state) {
    quietLogs();
    ScratchDir dir;
    const int keys = static_cast<int>(state.range(0));
    KeyValueStore store(dir.file("save.db"));
    fill(store, keys);
    store.flush();
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i)
        names.push_back(keyName(nextKey(i, keys)));
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getIntegerForKey(names[n++ & 63], -1));
    }
}
BENCHMARK(BM_CachedGetInteger)->ArgNames({"keys"})->Arg(1000)->Arg(100000);

void BM_CachedGetString(benchmark::State& state) {
    quietLogs();
    ScratchDir dir;
    KeyValueStore store(dir.file("save.db"));
    store.setStringForKey("player.name", "Aoi");  // short: fits the string's own buffer
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getStringForKey("player.name"));
    }
}
BENCHMARK(BM_CachedGetString);

// One key set and flushed per iteration. keysTouched 1: the same key every time (a
// counter such as the reply countdown); 1024: a different key each time, spread over
// the whole store, so that every flush lands on another page.
void BM_SetAndFlushOneKey(benchmark::State& state) {
    quietLogs();
    ScratchDir dir;
    const int keys = static_cast<int>(state.range(0));
    const int touched = static_cast<int>(state.range(1));
    KeyValueStore store(dir.file("save.db"));
    fill(store, keys);
    if (!store.checkpoint())
        state.SkipWithError("cannot write the store");
    std::vector<std::string> names;
    for (int i = 0; i < touched; ++i)
        names.push_back(keyName(nextKey(i, keys)));
    int step = 0;
    for (auto _ : state) {
        store.setIntegerForKey(names[static_cast<std::size_t>(step % touched)], step);
        ++step;
        if (!store.flush())
            state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_SetAndFlushOneKey)
    ->ArgNames({"keys", "keysTouched"})
    ->ArgsProduct({{1000, 10000, 100000}, {1, 1024}})
    ->Unit(benchmark::kMicrosecond);

void BM_OpenStore(benchmark::State& state) {
    quietLogs();
    ScratchDir dir;
    const int keys = static_cast<int>(state.range(0));
    {
        KeyValueStore store(dir.file("save.db"));
        fill(store, keys);
        store.checkpoint();
    }
    for (auto _ : state) {
        KeyValueStore store(dir.file("save.db"));
        benchmark::DoNotOptimize(store.keyCount());
    }
}
BENCHMARK(BM_OpenStore)->ArgNames({"keys"})->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The baseline: an in-memory map written out whole, as XML, on every flush.
class XmlRewriteStore {
  public:
    explicit XmlRewriteStore(std::string path) : path_(std::move(path)) {}

    void setInteger(const std::string& key, int value) {
        values_[key] = {'i', std::to_string(value)};
    }
    void setBool(const std::string& key, bool value) {
        values_[key] = {'b', value ? "true" : "false"};
    }
    void setString(const std::string& key, const std::string& value) {
        values_[key] = {'s', value};
    }

    bool flush() {
        document_.clear();
        document_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<store>\n";
        for (const auto& [key, entry] : values_) {
            document_ += "  <entry key=\"";
            appendEscaped(key);
            document_ += "\" type=\"";
            document_ += entry.type;
            document_ += "\">";
            appendEscaped(entry.text);
            document_ += "</entry>\n";
        }
        document_ += "</store>\n";
        std::FILE* out = std::fopen(path_.c_str(), "wb");
        if (!out)
            return false;
        const bool ok = std::fwrite(document_.data(), 1, document_.size(), out) == document_.size();
        return std::fclose(out) == 0 && ok;
    }

  private:
    struct Entry {
        char type;
        std::string text;
    };

    void appendEscaped(const std::string& text) {
        for (char c : text) {
            switch (c) {
                case '<':
                    document_ += "&lt;";
                    break;
                case '>':
                    document_ += "&gt;";
                    break;
                case '&':
                    document_ += "&amp;";
                    break;
                case '"':
                    document_ += "&quot;";
                    break;
                default:
                    document_ += c;
            }
        }
    }

    std::string path_;
    std::map<std::string, Entry> values_;
    std::string document_;  // kept between flushes, so only the first one allocates
};

void BM_XmlRewriteSetAndFlushOneKey(benchmark::State& state) {
    ScratchDir dir;
    const int keys = static_cast<int>(state.range(0));
    XmlRewriteStore store(dir.file("save.xml"));
    for (int i = 0; i < keys; ++i) {
        switch (i % 4) {
            case 0:
                store.setInteger(keyName(i), i);
                break;
            case 1:
                store.setBool(keyName(i), i % 8 == 1);
                break;
            default:
                store.setString(keyName(i), recordFor(i));
                break;
        }
    }
    store.flush();
    std::vector<std::string> names;
    for (int i = 0; i < 1024; ++i)
        names.push_back(keyName(nextKey(i, keys)));
    int step = 0;
    for (auto _ : state) {
        store.setInteger(names[step & 1023], step);
        ++step;
        if (!store.flush())
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_XmlRewriteSetAndFlushOneKey)
    ->ArgNames({"keys"})
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
