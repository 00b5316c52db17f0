// story-compile: compiles the story source into the scenario book.
//
//   story-compile -o res/settings.plist [--pictures pictures.txt] [--no-design] SOURCE...
// --no-design leaves out the story's own rules (lengths, both outcomes, the release
// chain on every path), for the small books that tests are made of.
//
// SOURCE is a .story file or a directory of them. The book is checked as story-lint
// checks it; with any error nothing is written and the exit status is 1.
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "game/BookLint.h"
#include "tools/book/BookWriter.h"
#include "tools/book/StoryTool.h"

namespace {

int usage() {
    std::cerr << "usage: story-compile -o BOOK.plist [--pictures FILE] [--no-design] SOURCE...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string output, pictures;
    std::vector<std::string> sources;
    bool design = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "-o" || arg == "--pictures") && i + 1 < argc) {
            (arg == "-o" ? output : pictures) = argv[++i];
        } else if (arg == "--no-design") {
            design = false;
        } else if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else {
            sources.push_back(arg);
        }
    }
    if (output.empty() || sources.empty()) {
        return usage();
    }
    story::Input input;
    if (!story::loadInput(sources, "", input, std::cerr)) {
        return 1;
    }
    std::set<std::string> pictureNames;
    bookLint::Options options;
    options.design = design;
    if (!pictures.empty()) {
        std::string error;
        if (!story::readPictureList(pictures, pictureNames, error)) {
            std::cerr << error << "\n";
            return 1;
        }
        options.pictures = &pictureNames;
    }
    const auto issues = bookLint::lint(input.book, options);
    for (const auto& issue : issues) {
        std::cerr << story::issueLine(issue, input) << "\n";
    }
    if (bookLint::errorCount(issues) > 0) {
        std::cerr << "story-compile: " << bookLint::errorCount(issues)
                  << " error(s); the book was not written\n";
        return 1;
    }
    std::string error;
    if (!story::writeBook(input.book, output, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
