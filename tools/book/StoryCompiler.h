#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "tools/book/StorySource.h"

// Turns the story source into the scenario book: names become indexes (choice sets in
// source order around the release chain's and the drafts' fixed places, special groups
// in source order with the release group last, replies from 1 after the opening
// message), and every value of the book remembers the source line it came from.
namespace story {

// The writers' names of what the book numbers, per follower, by index.
struct Names {
    std::map<int, std::vector<std::string>> sets, replies, specials, threads;
    std::map<int, std::string> mobs;  // mob id -> name
};

struct Compiled {
    engine::ValueMap book;
    std::map<std::string, Location> where;  // book path -> source location
    Names names;
};

// Returns false when the source has errors (reported as diagnostics); the book is then
// incomplete.
bool compile(const Source& source, Compiled& out, std::vector<Diagnostic>& diagnostics);

// The source location of a book path, or of its nearest enclosing value that has one;
// an empty file name when none has.
Location locate(const Compiled& compiled, const std::string& path);

}  // namespace story
