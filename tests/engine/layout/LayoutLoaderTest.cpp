/*
 * Writes small layout, atlas, particle and picture files, loads them through LayoutLoader and
 * checks the node trees, timelines and failure reports that come back. One large dialog layout
 * supplies most of the cases, and the expected values follow from the numbers in the texts below.
 * The fixture writes the files anew before each test, so a test may overwrite one of them. The
 * loader's functions are static and it keeps documents between calls, so a test that sets the
 * failure listener has to remove it again.
 */
#include <gtest/gtest.h>

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/layout/LayoutTestSupport.h"

namespace engine::test {
namespace {

constexpr const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>format</key><integer>1</integer>
  <key>pages</key><array><string>atlas.png</string></array>
  <key>frames</key><dict>
    <key>icon.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
      <key>w</key><integer>16</integer><key>h</key><integer>12</integer></dict>
    <key>btn.png</key><dict><key>x</key><integer>16</integer><key>y</key><integer>0</integer>
      <key>w</key><integer>16</integer><key>h</key><integer>16</integer></dict>
  </dict>
</dict></plist>
)";

// The texture is the picture the dialog already uses, so no further image is needed; maxParticles
// 40 is read back later to show that this file was applied.
constexpr const char* kParticles = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>format</key><integer>1</integer>
  <key>maxParticles</key><integer>40</integer>
  <key>life</key><real>0.5</real>
  <key>texture</key><string>dialog.png</string>
</dict></plist>
)";

// Every node type and every common property, as the game's dialogs use them.
constexpr const char* kDialog = R"({
  // comments are allowed
  "version": 1,
  "root": {
    "name": "Dialog", "size": [640, 1136],
    "children": [
      {"type": "panel", "name": "bg", "size": [640, 1136], "z": -1,
       "panel": {"backgroundColor": "#102030", "backgroundOpacity": 160, "touchEnabled": true}},
      {"type": "sprite", "name": "spriteDialog", "position": [320, 600], "anchor": [0.5, 0],
       "scale": [1.5, 0.5], "rotation": 30, "opacity": 200, "color": [255, 128, 0], "tag": 7,
       "image": {"file": "dialog.png"},
       "children": [
         {"type": "text", "name": "labelRt", "position": [100, 50], "scale": 2,
          "color": "#204060",
          "text": {"string": "こんにちは", "fontSize": 25, "hAlign": "center",
                   "maxWidth": 300}},
         {"type": "button", "name": "btnClose", "position": [180, 20], "size": [120, 60],
          "button": {"normal": {"frame": "btn.png", "atlas": "common.plist"},
                     "pressed": {"file": "dialog.png"}, "scale9": true,
                     "capInsets": [4, 4, 8, 8], "enabled": false,
                     "title": {"string": "閉じる", "fontSize": 24, "color": [255, 255, 255]}}},
         {"type": "sprite", "name": "spriteHelp01", "visible": false, "z": 3, "flipX": true,
          "image": {"frame": "icon.png", "atlas": "common.plist"}},
         {"children": [
           {"type": "sprite", "name": "deep", "image": {"frame": "icon.png"}}]}
       ]},
      {"type": "scrollview", "name": "list", "position": [0, 100], "size": [640, 400],
       "scroll": {"innerSize": [640, 1200], "bounce": true},
       "children": [{"type": "text", "name": "row0", "text": {"string": "行"}}]},
      {"type": "particle", "name": "fx", "position": [320, 900],
       "particle": {"file": "fx.plist"}}
    ]
  }
})";

// kDialog names dialog.png, common.plist and fx.plist, and common.plist in turn names atlas.png,
// so all of them are put in place for the dialog to load without logged errors.
class LayoutLoaderTest : public LayoutFixture {
  protected:
    void SetUp() override {
        LayoutFixture::SetUp();
        // 40 by 30 is also the size spriteDialog must end up with, since the layout gives it none.
        writePicture("dialog.png", 40, 30);
        writePicture("atlas.png", 32, 16);
        write("common.plist", kAtlas);
        write("fx.plist", kParticles);
        write("res/Dialog.csb", kDialog);
    }
};

