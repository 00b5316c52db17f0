// Path search, node paths and the tree and text dumps on a small hand-made tree.
#include <gtest/gtest.h>

#include <functional>

#include "app/headless/NodeDump.h"
#include "app/headless/NodePath.h"
#include "engine/scene/Label.h"
#include "tests/headless/SceneFixture.h"

namespace headless {
namespace {

// The tree covers the cases a path has to tell apart: rows that share a name, unnamed labels
// reached by class, three nodes called ok that differ in depth and visibility, a child below a
// hidden parent, and a node known only by its tag.
class NodeTree : public test::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        list = add(layer, "list", {0, 0, 640, 600});
        // rows[i] keeps the label, not the row around it. The rows sit at y 0, 100 and 200, with
        // the texts row A, row B and row C.
        for (int i = 0; i < 3; ++i) {
            engine::Node* row = add(list, "row", {0, 100.0f * i, 640, 100});
            auto label = std::make_unique<engine::Label>();
            label->setString(std::string("row ") + char('A' + i));
            rows[i] = add(row, std::move(label), "", {10, 10, 0, 0});
        }
        // The hidden node has the highest z order of the three, 5 against 1 and -1, so only its
        // visibility can rule it out.
        hiddenOk = add(layer, "ok", {0, 700, 100, 100}, 5);
        hiddenOk->setVisible(false);
        frontOk = add(layer, "ok", {0, 700, 100, 100}, 1);
        backOk = add(layer, "ok", {0, 700, 100, 100}, -1);
        drawer = add(layer, "drawer", {0, 900, 100, 100});
        drawer->setVisible(false);
        add(drawer, "secret", {0, 0, 10, 10});
        tagged = add(layer, "", {0, 1000, 10, 10});
        tagged->setTag(77);
    }

    // On a failed search the test is marked as failed with the search's own message, and null is
    // returned.
    engine::Node* find(const std::string& path) {
        std::string error;
        engine::Node* node = findNode(scene, path, error);
        EXPECT_NE(node, nullptr) << path << ": " << error;
        return node;
    }
    std::string errorFor(const std::string& path) {
        std::string error;
        EXPECT_EQ(findNode(scene, path, error), nullptr) << path;
        return error;
    }

    engine::Node* list = nullptr;
    engine::Node* rows[3] = {};
    engine::Node *hiddenOk = nullptr, *frontOk = nullptr, *backOk = nullptr;
    engine::Node *drawer = nullptr, *tagged = nullptr;
};

TEST_F(NodeTree, PathsFindTheFrontMostVisibleMatch) {
    EXPECT_EQ(find("ok"), frontOk) << "the hidden one is in front, the other behind";
    EXPECT_EQ(find("list/row[1]/@Label"), rows[1]);
    EXPECT_EQ(find("row[2]/@Label"), rows[2]);
    EXPECT_EQ(find("@Label[0]"), rows[0]);
    EXPECT_EQ(find("#77"), tagged);
    // Moving this node from -1 to 9 puts it above frontOk's 1, so the same path must now give the
    // other node.
    backOk->setLocalZOrder(9);
    EXPECT_EQ(find("ok"), backOk);
}

// The last case differs from the rest: the node exists, but the message has to name the hidden
// ancestor instead of saying that nothing was found.
TEST_F(NodeTree, BadPathsNameTheStepThatFailed) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty path"},
        {"list/nothing", "no node \"nothing\" below \"list\""},
        {"row[9]", "no node \"row[9]\" in the scene"},
        {"row[x]", "bad index in path step \"row[x]\" (use name[0], name[1] ...)"},
        {"row[-1]", "bad index in path step \"row[-1]\" (use name[0], name[1] ...)"},
        {"#abc", "bad tag in path step \"#abc\" (use #2000)"},
        {"@", "empty class in path step \"@\" (use @Label)"},
        {"list//row", "empty step in path \"list//row\""},
        {"secret", "\"secret\" is hidden: \"drawer\" is not visible"},
    };
    for (const auto& [path, error] : cases) {
        EXPECT_EQ(errorFor(path), error) << path;
    }
}

TEST_F(NodeTree, EveryNodeHasAPathThatLeadsBackToItAlone) {
    // A std::function is used so that the lambda can call itself for each child. A failed ASSERT
    // leaves only the current call, not the whole test.
    std::function<void(engine::Node*)> check = [&](engine::Node* node) {
        for (engine::Node* child : childrenOf(node)) {
            const std::string path = pathOf(scene, child);
            std::vector<engine::Node*> found;
            std::string error;
            // matchPath collects its matches in a list, so comparing with a one-element vector
            // also catches a path that fits a second node.
            ASSERT_TRUE(matchPath(scene, path, found, error)) << path << ": " << error;
            EXPECT_EQ(found, std::vector<engine::Node*>{child}) << path;
            check(child);
        }
    };
    check(scene);
    EXPECT_EQ(pathOf(scene, rows[1]), "list/row[1]/@Label");
    EXPECT_EQ(pathOf(scene, frontOk), "ok[1]");
}

TEST_F(NodeTree, DumpsBoxesInWorldPointsAndFindsTexts) {
    // The list is anchored at its bottom-left corner, so scaling keeps that corner at (100, 50)
    // and halves the 640 by 600 box to 320 by 300.
    list->setPosition(100, 50);
    list->setScale(0.5f);
    const nlohmann::ordered_json tree = describeTree(*list);
    EXPECT_EQ(tree["type"], "Node");
    EXPECT_EQ(tree["name"], "list");
    EXPECT_EQ(tree["x"], 100);
    EXPECT_EQ(tree["y"], 50);
    EXPECT_EQ(tree["width"], 320);
    EXPECT_EQ(tree["height"], 300);
    ASSERT_EQ(tree["children"].size(), 3u);
    const auto& label = tree["children"][1]["children"][0];
    EXPECT_EQ(label["type"], "Label");
    EXPECT_EQ(label["text"], "row B");

    // Part of a label's text is enough to find it: "w B" occurs only in "row B".
    const nlohmann::ordered_json found = findText(*scene, "w B");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["path"], "list/row[1]/@Label");
    EXPECT_EQ(found[0]["visible"], true);
    // 100 + 0.5 * 10, 50 + 0.5 * (100 + 10)
    EXPECT_EQ(found[0]["x"], 105);
    EXPECT_EQ(found[0]["y"], 105);
    EXPECT_TRUE(findText(*scene, "row Z").empty());
}

}  // namespace
}  // namespace headless
