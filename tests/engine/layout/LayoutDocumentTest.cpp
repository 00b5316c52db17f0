/*
 * Writes faulty layout files, loads each one, and checks which messages are logged and what is
 * left of the tree and timeline. A fault in the document as a whole gives neither a tree nor a
 * timeline, while a fault in a single node, field, range or track is reported and the rest still
 * loads. The cases form a table run through one parameterized test, which also plays whatever was
 * loaded. A separate test plays a timeline that lost one of its ranges.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/layout/LayoutTestSupport.h"

namespace engine::test {
namespace {

// A document whose root "Dialog" has these children, and optionally a timeline.
std::string dialog(const std::string& children, const std::string& timeline = "") {
    // Both arguments are pasted in as raw JSON, so a case can hand over broken values. The
    // timeline is placed beside "root" in the outer object, which is why the last brace is added
    // at the very end.
    std::string doc = R"({"root": {"name": "Dialog", "children": [)" + children + "]}";
    if (!timeline.empty())
        doc += R"(, "timeline": )" + timeline;
    return doc + "}";
}

std::string nested(int depth) {
    std::string open, close;
    // Each node is the only child of the one before. nested(2) is n0 holding n1, and n1 has an
    // empty child list.
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "n)" + std::to_string(i) + R"(", "children": [)";
        close += "]}";
    }
    return open + close;
}

// One faulty file with its expected outcome. The check function is optional and runs only when a
// tree was made, so cases that load nothing need none.
struct BadFile {
    const char* what;
    // Missing and empty content differ: no value means no file is written, while "" writes a file
    // of zero bytes.
    std::optional<std::string> content;  // none: the file does not exist
    bool loads;                          // a tree is still made
    // Each line must appear in the log (all fragments on one line).
    std::vector<std::vector<std::string>> lines;
    std::function<void(Node& root)> check = nullptr;
};

// GoogleTest finds this function through the type's namespace and prints the case's description
// with it. Without it, a failure would show the struct as raw bytes.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.what;
}

// The fixture supplies the file, log and scene helpers, and the interface adds GetParam.
class LayoutDocumentTest : public LayoutFixture, public ::testing::WithParamInterface<BadFile> {};

TEST_P(LayoutDocumentTest, ReportsTheFileAndTheNodeAndNeverCrashes) {
    const BadFile& c = GetParam();
    if (c.content)
        write("bad.csb", *c.content);
    // The tree and the timeline are loaded by separate calls on the same file. Both must succeed
    // or fail together: a document that loads yields a timeline object even when it has no
    // "timeline" block or a faulty one.
    std::unique_ptr<Node> root = LayoutLoader::createNode("bad.csb");
    std::unique_ptr<LayoutTimeline> timeline = LayoutLoader::createTimeline("bad.csb");
    EXPECT_EQ(root != nullptr, c.loads);
    EXPECT_EQ(timeline != nullptr, c.loads);
    for (const std::vector<std::string>& line : c.lines) {
        // The file name is added to every expected line, so each message has to say which file it
        // is about as well as match its own fragments.
        std::vector<std::string> fragments{"bad.csb"};
        fragments.insert(fragments.end(), line.begin(), line.end());
        EXPECT_TRUE(loggedLineWith(fragments));
    }
    if (root && c.check)
        c.check(*root);
    // Loading without a crash is not enough, because a badly repaired tree or track might fail
    // only once it is running.
    if (root && timeline) {
        // Whatever survived still runs.
        Scene* scene = runScene();
        Node* tree = scene->addChild(std::move(root));
        // runAction takes over the timeline, so the raw pointer needed for the later call is taken
        // before the move. From then on the node tree owns the object.
        LayoutTimeline* anim = timeline.get();
        tree->runAction(std::move(timeline));
        anim->gotoFrameAndPlay(0, true);
        frames(3);
    }
}

// Entries run from faults in the whole document to faults in single nodes, then in the timeline.
// Messages locate a node by the names on its path, as in "Dialog/n". A node without a name appears
// as its type and its zero-based place among its siblings, so a sprite after one other child is
// "(sprite #1)". The huge file's name alone has 5 * 2^20 = 5242880 characters, past the limit of
// 4194304 bytes. The timeline cases mostly use a duration of 30, so frame 40 and a range ending at
// 90 fall outside.
const BadFile kBadFiles[] = {
    {"missing file", std::nullopt, false, {{"layout file not found"}}},
    {"empty file", "", false, {{"not a JSON document"}}},
    {"not JSON",
     R"({"root": {"name": "Dialog",})",
     false,
     {{"not a JSON document", "parse error"}}},
    {"document is an array", R"([{"root": {}}])", false, {{"must be a JSON object, not array"}}},
    {"root is a string",
     R"({"root": "Dialog"})",
     false,
     {{"\"root\" must be an object (a node), not string"}}},
    {"no root", R"({"timeline": {"duration": 1}})", false, {{"\"root\"", "missing"}}},
    {"future version", R"({"version": 2, "root": {}})", false, {{"\"version\" must be 1"}}},
    {"huge file",
     R"({"root": {"name": ")" + std::string(5u << 20, 'a') + R"("}})",
     false,
     {{"above the limit of 4194304"}}},

    {"unknown node type",
     dialog(R"({"type": "gizmo", "name": "w"}, {"name": "ok"})"),
     true,
     {{"node \"Dialog/w\"", "unknown node type \"gizmo\""}},
     [](Node& root) {
         ASSERT_TRUE(root.getChildByName("w"));  // a plain node in its place
         EXPECT_TRUE(root.getChildByName("ok"));
     }},
    {"wrong field types",
     dialog(R"({"name": "n", "position": "10,20", "scale": "big", "opacity": 300,
                "visible": 1, "tag": 1.5, "children": {}})"),
     true,
     {{"node \"Dialog/n\"", "\"position\" must be an array of 2 numbers, not string"},
      {"node \"Dialog/n\"", "\"scale\" must be a number or an array of 2 numbers"},
      {"node \"Dialog/n\"", "\"opacity\" must be between 0 and 255"},
      {"node \"Dialog/n\"", "\"visible\" must be true or false, not number"},
      {"node \"Dialog/n\"", "\"tag\" must be a whole number"},
      {"node \"Dialog/n\"", "\"children\" must be an array, not object"}},
     [](Node& root) {
         // Every rejected field leaves the node at its default, so none of the wrong values may
         // show up here. The node itself must survive, since its other fields could be fine.
         Node* n = root.getChildByName("n");
         ASSERT_TRUE(n);
         EXPECT_EQ(n->getPosition(), Vec2(0, 0));
         EXPECT_FLOAT_EQ(n->getScale(), 1);
         EXPECT_EQ(n->getOpacity(), 255);
         EXPECT_TRUE(n->isVisible());
     }},
    {"wrong types inside a type's block",
     dialog(R"({"type": "text", "name": "t", "text": {"fontSize": "big", "hAlign": "middle"}},
               {"type": "panel", "name": "p", "panel": 5},
               {"type": "sprite", "name": "s", "image": {"file": "a.png", "frame": "b.png"}})"),
     true,
     {{"node \"Dialog/t\" text", "\"fontSize\" must be a number, not string"},
      {"node \"Dialog/t\" text", "\"hAlign\" must be \"left\", \"center\" or \"right\""},
      {"node \"Dialog/p\"", "\"panel\" must be an object, not number"},
      {"node \"Dialog/s\"", "both \"file\" and \"frame\""}}},
    {"fields of another type and typos",
     dialog(R"({"name": "n", "postion": [1, 2], "image": {"file": "a.png"}})"),
     true,
     {{"node \"Dialog/n\"", "unknown field \"postion\""},
      {"node \"Dialog/n\"", "\"image\" only applies to a sprite node, not a node"}}},
    {"negative size",
     dialog(R"({"name": "n", "size": [-5, 10]})"),
     true,
     {{"node \"Dialog/n\"", "\"size\" must not be negative"}},
     [](Node& root) { EXPECT_EQ(root.getChildByName("n")->getContentSize(), Size(0, 0)); }},
    {"missing picture",
     dialog(R"({"type": "sprite", "name": "pic", "size": [30, 20],
                "image": {"file": "nothere.png"}},
               {"type": "button", "name": "b", "button": {"normal": {"file": "gone.png"}}},
               {"name": "ok"})"),
     true,
     {{"node \"Dialog/pic\"", "image \"nothere.png\" is not found", "left empty"},
      {"node \"Dialog/b\"", "normal picture \"gone.png\" is not found"}},
     [](Node& root) {
         // The lookup by type shows that the node is still a sprite: a missing picture costs it
         // the frame, not its place in the tree or its size.
         auto* pic = root.getChildByName<Sprite>("pic");
         ASSERT_TRUE(pic);
         EXPECT_FALSE(pic->getSpriteFrame());
         EXPECT_EQ(pic->getContentSize(), Size(30, 20));  // keeps its place in the layout
         // A button without its normal picture also stays in the tree, and the sibling after both
         // faulty nodes is loaded as usual.
         EXPECT_TRUE(root.getChildByName("b"));
         EXPECT_TRUE(root.getChildByName("ok"));
     }},
    {"missing atlas and frame",
     dialog(R"({"type": "sprite", "name": "pic",
                "image": {"frame": "ghost.png", "atlas": "none.plist"}})"),
     true,
     {{"node \"Dialog/pic\"", "atlas index \"none.plist\" is not found"},
      {"node \"Dialog/pic\"", "sprite frame \"ghost.png\" of \"none.plist\" is not found"}}},
    {"missing particle file and font",
     dialog(R"({"type": "particle", "name": "fx", "particle": {"file": "none.plist"}},
               {"type": "text", "name": "t", "text": {"string": "a", "font": "no.fnt"}})"),
     true,
     {{"node \"Dialog/fx\"", "particle file \"none.plist\" is not found"},
      {"node \"Dialog/t\"", "font \"no.fnt\" cannot be loaded"}}},
    {"nested too deep",
     dialog(nested(100)),
     true,
     {{"node \"Dialog/n0/n1/", "nested deeper than 64 levels"}}},
    {"unnamed nodes are named by type and place",
     dialog(R"({"name": "a"}, {"type": "sprite", "opacity": -1})"),
     true,
     {{"node \"Dialog/(sprite #1)\"", "\"opacity\" must be between 0 and 255"}}},

    {"range past the duration",
     dialog(R"({"name": "n"})", R"({"duration": 30, "ranges": [
                {"name": "show", "start": 0, "end": 90}, {"name": "ok", "start": 0, "end": 30}]})"),
     true,
     {{"timeline.ranges[0] \"show\"", "\"end\" 90 is outside the timeline (0 to duration 30)"}}},
    {"range backwards and twice",
     dialog(R"({"name": "n"})", R"({"duration": 30, "ranges": [
                {"name": "a", "start": 20, "end": 10}, {"name": "b", "start": 0, "end": 5},
                {"name": "b", "start": 1, "end": 2}]})"),
     true,
     {{"timeline.ranges[0] \"a\"", "ends (10) before it starts (20)"},
      {"timeline.ranges[2] \"b\"", "comes earlier"}}},
    {"track naming a missing node",
     dialog(R"({"name": "n"})", R"({"duration": 30, "tracks": [
                {"node": "ghost", "property": "opacity",
                 "keyframes": [{"frame": 0, "value": 0}]},
                {"actionTag": 99, "property": "opacity",
                 "keyframes": [{"frame": 0, "value": 0}]}]})"),
     true,
     {{"timeline.tracks[0] (opacity)", "no node named \"ghost\""},
      {"timeline.tracks[1] (opacity)", "no node with actionTag 99"}}},
    {"bad tracks, keyframes and events",
     dialog(R"({"name": "n"})", R"({"duration": 30, "tracks": [
                {"node": "n", "property": "size", "keyframes": []},
                {"node": "n", "property": "position", "keyframes": [
                  {"frame": 0, "value": 5}, {"frame": 40, "value": [1, 1]},
                  {"frame": 3, "value": [1, 1], "easing": "bounce"},
                  {"frame": 3, "value": [2, 2]}]}],
               "events": [{"frame": 1}, {"frame": 2, "name": "e", "node": "nobody"}]})"),
     true,
     {{"timeline.tracks[0]", "unknown property \"size\""},
      {"timeline.tracks[1] (position) of node \"Dialog/n\" keyframes[0]",
       "\"value\" must be an array of 2 numbers, not number"},
      {"keyframes[1]", "\"frame\" 40 is outside the timeline"},
      {"keyframes[2]", "\"easing\" must be linear, in, out, inOut or constant"},
      {"timeline.tracks[1] (position)", "two keyframes at frame 3"},
      {"timeline.events[0]", "\"name\" is missing"},
      {"timeline.events[1] \"e\"", "no node named \"nobody\""}}},
    {"timeline without a duration",
     dialog(R"({"name": "n"})", R"({"ranges": []})"),
     true,
     {{"timeline", "\"duration\" (in frames) is missing"}}},
};

// Makes one test per table entry. The function at the end turns each description into the test's
// name, which makes a failing case easy to find and to run alone.
INSTANTIATE_TEST_SUITE_P(BadFiles, LayoutDocumentTest, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& param) {
                             // Test names may hold only letters, digits and underscores, so
                             // anything else becomes "_": "not JSON" turns into "not_JSON". Names
                             // must also be unique, so two descriptions may not differ in
                             // punctuation or spaces alone.
                             std::string name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold for bytes above 0x7F.
                             for (const char* p = param.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// What survives a bad timeline still plays.
using LayoutBadTimelineTest = LayoutFixture;

TEST_F(LayoutBadTimelineTest, ARangeLeftOutCannotBePlayedTheOthersCan) {
    // Both ranges start at 0 and differ only in their end. 90 exceeds the duration of 30 and is
    // rejected, while 30 equals it and is accepted, so the last frame belongs to the timeline.
    write("bad.csb", dialog(R"({"name": "n"})", R"({"duration": 30, "ranges": [
        {"name": "show", "start": 0, "end": 90}, {"name": "ok", "start": 0, "end": 30}],
        "tracks": [{"node": "n", "property": "opacity", "keyframes": [
          {"frame": 0, "value": 0}, {"frame": 30, "value": 255}]}]})"));
    std::unique_ptr<LayoutTimeline> timeline = LayoutLoader::createTimeline("bad.csb");
    // The timeline is used directly from here on, so the test stops if a single bad range caused
    // all of it to be refused.
    ASSERT_TRUE(timeline);
    EXPECT_FALSE(timeline->hasRange("show"));
    EXPECT_TRUE(timeline->hasRange("ok"));
    // The scene takes ownership of the loaded tree, and addChild hands back a plain pointer for
    // the later lookups.
    Node* root = runScene()->addChild(LayoutLoader::createNode("bad.csb"));
    LayoutTimeline* anim = timeline.get();
    root->runAction(std::move(timeline));
    // Asking for the dropped range returns false and must not prevent the next call from starting
    // the good one.
    EXPECT_FALSE(anim->play("show", false));
    EXPECT_TRUE(anim->play("ok", false));
    // The track's keys lie at frames 0 and 30, so thirty frames bring the node to the value of the
    // last key, 255.
    frames(30);
    EXPECT_EQ(root->getChildByName("n")->getOpacity(), 255);
}

}  // namespace
}  // namespace engine::test
