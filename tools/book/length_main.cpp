// story-length: how long the story takes to play, per follower and per route.
//
//   story-length [--json] [--speed CHARS_PER_MINUTE] (SOURCE... | --book settings.plist)
//
// For each follower: the choice sets, the forks whose branches stay apart for three
// sets or more, the sets whose pick changes the timeline's posts, and for the kind, warm
// and provoking routes and the shortest and longest ways to an ending: the exchanges,
// the characters shown, the waits and the minutes. Then the whole game's first way to
// the true ending. The reading speed defaults to 500 characters a minute.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tools/book/StoryLength.h"
#include "tools/book/StoryTool.h"

namespace {

int usage() {
    std::cerr << "usage: story-length [--json] [--speed CHARS_PER_MINUTE] (SOURCE... | --book "
                 "BOOK.plist)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string book;
    bool json = false;
    story::length::Options options;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--book" && i + 1 < argc) {
            book = argv[++i];
        } else if (arg == "--speed" && i + 1 < argc) {
            char* end = nullptr;
            options.charsPerMinute = std::strtod(argv[++i], &end);
            if (end == nullptr || *end != '\0' || !(options.charsPerMinute >= 50) ||
                !(options.charsPerMinute <= 5000)) {
                std::cerr
                    << "story-length: --speed wants characters a minute between 50 and 5000\n";
                return 2;
            }
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else {
            sources.push_back(arg);
        }
    }
    if (sources.empty() == book.empty()) {
        return usage();
    }
    story::Input input;
    if (!story::loadInput(sources, book, input, std::cerr)) {
        return 1;
    }
    const story::length::Report report = story::length::measure(input.book, options);
    std::cout << (json ? story::length::toJson(report) : story::length::toText(report));
    return 0;
}
