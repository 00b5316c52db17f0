// Property-list bytes, as the game and the story tools read a scenario book: parsed
// into a ValueMap (XML or binary, with the reader's size and depth caps), then every
// check the tools run on a book and every conversation walk, so that the checks meet
// books of any shape. A refusal must say why; nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/base/Value.h"
#include "game/BookLint.h"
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
