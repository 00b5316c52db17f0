// Property-list bytes, as the game and the story tools read a scenario book: parsed
// into a ValueMap (XML or binary, with the reader's size and depth caps), then into the
// typed records every screen reads, every check the tools run on a book and every
// conversation walk, so that the loader and the checks meet books of any shape. A refusal must say
// why; nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/base/Value.h"
#include "game/BookLint.h"
#include "game/BookLoader.h"
#include "game/BookPaths.h"
#include "game/BookRules.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tools/book/StoryGraph.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ValueMap book;
    std::string error;
    if (!engine::plist::parseMap(reinterpret_cast<const char*>(data), size, book, error)) {
        FUZZ_CHECK(!error.empty());  // a refusal says why
        return 0;
    }

    // The records: every fault names its path; a clean book's lookups stay in range.
    book::Book typed;
    const std::vector<book::Fault> faults = book::load(book, typed);
    for (const book::Fault& fault : faults) {
        FUZZ_CHECK(!fault.path.empty() && !fault.message.empty());
    }
    for (int follower = 1; follower <= bookRules::kFollowers; ++follower) {
        const book::Follower& f = *typed.follower(follower);
        for (int r = 0; r < static_cast<int>(f.answers.size()); ++r) {
            typed.setAfter(follower, r);
        }
        for (int cls = 0; cls <= 10; ++cls) {
            typed.record(cls, follower, 0, 0);
        }
    }

    // The tools' full check (story rules and text fit included), then the game's
    // start-up check, which reads the same book without them.
    for (const bool full : {true, false}) {
        bookLint::Options options;
        options.design = full;
        options.layout = full;
        for (const bookLint::Issue& issue : bookLint::lint(book, options)) {
            FUZZ_CHECK(!issue.message.empty());
        }
    }

    for (int follower = 1; follower <= bookRules::kFollowers; ++follower) {
        const bookPaths::Walk walk = bookPaths::walk(book, follower);
        for (int set = 0; set < walk.sets && set < 4; ++set) {
            std::vector<bookPaths::Step> escape;
            if (!bookPaths::onEveryPath(book, follower, set, &escape))
                bookPaths::describe(escape);
        }
        story::toDot(book, follower, nullptr);
    }
    return 0;
}
