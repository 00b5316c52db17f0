#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/BookLint.h"
#include "tools/book/StoryCompiler.h"

// What the three story commands share: reading the book from its source or from a
// compiled property list, the picture list, and reporting issues where they come from.
namespace story {

struct Input {
    engine::ValueMap book;
    std::optional<Compiled> compiled;  // set when the book was compiled from source
    std::string bookFile;              // set when a compiled book was read
};

// Reads the sources (files or directories) or, when bookFile is not empty, the compiled
// book. Source errors are printed as "file:line:column: error: ..." to err; returns
// false when there was any.
bool loadInput(const std::vector<std::string>& sources, const std::string& bookFile, Input& input,
               std::ostream& err);

// One picture name per line, optionally followed by white space and a description;
// blank lines and lines starting with '#' are skipped.
bool readPictureList(const std::string& file, std::set<std::string>& out, std::string& error);

// Where an issue comes from: the source line when the book was compiled from source,
// else the book file.
std::string issueLine(const bookLint::Issue& issue, const Input& input);

// The figures of one follower's part of the book.
struct Figures {
    int follower = 0;
    int sets = 0, choices = 0, replies = 0;
    int firstTmeets = 0, ordinaryTmeets = 0, specialTmeets = 0, endTmeets = 0, reactions = 0,
        threadTmeets = 0;
    int tmeets() const {
        return firstTmeets + ordinaryTmeets + specialTmeets + endTmeets + reactions + threadTmeets;
    }
    bool complete = false;
    int longest = 0, shortest = 0, shortestEnding = 0;
    std::uint64_t sequences = 0;
};

Figures figures(const engine::ValueMap& book, int follower);

// The lint result as a JSON document: issues with their paths (and source locations)
// and every follower's figures.
std::string jsonReport(const std::vector<bookLint::Issue>& issues, const Input& input);

}  // namespace story