TEST_F(LayoutLoaderTest, BuildsEveryNodeTypeWithItsProperties) {
    // root owns the tree; the raw pointers taken from it below are valid while it lives.
    std::unique_ptr<Node> root = LayoutLoader::createNode("res/Dialog.csb");
    ASSERT_TRUE(root);
    // The message after << is evaluated on failure alone, so front() is not reached while errors
    // is empty.
    EXPECT_TRUE(log->errors.empty()) << log->errors.front();
    EXPECT_EQ(root->getName(), "Dialog");
    EXPECT_EQ(root->getContentSize(), Size(640, 1136));

    auto* bg = root->getChildByName<ui::Layout>("bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getLocalZOrder(), -1);
    EXPECT_EQ(bg->getBackGroundColorType(), ui::BackGroundColorType::Solid);
    EXPECT_EQ(bg->getBackGroundColor(), (Color3B{0x10, 0x20, 0x30}));
    EXPECT_EQ(bg->getBackGroundColorOpacity(), 160);
    EXPECT_TRUE(bg->isTouchEnabled());
    EXPECT_EQ(root->getChildren().front(), bg);  // drawn first: z -1

    auto* dialog = root->getChildByName<Sprite>("spriteDialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getContentSize(), Size(40, 30));  // the picture's
    EXPECT_EQ(dialog->getPosition(), Vec2(320, 600));
    EXPECT_EQ(dialog->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(dialog->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(dialog->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(dialog->getRotation(), 30);
    EXPECT_EQ(dialog->getOpacity(), 200);
    EXPECT_EQ(dialog->getColor(), (Color3B{255, 128, 0}));
    EXPECT_EQ(dialog->getTag(), 7);
    EXPECT_TRUE(dialog->isCascadeOpacityEnabled());
    EXPECT_TRUE(dialog->isVisible());

    // Text: the file's scale is relative to the font size (25 of 50 points).
    auto* label = dialog->getChildByName<Label>("labelRt");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "こんにちは");
    EXPECT_FLOAT_EQ(label->getScale(), 2 * 0.5f);
    // The wrap width is given in layout units but held before scaling: 300 / 0.5 = 600, which the
    // font factor 0.5 brings back to 300.
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 300 / 0.5f);
    EXPECT_EQ(label->getColor(), (Color3B{0x20, 0x40, 0x60}));
    EXPECT_GT(label->getContentSize().width, 0);

    auto* button = dialog->getChildByName<ui::Button>("btnClose");
    ASSERT_TRUE(button);
    // The picture keeps the frame's own 16x16 while the button itself takes the 120x60 from the
    // file.
    EXPECT_EQ(button->getNormalTextureSize(), Size(16, 16));
    EXPECT_TRUE(button->hasPressedPicture());
    EXPECT_FALSE(button->hasDisabledPicture());
    EXPECT_EQ(button->getContentSize(), Size(120, 60));
    EXPECT_TRUE(button->isScale9Enabled());
    EXPECT_EQ(button->getCapInsets(), Rect(4, 4, 8, 8));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getTitleText(), "閉じる");
    // The title reports the file's 24 unchanged, where a text node's font size shows up as a
    // scale.
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 24);
    EXPECT_EQ(button->getTitleColor(), Color3B::WHITE);

    auto* help = dialog->getChildByName<Sprite>("spriteHelp01");
    ASSERT_TRUE(help);
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(help->getLocalZOrder(), 3);
    EXPECT_TRUE(help->isFlippedX());
    EXPECT_EQ(help->getContentSize(), Size(16, 12));
    // A frame of an atlas loaded earlier in the file, found from an unnamed node.
    auto* deep = dynamic_cast<Sprite*>(root->findDescendantByName("deep"));
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->getSpriteFrame(), help->getSpriteFrame());
    // The wrapper has neither type nor name, yet it still becomes a node, and the search by name
    // passes through it.
    EXPECT_EQ(deep->getParent()->getName(), "");

    // A scroll view's children go into its inner container.
    auto* list = root->getChildByName<ui::ScrollView>("list");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getContentSize(), Size(640, 400));
    // Taller than the 400 high view, which leaves 800 to scroll.
    EXPECT_EQ(list->getInnerContainerSize(), Size(640, 1200));
    EXPECT_TRUE(list->isBounceEnabled());
    EXPECT_TRUE(list->getInnerContainer()->getChildByName<Label>("row0"));

    auto* fx = root->getChildByName<ParticleSystem>("fx");
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->getConfig().maxParticles, 40);
    EXPECT_TRUE(fx->isActive());
}

TEST_F(LayoutLoaderTest, ReadsTheFileAndItsPicturesOnceAndAgainWhenItChanges) {
    // Holding first keeps the document alive, so the equality check below cannot pass by a new
    // document landing at the old address.
    std::shared_ptr<const LayoutDocument> first = LayoutLoader::loadDocument("res/Dialog.csb");
    ASSERT_TRUE(first);
    auto tree = LayoutLoader::createNode("res/Dialog.csb");
    // Read after the first tree has loaded its pictures; a second tree from the same file must
    // leave the count as it is.
    const std::uint64_t pictures = TextureCache::getInstance().getLoadCount();
    auto again = LayoutLoader::createNode("res/Dialog.csb");
    auto timeline = LayoutLoader::createTimeline("res/Dialog.csb");
    ASSERT_TRUE(again && timeline);
    EXPECT_EQ(LayoutLoader::loadDocument("res/Dialog.csb"), first);
    EXPECT_EQ(TextureCache::getInstance().getLoadCount(), pictures);
    EXPECT_EQ(timeline->getDuration(), 0);  // no timeline in the file: an empty one
    EXPECT_FALSE(timeline->play("show", false));

    // No cache is cleared here: the loader has to notice by itself that the file differs. The new
    // text changes both the tree and the timeline, so each can be seen to come from it.
    write("res/Dialog.csb", R"({"root": {"name": "Changed", "children": [{"name": "only"}]},
                                "timeline": {"duration": 10}})");
    auto changed = LayoutLoader::createNode("res/Dialog.csb");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->getName(), "Changed");
    EXPECT_EQ(changed->getChildrenCount(), 1u);
    EXPECT_EQ(LayoutLoader::createTimeline("res/Dialog.csb")->getDuration(), 10);
}

