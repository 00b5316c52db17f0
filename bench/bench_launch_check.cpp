// The launch check of the game's files (game/DataCheck.h), as main() runs it before the
// first screen: every layout parsed, the atlas indexes and page headers, the fonts
// opened, the sound table and its sounds, the particles, the privacy page and the
// pictures the shipped book names. Each iteration starts with nothing cached, as a
// launch does (the files themselves are in the system's page cache after the first).
// Also the book's own start-up check (read, records, lint) and the reading of its
// records alone, which a hot reload repeats.
//
// Needs the built res/ beside the program's directory (build/bench/.. -> build/res).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/text/Font.h"
#include "game/BookLint.h"
#include "game/BookLoader.h"
#include "game/DataCheck.h"
#include "game/ScenarioBook.h"

namespace {

namespace fs = std::filesystem;

engine::ValueMap& book() {
    static engine::ValueMap shipped = [] {
        auto& files = engine::FileUtils::getInstance();
        std::error_code ec;
        const fs::path build = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
        files.setResourceRoot(build.string());
        files.setSearchPaths({"", "res"});
        engine::setLogLevel(engine::LogLevel::Warning);
        return files.getValueMapFromFile("settings.plist");
    }();
    return shipped;
}

void forget() {
    engine::FileUtils::getInstance().purgeCachedEntries();
    engine::LayoutLoader::clearCache();
    engine::FontCache::getInstance().clear();
}

void BM_LaunchCheck(benchmark::State& state) {
    const engine::ValueMap& shipped = book();
    for (auto _ : state) {
        state.PauseTiming();
        forget();
        state.ResumeTiming();
        std::string error;
        if (!dataCheck::run(error) || !dataCheck::checkBookPictures(shipped, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_LaunchCheck)->Unit(benchmark::kMillisecond);

// The same with the parsed layouts and the open fonts kept from the last run: what is
// left is the looking at files (stat, headers, the sound table, the particles). The
// difference to the figure above is parsing and face opening, which the screens would
// otherwise do for the files they use.
void BM_LaunchCheckWarm(benchmark::State& state) {
    const engine::ValueMap& shipped = book();
    forget();
    std::string error;
    dataCheck::run(error);
    for (auto _ : state) {
        engine::FileUtils::getInstance().purgeCachedEntries();
        if (!dataCheck::run(error) || !dataCheck::checkBookPictures(shipped, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_LaunchCheckWarm)->Unit(benchmark::kMillisecond);

void BM_BookStartUpCheck(benchmark::State& state) {
    book();  // the search paths
    for (auto _ : state) {
        // A cold start: the file parsed, its records read and checked.
        scenarioBook::forget();
        std::string error;
        if (!bookLint::loadChecked(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_BookStartUpCheck)->Unit(benchmark::kMillisecond);

void BM_BookRecords(benchmark::State& state) {
    const engine::ValueMap& shipped = book();
    for (auto _ : state) {
        book::Book records;
        if (!book::load(shipped, records).empty()) {
            state.SkipWithError("the shipped book does not fit its records");
            break;
        }
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_BookRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
