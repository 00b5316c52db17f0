#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/BookLint.h"
#include "tools/book/StoryCompiler.h"
#include "tools/book/StorySource.h"

// Shared by the story tests: the shipped book, compiled once from assets/story, and an
// accessor that reaches any value of a book by its book path ("branch[2][5][1].reply_id").
namespace storytest {

// The shipped source compiled; fails the calling test when it does not compile.
const story::Compiled& shipped();
const std::set<std::string>& shippedPictures();

// The value at a book path; throws std::out_of_range when the path does not exist.
engine::Value& at(engine::ValueMap& book, const std::string& path);
// Removes the value at a path: a map key or a vector element.
void erase(engine::ValueMap& book, const std::string& path);

// Parses and compiles a source text given as one file.
struct Built {
    story::Compiled compiled;
    std::vector<story::Diagnostic> diagnostics;
    bool ok = false;
};
Built build(const std::string& text, const std::string& file = "test.story");

// Every issue, one per line, for failure messages.
std::string listIssues(const std::vector<bookLint::Issue>& issues);
std::string listDiagnostics(const std::vector<story::Diagnostic>& diagnostics);

}  // namespace storytest
