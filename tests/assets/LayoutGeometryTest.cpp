// Where the game's code and the layouts meet: positions the code reads or writes
// (the reply panel's open mark, the video button's drop, the tutorial arrow's spot) and
// the room it takes in a layout for what it adds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "tests/assets/AssetFixture.h"
#include "tests/assets/AssetManifest.h"

namespace lumora::assets::test {
namespace {

using namespace engine;

class LayoutGeometryTest : public AssetFixture {
  protected:
    // The tree of file with its timeline running on it, or nullptr after a failure.
    std::unique_ptr<Node> load(const std::string& file, LayoutTimeline** timeline = nullptr) {
        if (builtFile(file, "lumora_layout_assets").empty())
            return nullptr;
        std::unique_ptr<Node> root = LayoutLoader::createNode(file);
        if (!root) {
            ADD_FAILURE() << file << " gives no node tree";
            return nullptr;
        }
        if (timeline) {
            std::unique_ptr<LayoutTimeline> made = LayoutLoader::createTimeline(file);
            *timeline = made.get();
            root->runAction(std::move(made));
        }
        return root;
    }
};

// The code tells an open reply panel from a closed one by its y (above 100 is open),
// and points the tutorial arrow, turned to point down, at (550, 40) on the bar.
TEST_F(LayoutGeometryTest, ReplyPanelOpensAboveTheMarkAndClosesBelowIt) {
    LayoutTimeline* timeline = nullptr;
    std::unique_ptr<Node> bar = load("res/Reply.csb", &timeline);
    ASSERT_TRUE(bar);
    Node* panel = nodeAt(bar.get(), "spriteChoice");
    Node* open = nodeAt(bar.get(), "spriteChoice/btnOpen");
    ASSERT_TRUE(panel && open);
    const Rect window(0, 0, 640, 1136);

    EXPECT_LE(panel->getPositionY(), 100) << "the bar is laid out open";
    const Rect closedButton = rectIn(open, bar.get());
    EXPECT_TRUE(inside(closedButton, Rect(0, 0, 640, bar->getContentSize().height)))
        << "closed, the open button " << describe(closedButton) << " is not on the bar";
    EXPECT_TRUE(closedButton.containsPoint(Vec2(550, 40)))
        << "the tutorial arrow's spot (550, 40) misses the open button " << describe(closedButton);

    ASSERT_TRUE(playThrough(timeline, "show"));
    EXPECT_GT(panel->getPositionY(), 100) << "\"show\" leaves the panel closed";
    EXPECT_TRUE(inside(rectIn(open, bar.get()), window)) << "open, the button leaves the window";
    std::vector<Rect> choices;
    for (const char* name : {"btnChoice00", "btnChoice01", "btnChoice02"}) {
        Node* choice = nodeAt(bar.get(), std::string("spriteChoice/spriteBg/") + name);
        ASSERT_TRUE(choice) << name;
        const Rect r = rectIn(choice, bar.get());
        EXPECT_TRUE(inside(r, window)) << name << " " << describe(r) << " is off the window";
        EXPECT_FALSE(overlaps(r, rectIn(open, bar.get()))) << name << " under the open button";
        for (const Rect& other : choices)
            EXPECT_FALSE(overlaps(r, other)) << name << " overlaps another choice";
        choices.push_back(r);
    }

    ASSERT_TRUE(playThrough(timeline, "hide"));
    EXPECT_LE(panel->getPositionY(), 100) << "\"hide\" leaves the panel open";
}

// The video button waits behind the header's bar; "movie" drops it 100 points to hang
// below the header, and the code takes an offer back by lifting it 100 points.
TEST_F(LayoutGeometryTest, VideoButtonDropsAHundredPointsOutOfTheHeader) {
    LayoutTimeline* timeline = nullptr;
    std::unique_ptr<Node> header = load("res/Header.csb", &timeline);
    ASSERT_TRUE(header);
    auto* movie = dynamic_cast<ui::Button*>(nodeAt(header.get(), "btnMovie"));
    Node* bar = nodeAt(header.get(), "spriteHead");
    ASSERT_TRUE(movie && bar);

    const float rest = movie->getPositionY();
    EXPECT_GE(rest, 50) << "the code would take the button at rest for an offer";
    EXPECT_FALSE(movie->isEnabled()) << "the hidden video button takes taps";
    EXPECT_LT(movie->getLocalZOrder(), bar->getLocalZOrder()) << "the button is drawn over the bar";
    const Rect headerBox(0, 0, 640, header->getContentSize().height);
    EXPECT_TRUE(inside(rectIn(movie, header.get()), headerBox))
        << "at rest the button " << describe(rectIn(movie, header.get()))
        << " shows outside the header";

    ASSERT_TRUE(playThrough(timeline, "movie"));
    EXPECT_LT(movie->getPositionY(), 50) << "after \"movie\" the code does not see an offer";
    EXPECT_NEAR(rest - movie->getPositionY(), 100, 0.01f)
        << "lifting the offer by 100 does not bring it back to rest";
    EXPECT_LE(rectIn(movie, header.get()).getMaxY(), 0.5f)
        << "the offer " << describe(rectIn(movie, header.get())) << " still hides in the header";
}

// The tutorial arrow's node is the spot it points at: it stands below the spot at
// rotation 0 (the game turns it 180 degrees to point down at the reply button).
TEST_F(LayoutGeometryTest, TutorialArrowStandsBelowItsSpot) {
    LayoutTimeline* timeline = nullptr;
    std::unique_ptr<Node> arrow = load("res/ArrowTutorial.csb", &timeline);
    ASSERT_TRUE(arrow);
    Node* picture = nodeAt(arrow.get(), "arrow/spriteArrow");
    ASSERT_TRUE(picture);
    ASSERT_TRUE(playFrames(timeline, "show", [&](int frame) {
        const Rect r = rectIn(picture, arrow.get());
        EXPECT_LT(r.getMaxY(), 0) << "frame " << frame << ": the arrow " << describe(r)
                                  << " covers its spot";
        EXPECT_GT(r.getMaxY(), -40)
            << "frame " << frame << ": the arrow " << describe(r) << " stands far from its spot";
        EXPECT_NEAR((r.getMinX() + r.getMaxX()) / 2, 0, 1)
            << "frame " << frame << ": the arrow is off its spot";
    }));
}

// The help dialog centres the arrow pair on its panel: the arrows stay on the panel and
// clear of every page, through their whole nudge.
TEST_F(LayoutGeometryTest, HelpArrowsStayBesideEveryPage) {
    std::unique_ptr<Node> help = load("res/DialogHelp.csb");
    LayoutTimeline* timeline = nullptr;
    std::unique_ptr<Node> arrows = load("res/ArrowHelp.csb", &timeline);
    ASSERT_TRUE(help && arrows);
    Node* panel = nodeAt(help.get(), "bg/spriteDialog");
    ASSERT_TRUE(panel);
    Node* pair = arrows.get();
    panel->addChild(std::move(arrows));
    pair->setAnchorPoint({0.5f, 0.5f});
    pair->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
    const Rect panelBox(Vec2(0, 0), panel->getContentSize());

    ASSERT_TRUE(playFrames(timeline, "show", [&](int frame) {
        for (const char* name : {"spriteLeft/btnLeft", "spriteRight/btnRight"}) {
            Node* button = nodeAt(pair, name);
            ASSERT_TRUE(button) << name;
            const Rect r = rectIn(button, panel);
            EXPECT_TRUE(inside(r, panelBox))
                << "frame " << frame << ": " << name << " " << describe(r) << " leaves the panel";
            for (const NamedNode& n : allNodes(panel)) {
                if (n.path.rfind("spriteHelp", 0) != 0)
                    continue;
                EXPECT_FALSE(overlaps(r, rectIn(n.node, panel)))
                    << "frame " << frame << ": " << name << " " << describe(r) << " covers "
                    << n.path << " " << describe(rectIn(n.node, panel));
            }
        }
    }));
}

// Texts that must stay on the plate laid behind them.
struct OnPlate {
    const char* file;
    const char* text;
    const char* plate;
};

class TextOnPlateTest : public LayoutGeometryTest, public ::testing::WithParamInterface<OnPlate> {};

TEST_P(TextOnPlateTest, StaysOnItsPlate) {
    const OnPlate& c = GetParam();
    std::unique_ptr<Node> root = load(c.file);
    ASSERT_TRUE(root);
    Node* text = nodeAt(root.get(), c.text);
    Node* plate = nodeAt(root.get(), c.plate);
    ASSERT_TRUE(text && plate) << c.text << " / " << c.plate;
    const Rect t = rectIn(text, root.get()), p = rectIn(plate, root.get());
    // The plates' pictures have rounded corners and a thin margin.
    const Rect inner(p.origin.x + 12, p.origin.y + 8, p.size.width - 24, p.size.height - 16);
    EXPECT_TRUE(inside(t, inner)) << c.file << ": \"" << c.text << "\" " << describe(t)
                                  << " runs off its plate " << describe(inner);
}

INSTANTIATE_TEST_SUITE_P(
    Plates, TextOnPlateTest,
    ::testing::Values(OnPlate{"res/OpScene.csb", "spriteText00/labelText00", "spriteText00"},
                      OnPlate{"res/OpScene.csb", "spriteText01/labelText01", "spriteText01"},
                      OnPlate{"res/OpScene.csb", "spriteText02/labelText02", "spriteText02"},
                      OnPlate{"res/OpScene.csb", "spriteText03/labelText03", "spriteText03"},
                      OnPlate{"res/OpScene.csb", "spriteText04/labelText04", "spriteText04"},
                      OnPlate{"res/OpScene.csb", "spriteText05/labelText05", "spriteText05"},
                      OnPlate{"res/TrueEndingScene.csb", "oda_clear_text_00", "spritePlate"},
                      OnPlate{"res/TrueEndingScene.csb", "oda_clear_text_01", "spritePlate"},
                      OnPlate{"res/TrueEndingScene.csb", "oda_clear_text_02", "spritePlate"},
                      OnPlate{"res/TrueEndingScene.csb", "oda_clear_text_03", "spritePlate"}));

// The room the code takes for what it adds lies on its panel and under nothing of the
// layout's own.
class CodeAreaTest : public LayoutGeometryTest, public ::testing::WithParamInterface<CodeArea> {};

TEST_P(CodeAreaTest, IsLeftFree) {
    const CodeArea& c = GetParam();
    std::unique_ptr<Node> root = load(c.file);
    ASSERT_TRUE(root);
    Node* container = c.container.empty() ? root.get() : nodeAt(root.get(), c.container);
    ASSERT_TRUE(container) << c.file << ": no \"" << c.container << "\"";
    const Rect area = c.area(container->getContentSize());

    Rect bounds(Vec2(0, 0), container->getContentSize());
    if (!c.within.empty()) {
        Node* within = nodeAt(root.get(), c.within);
        ASSERT_TRUE(within) << c.within;
        bounds = rectIn(within, container);
    }
    EXPECT_TRUE(inside(area, bounds)) << c.file << ": " << c.what << " " << describe(area)
                                      << " does not fit in " << describe(bounds);

    const std::string prefix = c.container.empty() ? "" : c.container + "/";
    for (const NamedNode& n : allNodes(container)) {
        const bool drawn = dynamic_cast<Sprite*>(n.node) || dynamic_cast<Label*>(n.node) ||
                           dynamic_cast<ui::Button*>(n.node);
        const std::string path = prefix + n.path;
        bool allowed = false;
        for (const std::string& may : c.mayOverlap)
            allowed = allowed || path == may || path.rfind(may + "/", 0) == 0;
        if (!drawn || allowed)
            continue;
        const Rect r = rectIn(n.node, container);
        EXPECT_FALSE(overlaps(area, r))
            << c.file << ": \"" << path << "\" " << describe(r) << " lies in the room for "
            << c.what << " " << describe(area);
    }
}

std::string areaName(const ::testing::TestParamInfo<CodeArea>& info) {
    std::string name = info.param.file.substr(4);
    name = name.substr(0, name.find('.')) + "_" + std::to_string(info.index);
    return name;
}

INSTANTIATE_TEST_SUITE_P(Areas, CodeAreaTest, ::testing::ValuesIn(codeAreas()), areaName);

}  // namespace
}  // namespace lumora::assets::test