// The program learns of every file the loader cannot use, with what made it unusable;
// the form that returns the reason tells nobody and logs nothing of it.
TEST_F(LayoutLoaderTest, TheFailureListenerHearsOfEveryUnusableFile) {
    std::vector<std::pair<std::string, std::string>> heard;
    // The listener is static state and refers to the local heard, so it must be removed before
    // this test returns; setting an empty function below does that.
    LayoutLoader::setFailureListener([&heard](const std::string& file, const std::string& why) {
        heard.emplace_back(file, why);
    });
    write("res/Broken.csb", "{\"root\": ");
    EXPECT_TRUE(LayoutLoader::createNode("res/Dialog.csb"));
    EXPECT_FALSE(LayoutLoader::createNode("res/Missing.csb"));
    EXPECT_FALSE(LayoutLoader::createTimeline("res/Broken.csb"));
    std::string why;
    EXPECT_FALSE(LayoutLoader::loadDocument("res/Missing.csb", why));
    LayoutLoader::setFailureListener({});
    EXPECT_FALSE(LayoutLoader::createNode("res/Missing.csb"));

    // Four of the calls above fail, but two reach the listener: the one with why gives its reason
    // to the caller, and the last comes after the listener is gone.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, "res/Missing.csb");
    EXPECT_NE(heard[0].second.find("res/Missing.csb: layout file not found"), std::string::npos)
        << heard[0].second;
    EXPECT_EQ(heard[1].first, "res/Broken.csb");
    EXPECT_NE(heard[1].second.find("not a JSON document"), std::string::npos) << heard[1].second;
    EXPECT_NE(why.find("res/Missing.csb: layout file not found"), std::string::npos) << why;
    // Logged once for each told failure and once more after the listener went.
    std::size_t missing = 0;
    for (const std::string& line : log->errors)
        missing += line.find("res/Missing.csb") != std::string::npos;
    // Three calls failed on Missing.csb: both createNode calls log a line, and loadDocument with
    // why logs none.
    EXPECT_EQ(missing, 2u);
}

TEST_F(LayoutLoaderTest, TypeDefaultsApplyWhenTheFileLeavesFieldsOut) {
    write("plain.csb", R"({"root": {"children": [
        {"type": "sprite", "name": "s", "image": {"file": "dialog.png"}},
        {"type": "text", "name": "t", "text": {"string": "a"}},
        {"type": "panel", "name": "p"},
        {"type": "button", "name": "b", "button": {"normal": {"file": "dialog.png"}}},
        {"name": "n"}]}})");
    auto root = LayoutLoader::createNode("plain.csb");
    ASSERT_TRUE(root);
    struct Expect {
        const char* name;
        Vec2 anchor;
        bool cascadeColor;
        float scale;
    };
    // Panels and plain nodes anchor at (0, 0), the rest at the centre; colour passes to children
    // for panel and button alone. The text node gives no font size and still has scale 1, so the
    // default must match the 50 points that a scale of 1 stands for.
    const Expect table[] = {
        {"s", {0.5f, 0.5f}, false, 1}, {"t", {0.5f, 0.5f}, false, 1}, {"p", {0, 0}, true, 1},
        {"b", {0.5f, 0.5f}, true, 1},  {"n", {0, 0}, false, 1},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.name);
        Node* n = root->getChildByName(e.name);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->getAnchorPoint(), e.anchor);
        EXPECT_TRUE(n->isCascadeOpacityEnabled());
        EXPECT_EQ(n->isCascadeColorEnabled(), e.cascadeColor);
        EXPECT_FLOAT_EQ(n->getScale(), e.scale);
        EXPECT_EQ(n->getOpacity(), 255);
        EXPECT_TRUE(n->isVisible());
    }
    // Touch differs by type too: a panel ignores it until the file asks for it, a button takes it
    // from the start.
    EXPECT_FALSE(root->getChildByName<ui::Layout>("p")->isTouchEnabled());
    EXPECT_TRUE(root->getChildByName<ui::Button>("b")->isTouchEnabled());
    EXPECT_TRUE(log->errors.empty()) << log->errors.front();
}

}  // namespace
}  // namespace engine::test
