// The story graph: every choice is an edge out of its set, blocks and endings have their
// nodes, and the release chain's set is marked.
#include <gtest/gtest.h>

#include <sstream>

#include "game/BookPaths.h"
#include "tests/story/StoryTestSupport.h"
#include "tools/book/StoryGraph.h"

namespace {

int edgesFromSets(const std::string& dot) {
    std::istringstream in(dot);
    std::string line;
    int edges = 0;
    while (std::getline(in, line)) {
        if (line.rfind("  s", 0) == 0 && line.find(" -> ") != std::string::npos) {
            ++edges;
        }
    }
    return edges;
}

TEST(StoryGraph, EveryChoiceIsAnEdge) {
    const auto& shipped = storytest::shipped();
    for (int f = 1; f <= 7; ++f) {
        const std::string dot = story::toDot(shipped.book, f, &shipped.names);
        EXPECT_EQ(edgesFromSets(dot), bookPaths::walk(shipped.book, f).choices) << "follower " << f;
        EXPECT_EQ(dot.rfind("digraph follower" + std::to_string(f) + " {", 0), 0u);
    }
}

TEST(StoryGraph, MarksBlocksEndingsAndTheChain) {
    const auto& shipped = storytest::shipped();
    const std::string one = story::toDot(shipped.book, 1, &shipped.names);
    EXPECT_NE(one.find("label=\"set 3 regulars\\nreleases follower 2\""), std::string::npos);
    EXPECT_NE(one.find("-> blocked [color=red]"), std::string::npos);
    EXPECT_NE(one.find("-> ending [color=orange3"), std::string::npos);
    const std::string mail = story::toDot(shipped.book, 6, nullptr);  // no names: indexes only
    EXPECT_NE(mail.find("label=\"set 9\\ndrafts: not sent while below 60\""), std::string::npos);
}

}  // namespace
