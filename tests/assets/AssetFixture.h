#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace lumora::assets::test {

// The built resource folder as the game sees it: FileUtils rooted at the build folder
// with the search paths "" and "res", a director with a null renderer at the design
// size, empty caches and the log captured. Nothing here builds assets: a test that
// finds a file missing says which one and which target makes it.
class AssetFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The error lines (and, when asked, the warnings) logged since the last call, each
    // marked with its level; forgets everything logged so far.
    std::vector<std::string> takeLog(bool withWarnings = true);
    // The file's full path in the build, or "" (with a test failure naming the file and
    // the target that builds it) when it is not there.
    std::string builtFile(const std::string& name, const char* target = "lumora_assets");

    engine::Director* director = nullptr;

  private:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

// Plays a range once as the game does, one frame at a time, to its end (tracks that end
// before the range does keep their last values). False when there is no such range.
bool playThrough(engine::LayoutTimeline* timeline, const std::string& range);
// Plays a range from its start, calling at(frame) on every frame through its end.
bool playFrames(engine::LayoutTimeline* timeline, const std::string& range,
                const std::function<void(int frame)>& at);

// The node at "a/b/c" under root: each step a child of the one before (a scroll view's
// children are those of its content), as the game's lookups by name walk the tree.
engine::Node* nodeAt(engine::Node* root, const std::string& path);
// The node's rectangle (its content box, scaled, rotated and moved) in space's
// coordinates; space must be the node itself or one of its ancestors.
engine::Rect rectIn(const engine::Node* node, const engine::Node* space);
// Every node of the tree, depth first, with its path from the root ("bg/spriteDialog").
struct NamedNode {
    engine::Node* node;
    std::string path;
};
std::vector<NamedNode> allNodes(engine::Node* root);
std::string describe(const engine::Rect& r);
bool inside(const engine::Rect& inner, const engine::Rect& outer, float tolerance = 0.5f);
bool overlaps(const engine::Rect& a, const engine::Rect& b, float tolerance = 0.5f);

}  // namespace lumora::assets::test
