// Bad input is reported, never fatal: wrong types in a compiled book, and damaged source.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "game/BookLint.h"
#include "tests/story/StoryTestSupport.h"
#include "tools/book/StoryGraph.h"

namespace {

using engine::Value;
using engine::ValueMap;

// Paths of the book's upper levels: every root key, and the first, second and last
// element of each list and of its first list.
std::vector<std::string> upperPaths(const ValueMap& book) {
    std::vector<std::string> paths;
    // Picks the indexes 0, 1 and last without repeats: size 1 gives only 0, and size 2 gives 0 and
    // 1. For size 0 the subtraction wraps to a huge number, which the i < size test drops along
    // with the others.
    auto pick = [](std::size_t size) {
        std::vector<std::size_t> out;
        for (std::size_t i : {std::size_t{0}, std::size_t{1}, size - 1}) {
            if (i < size && std::find(out.begin(), out.end(), i) == out.end()) {
                out.push_back(i);
            }
        }
        return out;
    };
    for (const auto& [key, value] : book) {
        paths.push_back(key);
        // A root value that is not a list adds just its own key.
        if (value.getType() != Value::Type::Vector) {
            continue;
        }
        const auto& list = value.asValueVector();
        for (std::size_t i : pick(list.size())) {
            const std::string path = key + "[" + std::to_string(i) + "]";
            paths.push_back(path);
            // Goes one level deeper only where the element is itself a list, giving paths such as
            // branch[0][1].
            if (list[i].getType() == Value::Type::Vector) {
                for (std::size_t j : pick(list[i].asValueVector().size())) {
                    paths.push_back(path + "[" + std::to_string(j) + "]");
                }
            }
        }
    }
    return paths;
}

TEST(StoryRobustness, WrongTypesAnywhereAreErrorsNotCrashes) {
    const ValueMap& shipped = storytest::shipped().book;
    // One map with nothing but an unexpected key, and one plain bool. The map also tests places
    // that do hold a map, because all the expected keys are absent from it.
    const Value wrongs[] = {Value(ValueMap{{"?", Value(1)}}), Value(true)};
    for (const std::string& path : upperPaths(shipped)) {
        for (const Value& wrong : wrongs) {
            // A fresh copy each time, so exactly one place is wrong and the error can't come from
            // an earlier replacement.
            ValueMap book = shipped;
            storytest::at(book, path) = wrong;
            const auto issues = bookLint::lint(book);
            EXPECT_GT(bookLint::errorCount(issues), 0u) << path << " = " << wrong.asString();
            for (int f = 1; f <= 7; ++f) {
                // The result is dropped: the call only has to return, whatever the book looks
                // like.
                story::toDot(book, f, nullptr);  // the graph draws what it can
            }
        }
    }
}

TEST(StoryRobustness, DamagedSourceIsReportedNotFatal) {
    const std::string dir = LUMORA_STORY_DIR;
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".story") {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            files.emplace_back(entry.path().string(), text.str());
        }
    }
    // A directory is listed in no particular order. Sorting makes the fixed seed below pick the
    // same files and places in each run, so a failing round can be repeated.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    std::mt19937 random(20240602);
    for (int round = 0; round < 150; ++round) {
        // Each round starts from the intact files and makes three edits in one of them. The others
        // stay whole, so names that cross files can still be resolved.
        auto damaged = files;
        auto& [name, text] = damaged[random() % damaged.size()];
        for (int cut = 0; cut < 3; ++cut) {
            // Drawn anew for each edit, since the previous one changed the text's size.
            const std::size_t at = random() % text.size();
            const std::size_t length = 1 + random() % 12;
            if (random() % 2 == 0) {
                // The length may run past the end of the text; erase() and substr() stop there.
                text.erase(at, length);  // may split a UTF-8 sequence: that is the point
            } else {
                text.insert(at, text.substr(random() % text.size(), length));
            }
        }
        story::Source source;
        std::vector<story::Diagnostic> diagnostics;
        for (const auto& [file, content] : damaged) {
            story::parse(file, content, source, diagnostics);
        }
        story::Compiled compiled;
        // Some damage still leaves a valid source. The book is then linted too, and whether it has
        // issues does not matter here.
        if (story::compile(source, compiled, diagnostics)) {
            bookLint::lint(compiled.book);
        }
        for (const auto& d : diagnostics) {
            // However broken the text, each diagnostic has to point to a file and to a line
            // counted from 1.
            EXPECT_FALSE(d.where.file.empty()) << story::toString(d);
            EXPECT_GT(d.where.line, 0) << story::toString(d);
        }
    }
}

}  // namespace
