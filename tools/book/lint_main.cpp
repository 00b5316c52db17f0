// story-lint: checks the scenario book, from its source or compiled.
//
//   story-lint [--json] [--pictures FILE] SOURCE...
//   story-lint [--json] [--pictures FILE] --book settings.plist
//
// Prints one line per issue, "file:line:column: error: book.path: message" for source
// (the book file's name for a compiled book), or with --json a JSON report on standard
// output. The exit status is 1 when there is any error, 0 otherwise (warnings alone).
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "game/BookLint.h"
#include "tools/book/StoryTool.h"

namespace {

int usage() {
    std::cerr << "usage: story-lint [--json] [--pictures FILE] (SOURCE... | --book BOOK.plist)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string book, pictures;
    bool json = false;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--book" || arg == "--pictures") && i + 1 < argc) {
            (arg == "--book" ? book : pictures) = argv[++i];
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
    std::set<std::string> pictureNames;
    bookLint::Options options;
    if (!pictures.empty()) {
        std::string error;
        if (!story::readPictureList(pictures, pictureNames, error)) {
            std::cerr << error << "\n";
            return 1;
        }
        options.pictures = &pictureNames;
    }
    const auto issues = bookLint::lint(input.book, options);
    if (json) {
        std::cout << story::jsonReport(issues, input);
    } else {
        for (const auto& issue : issues) {
            std::cout << story::issueLine(issue, input) << "\n";
        }
    }
    return bookLint::errorCount(issues) > 0 ? 1 : 0;
}
