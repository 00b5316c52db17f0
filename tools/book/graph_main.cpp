// story-graph: draws each follower's conversation as a Graphviz graph.
//
//   story-graph [--out DIR] [--no-svg] (SOURCE... | --book settings.plist)
//
// Writes DIR/followerN.dot for N = 1..7 (DIR defaults to the current directory) and,
// when Graphviz's dot is installed and --no-svg is not given, DIR/followerN.svg.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/BookRules.h"
#include "tools/book/StoryGraph.h"
#include "tools/book/StoryTool.h"

namespace {

// Returns the exit status for a bad command line. Help prints the same text but drops this value
// and exits with 0.
int usage() {
    std::cerr << "usage: story-graph [--out DIR] [--no-svg] (SOURCE... | --book BOOK.plist)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string book, out = ".";
    bool svg = true;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that lacks its value, as the last argument, fails this test and reaches the
        // '-' test below, which prints the usage.
        if ((arg == "--book" || arg == "--out") && i + 1 < argc) {
            (arg == "--book" ? book : out) = argv[++i];
        } else if (arg == "--no-svg") {
            svg = false;
        } else if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else {
            sources.push_back(arg);
        }
    }
    // True when both are empty or both are given, so exactly one kind of input is accepted.
    if (sources.empty() == book.empty()) {
        return usage();
    }
    story::Input input;
    if (!story::loadInput(sources, book, input, std::cerr)) {
        return 1;
    }
    std::error_code ec;
    // The result is not tested here; a folder that could not be made shows up as a failed write
    // below.
    std::filesystem::create_directories(out, ec);
    // haveDot() is asked only when SVG files are wanted.
    const bool drawSvg = svg && story::haveDot();
    if (svg && !drawSvg) {
        std::cerr << "story-graph: Graphviz's dot is not installed; writing DOT files only\n";
    }
    int status = 0;
    for (int f = 1; f <= bookRules::kFollowers; ++f) {
        const std::string base = out + "/follower" + std::to_string(f);
        {
            // The inner block closes the stream, so the DOT text is fully on disk before dotToSvg
            // reads it.
            std::ofstream file(base + ".dot");
            // The names exist only for a book compiled from source; a book read from a property
            // list passes null.
            file << story::toDot(input.book, f, input.compiled ? &input.compiled->names : nullptr);
            if (!file) {
                std::cerr << base << ".dot: cannot write\n";
                return 1;
            }
        }
        std::string error;
        // A failed drawing sets the exit status but the loop goes on, so the other followers still
        // get their files. A DOT file that cannot be written ends the run at once.
        if (drawSvg && !story::dotToSvg(base + ".dot", base + ".svg", error)) {
            std::cerr << "story-graph: " << error << "\n";
            status = 1;
        }
    }
    return status;
}
