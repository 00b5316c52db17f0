// Every layout file the game loads, against what the game looks up in it: the built
// file reads without complaint, holds the nodes and animation ranges the game uses,
// and shows only pictures the art provides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "engine/base/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/DataFiles.h"
#include "tests/assets/ArtList.h"
#include "tests/assets/AssetFixture.h"
#include "tests/assets/AssetManifest.h"

namespace lumora::assets::test {
namespace {

using namespace engine;

// Each line is put on a row of its own, starting with the line break, so the result can be
// streamed straight after a message ending in a colon. An empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += "\n  " + l;
    return out;
}

// "res/dialog.plist" -> "dialog", the atlas column of the art list.
std::string atlasStem(const std::string& atlas) {
    // Prefix and suffix are cut separately, and a part that is absent is left alone.
    // "res/dialog.plist" loses four characters to become "dialog.plist", then six more to become
    // "dialog". The size test keeps a bare ".plist" from shrinking to nothing.
    std::string stem = atlas;
    if (stem.rfind("res/", 0) == 0)
        stem = stem.substr(4);
    if (stem.size() > 6 && stem.ends_with(".plist"))
        stem.resize(stem.size() - 6);
    return stem;
}

// Runs each of its tests once per manifest entry, which the tests read through expected(). The
// dialog tests derive from it to reuse document() and tree().
class LayoutFileTest : public AssetFixture,
                       public ::testing::WithParamInterface<LayoutExpectation> {
  protected:
    const LayoutExpectation& expected() const { return GetParam(); }

    // The file's document, or nullptr after a failure saying why.
    std::shared_ptr<const LayoutDocument> document() {
        // No failure is added on this path, so the reason has to come from builtFile itself.
        if (builtFile(expected().file, "lumora_layout_assets").empty())
            return nullptr;
        // The log is taken here only when reading failed. On success it is left in place, so that
        // the caller can check what the reading logged.
        auto doc = LayoutLoader::loadDocument(expected().file);
        if (!doc)
            ADD_FAILURE() << expected().file << " cannot be read:" << joined(takeLog());
        return doc;
    }

    // The node tree with its timeline running on it (stopped on the first frame), or
    // nullptr after a failure. What building it logs is left to the tests that care.
    std::unique_ptr<Node> tree(LayoutTimeline** timeline = nullptr) {
        // Called for its failure reports alone; the document is dropped, and the loader is then
        // asked for the node tree by file name.
        if (!document())
            return nullptr;
        std::unique_ptr<Node> root = LayoutLoader::createNode(expected().file);
        if (!root) {
            ADD_FAILURE() << expected().file << " gives no node tree";
            return nullptr;
        }
        // The raw pointer is taken before ownership moves to the root's action, so it is usable
        // only while the returned tree lives. On a failure it is never written, which is why
        // callers start it at nullptr and assert both it and the root.
        if (timeline) {
            std::unique_ptr<LayoutTimeline> made = LayoutLoader::createTimeline(expected().file);
            *timeline = made.get();
            root->runAction(std::move(made));
        }
        return root;
    }
};

// Google Test accepts only letters, digits and underscores in these names and needs them to be
// unique, so the folder and the extension are cut: "res/dialog.x" would give "dialog". Without a
// slash, find returns npos, and npos + 1 wraps to 0, which keeps the whole name. Two files with
// the same stem in different folders would clash.
std::string paramName(const ::testing::TestParamInfo<LayoutExpectation>& info) {
    std::string name = info.param.file;
    name = name.substr(name.find('/') + 1);
    return name.substr(0, name.find('.'));
}

TEST_P(LayoutFileTest, IsBuiltAndReadsWithoutComplaint) {
    auto doc = document();
    ASSERT_TRUE(doc);
    // Must come after document(), since the lines wanted are the ones its reading logged.
    const std::vector<std::string> complaints = takeLog();
    EXPECT_TRUE(complaints.empty()) << expected().file << " was read with:" << joined(complaints);
    EXPECT_FALSE(doc->root.name.empty()) << expected().file << ": the root has no name";
}

TEST_P(LayoutFileTest, HoldsEveryNodeTheGameLooksUp) {
    std::unique_ptr<Node> root = tree();
    ASSERT_TRUE(root);
    for (const NodeExpectation& want : expected().nodes) {
        // The short messages below, such as "is not a button", rely on this trace to say which
        // file and node they are about.
        SCOPED_TRACE(expected().file + ": \"" + want.path + "\"");
        Node* node = nodeAt(root.get(), want.path);
        if (!node) {
            // Listing every path the file does have makes a renamed or moved node easy to spot.
            // The loop then goes on, so one run reports all the missing nodes.
            std::vector<std::string> paths;
            for (const NamedNode& n : allNodes(root.get()))
                paths.push_back(n.path);
            ADD_FAILURE() << "no node at \"" << want.path << "\"; the file has:" << joined(paths);
            continue;
        }
        // The casts accept derived classes too. NodeKind::Any asks only that the node exists.
        switch (want.kind) {
            case NodeKind::Button:
                EXPECT_TRUE(dynamic_cast<ui::Button*>(node)) << "is not a button";
                break;
            case NodeKind::Text:
                EXPECT_TRUE(dynamic_cast<Label*>(node)) << "is not a text";
                break;
            case NodeKind::Sprite:
                EXPECT_TRUE(dynamic_cast<Sprite*>(node)) << "is not a sprite";
                break;
            case NodeKind::Any:
                break;
        }
        // Visibility and opacity are compared only where the manifest gives them. The condition
        // asks whether a value was given, not what it is, so an expected visibility of false is
        // still checked.
        if (want.visible) {
            EXPECT_EQ(node->isVisible(), *want.visible) << "has the wrong visibility";
        }
        if (want.opacity) {
            EXPECT_EQ(node->getOpacity(), *want.opacity) << "has the wrong opacity";
        }
    }
}

TEST_P(LayoutFileTest, NamesEachNodeOnce) {
    std::unique_ptr<Node> root = tree();
    ASSERT_TRUE(root);
    // Paths are gathered by bare name across the whole tree: "a/title" and "b/title" both land
    // under "title", giving two paths and a failure that lists them. Nodes without a name are left
    // out, as they may be many and share the empty name.
    std::map<std::string, std::vector<std::string>> byName;
    for (const NamedNode& n : allNodes(root.get())) {
        if (!n.node->getName().empty())
            byName[n.node->getName()].push_back(n.path);
    }
    for (const auto& [name, paths] : byName) {
        EXPECT_EQ(paths.size(), 1u)
            << expected().file << ": \"" << name
            << "\" names several nodes (the game finds the first):" << joined(paths);
    }
}

TEST_P(LayoutFileTest, AnimatesEveryRangeTheGamePlays) {
    auto doc = document();
    ASSERT_TRUE(doc);
    const LayoutTimelineDesc& timeline = doc->timeline;
    for (const RangeExpectation& want : expected().ranges) {
        SCOPED_TRACE(expected().file + ": range \"" + want.name + "\"");
        const LayoutRange* range = timeline.findRange(want.name);
        if (!range) {
            // The ranges the file does have go into the message, and the remaining expectations
            // are still checked.
            std::vector<std::string> names;
            for (const LayoutRange& r : timeline.ranges)
                names.push_back(r.name);
            ADD_FAILURE() << "no such range; the file has:" << joined(names);
            continue;
        }
        EXPECT_GT(range->end, range->start) << "the range is empty";
        // A track takes part when the span from its first key to its last touches the range, ends
        // included. For a range of 10 to 20, keys at 0 and 10 count, keys at 21 and 30 do not, and
        // keys at 0 and 40 count with none inside. This needs every track to have at least one key
        // and its keys to be in frame order.
        const auto takesPart = [&](const LayoutTrack& t) {
            return t.keys.front().frame <= range->end && t.keys.back().frame >= range->start;
        };
        EXPECT_TRUE(std::any_of(timeline.tracks.begin(), timeline.tracks.end(), takesPart))
            << "no track moves anything in the range";
        // Events are asked for only where the manifest says the game acts on them. An event on the
        // first or the last frame of the range counts.
        if (want.events) {
            const auto inRange = [&](const LayoutFrameEvent& e) {
                return e.frame >= range->start && e.frame <= range->end;
            };
            EXPECT_TRUE(std::any_of(timeline.events.begin(), timeline.events.end(), inRange))
                << "the game acts on this range's frame events, and it has none";
        }
    }
}

// What a tracked property shows, for comparing two frames.
std::vector<float> snapshot(Node* node, LayoutProperty property) {
    // Everything becomes floats, so that one loop can compare any property: two values for
    // position and scale, three for colour, one for the rest. Visibility becomes 1 or 0, so a flip
    // is far beyond the tolerance used by the caller.
    switch (property) {
        case LayoutProperty::Position:
            return {node->getPositionX(), node->getPositionY()};
        case LayoutProperty::Scale:
            return {node->getScaleX(), node->getScaleY()};
        case LayoutProperty::Rotation:
            return {node->getRotation()};
        case LayoutProperty::Opacity:
            return {static_cast<float>(node->getOpacity())};
        case LayoutProperty::Visible:
            return {node->isVisible() ? 1.0f : 0.0f};
        case LayoutProperty::Color:
            return {static_cast<float>(node->getColor().r), static_cast<float>(node->getColor().g),
                    static_cast<float>(node->getColor().b)};
    }
    // Reached only by a value outside the cases above; the empty result leaves the caller nothing
    // to compare. A new property needs a case of its own to be checked for jumps.
    return {};
}

TEST_P(LayoutFileTest, LoopsEndWhereTheyStart) {
    auto doc = document();
    ASSERT_TRUE(doc);
    // Two views of one file are used together: the document tells which ranges and tracks there
    // are, and the live tree shows what the timeline does to the nodes.
    LayoutTimeline* timeline = nullptr;
    std::unique_ptr<Node> root = tree(&timeline);
    ASSERT_TRUE(root && timeline);
    for (const RangeExpectation& want : expected().ranges) {
        const LayoutRange* range = doc->timeline.findRange(want.name);
        // A range the file lacks is passed over here, because AnimatesEveryRangeTheGamePlays
        // already reports it.
        if (!want.loops || !range)
            continue;
        for (const LayoutTrack& track : doc->timeline.tracks) {
            // The opposite of the overlap test used for ranges above: tracks that end before the
            // range or begin after it are skipped.
            if (track.keys.front().frame > range->end || track.keys.back().frame < range->start)
                continue;
            // The track's path is resolved in the built tree, so a track that points at no node
            // ends the test instead of being compared.
            Node* node = LayoutLoader::findByPath(root.get(), track.path);
            ASSERT_TRUE(node) << track.nodeLabel;
            std::vector<float> first, last;
            // The range is played once for each track, with the callback reading the node at each
            // frame it is given. The first snapshot is kept from the range's start frame and not
            // overwritten if that frame is seen again. The last one is replaced on every call, so
            // it ends up holding the final frame.
            ASSERT_TRUE(playFrames(timeline, want.name, [&](int frame) {
                if (frame == range->start && first.empty())
                    first = snapshot(node, track.property);
                last = snapshot(node, track.property);
            }));
            // The tolerance absorbs rounding in interpolated floats, yet is small enough that
            // opacity or a colour channel being off by a single step still fails.
            for (std::size_t i = 0; i < first.size(); ++i) {
                EXPECT_NEAR(first[i], last[i], 0.01f)
                    << expected().file << ": the looping range \"" << want.name
                    << "\" jumps: " << layoutPropertyName(track.property) << " of "
                    << track.nodeLabel;
            }
        }
    }
}

TEST_P(LayoutFileTest, TextsFitTheirBoxes) {
    std::unique_ptr<Node> root = tree();
    ASSERT_TRUE(root);
    for (const NamedNode& n : allNodes(root.get())) {
        // Only labels carry a text layout, so other nodes are passed over.
        auto* label = dynamic_cast<Label*>(n.node);
        if (!label)
            continue;
        EXPECT_TRUE(label->getFont())
            << expected().file << ": \"" << n.path << "\" has no font (is res/font.fnt built?)";
        const TextLayout& layout = label->getLayout();
        // The height needed is lines times line height, with one unit of slack for rounding. Three
        // lines of 20 need 60: a box 59 high passes, one 58 high fails.
        const float linesHeight = static_cast<float>(layout.lineCount()) * layout.lineHeight;
        EXPECT_LE(linesHeight, layout.contentSize.height + 1.0f)
            << expected().file << ": the text of \"" << n.path << "\" (" << layout.lineCount()
            << " lines) overflows its box";
    }
}

TEST_P(LayoutFileTest, ShowsOnlyPicturesOfTheArtList) {
    auto doc = document();
    ASSERT_TRUE(doc);
    const auto& art = artList();
    const auto& preloaded = preloadedAtlases();
    for (const UsedPicture& p : picturesOf(*doc)) {
        SCOPED_TRACE(expected().file + ": node \"" + p.node + "\", " + p.role);
        // Both branches below either set this or leave the iteration, so it is never null when the
        // sizes are compared.
        const ArtEntry* entry = nullptr;
        if (!p.image.frame.empty()) {
            // Stops the whole test, not just this picture, since the checks that follow need an
            // atlas name.
            ASSERT_FALSE(p.image.atlas.empty())
                << "frame " << p.image.frame << " names no atlas, so it shows only when some "
                << "screen happens to have loaded it";
            // A missing preload does not end the iteration, so the same picture can also be
            // reported for a wrong atlas or a wrong size.
            EXPECT_NE(std::find(preloaded.begin(), preloaded.end(), p.image.atlas), preloaded.end())
                << p.image.atlas << " is not one of the atlases every screen preloads";
            auto it = art.find(p.image.frame);
            if (it == art.end()) {
                ADD_FAILURE() << "frame " << p.image.frame << " (" << p.image.atlas
                              << ") is not in assets/art/frames.txt; ask for it in "
                              << "assets/layouts/needed-frames.txt";
                continue;
            }
            entry = &it->second;
            // The art list stores the bare atlas name, hence the shortening: "res/dialog.plist" is
            // compared as "dialog".
            EXPECT_EQ(entry->atlas, atlasStem(p.image.atlas))
                << "frame " << p.image.frame << " is drawn into res/" << entry->atlas
                << ".plist (frames.txt line " << entry->line << "), not " << p.image.atlas;
        } else {
            // Pictures that are not atlas frames are listed by file name without "res/" and have
            // "file" in the atlas column. A name found there with a real atlas is a frame, so
            // using it as a file fails as well.
            std::string name = p.image.file;
            if (name.rfind("res/", 0) == 0)
                name = name.substr(4);
            auto it = art.find(name);
            if (it == art.end() || it->second.atlas != "file") {
                ADD_FAILURE() << "picture " << p.image.file
                              << " is not a picture file of assets/art/frames.txt";
                continue;
            }
            entry = &it->second;
        }
        // The layout was laid out for pictures of this size; a picture drawn at another
        // size moves or stretches what is around it.
        const LayoutNodeDesc& desc = *p.desc;
        // A scale9 button is meant to stretch its picture, so its size says nothing about the
        // picture's.
        const bool stretched = desc.type == LayoutNodeType::Button && desc.button.scale9;
        // Nodes without a size of their own are not checked, nor are the pressed and disabled
        // pictures. Wrapping the literals in std::string makes this a comparison of text even if
        // the role is a plain character pointer.
        if (desc.size && !stretched && p.role != std::string("pressed picture") &&
            p.role != std::string("disabled picture")) {
            // Compared exactly: picture sizes are small whole numbers, which a float holds without
            // rounding.
            EXPECT_EQ(desc.size->width, static_cast<float>(entry->width))
                << "laid out " << desc.size->width << " wide; the picture is " << entry->width;
            EXPECT_EQ(desc.size->height, static_cast<float>(entry->height))
                << "laid out " << desc.size->height << " high; the picture is " << entry->height;
        }
    }
}

TEST_P(LayoutFileTest, FindsEveryPictureInTheBuiltArt) {
    auto doc = document();
    ASSERT_TRUE(doc);
    // Which atlas indexes are built, and what they hold.
    std::map<std::string, std::set<std::string>> indexes;
    std::vector<std::string> missing;
    for (const UsedPicture& p : picturesOf(*doc)) {
        if (!p.image.frame.empty()) {
            // try_emplace reports a fresh entry only the first time an atlas is seen, so each
            // index is read once however many pictures use it.
            auto [it, fresh] = indexes.try_emplace(p.image.atlas);
            if (fresh) {
                ValueMap index;
                std::string error;
                if (FileUtils::getInstance().readValueMap(p.image.atlas, index, error)) {
                    auto frames = index.find("frames");
                    // An index that reads but has no "frames" map leaves the set empty, and every
                    // frame wanted from it is then reported as missing.
                    if (frames != index.end() && frames->second.getType() == Value::Type::Map) {
                        for (const auto& [name, value] : frames->second.asValueMap())
                            it->second.insert(name);
                    }
                } else {
                    missing.push_back(p.image.atlas +
                                      " is not built (the art target lumora_art_assets): " + error);
                    it->second.insert("");  // marks the index as missing
                }
            }
            // With the empty-name marker present, the frames of that atlas are not reported one by
            // one; the single line saying it is not built is enough.
            if (it->second.count("") == 0 && it->second.count(p.image.frame) == 0)
                missing.push_back("frame " + p.image.frame + " is not in the built " +
                                  p.image.atlas + " (used by \"" + p.node + "\")");
        } else if (!FileUtils::getInstance().isFileExist(p.image.file)) {
            missing.push_back("picture " + p.image.file + " is not built (used by \"" + p.node +
                              "\")");
        }
    }
    // One node can use the same picture in several roles and so add the same line twice.
    // std::unique removes only neighbouring duplicates, so the sort has to come first.
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    EXPECT_TRUE(missing.empty()) << expected().file
                                 << " shows pictures the built art lacks:" << joined(missing);

    // Built as the game builds it: every picture found, nothing reported.
    takeLog();
    // Built directly and not through tree(), which would read the document again first. With the
    // log emptied just before, what is left in it comes from building and playing.
    std::unique_ptr<Node> root = LayoutLoader::createNode(expected().file);
    ASSERT_TRUE(root);
    std::unique_ptr<LayoutTimeline> timeline = LayoutLoader::createTimeline(expected().file);
    ASSERT_TRUE(timeline);
    // Kept because runAction takes the timeline over and leaves the unique_ptr empty.
    LayoutTimeline* anim = timeline.get();
    root->runAction(std::move(timeline));
    for (const RangeExpectation& r : expected().ranges)
        anim->play(r.name, false);
    const std::vector<std::string> complaints = takeLog(false);
    EXPECT_TRUE(complaints.empty())
        << expected().file << " logged while built and played:" << joined(complaints);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutFileTest, ::testing::ValuesIn(layoutManifest()), paramName);

// The launch check goes through the game's own list of layouts: it must be the list of
// what the game loads, as written down here.
TEST(LayoutListTest, TheGamesListIsTheManifest) {
    // Only the second set is filled here; the manifest's is filled by the loop. As begin and end
    // come from two separate calls, layouts() has to return the same container each time.
    std::set<std::string> manifest, game(dataFiles::layouts().begin(), dataFiles::layouts().end());
    for (const LayoutExpectation& e : layoutManifest())
        manifest.insert(e.file);
    EXPECT_EQ(game, manifest);
    // The set has already dropped repeats, so a name listed twice shows as a smaller set: three
    // entries with one repeated give a set of two.
    EXPECT_EQ(game.size(), dataFiles::layouts().size()) << "a layout is listed twice";
}

// The pages decoded ahead are named by frames: each must be a frame of an atlas every
// screen preloads, and no two may name the same atlas's shared page twice, or a rename in
// the art would quietly leave a page to be decoded when first drawn.
TEST(LayoutListTest, TheFramesNamingPagesToDecodeAheadAreInThePreloadedAtlases) {
    const auto& art = artList();
    const auto& preloaded = preloadedAtlases();
    std::set<std::string> atlases;
    for (const std::string& name : dataFiles::decodedAheadFrames()) {
        auto it = art.find(name);
        ASSERT_NE(it, art.end()) << name << " is not in assets/art/frames.txt";
        // Rebuilds the path that atlasStem shortens: an atlas column of "dialog" is looked for as
        // "res/dialog.plist".
        EXPECT_NE(
            std::find(preloaded.begin(), preloaded.end(), "res/" + it->second.atlas + ".plist"),
            preloaded.end())
            << name << ": res/" << it->second.atlas << ".plist is not preloaded";
        // insert returns false in second when the atlas is already there, which means an earlier
        // frame has named it.
        EXPECT_TRUE(atlases.insert(it->second.atlas).second)
            << name << ": a second frame of " << it->second.atlas;
    }
    // Frames kept resident must be a subset of those decoded ahead. The reverse is not asked: a
    // page may be decoded ahead without being kept.
    const auto& ahead = dataFiles::decodedAheadFrames();
    for (const std::string& name : dataFiles::keptResidentFrames()) {
        EXPECT_NE(std::find(ahead.begin(), ahead.end(), name), ahead.end())
            << name << " is kept resident but not decoded ahead";
    }
}

// ---- dialogs ----------------------------------------------------------------------------

class DialogFileTest : public LayoutFileTest {};

// Copies the entries flagged as dialogs, in manifest order, to serve as the parameters of the
// dialog tests.
std::vector<LayoutExpectation> dialogs() {
    std::vector<LayoutExpectation> out;
    for (const LayoutExpectation& e : layoutManifest()) {
        if (e.dialog)
            out.push_back(e);
    }
    return out;
}

// "bg" covers the window and takes every tap on it, so nothing under the dialog can be
// touched; "show" leaves the dialog fully shown; the dialog's nodes lie on its panel.
TEST_P(DialogFileTest, CoversTheWindowAndOpensOntoItsPanel) {
    LayoutTimeline* timeline = nullptr;
    std::unique_ptr<Node> root = tree(&timeline);
    ASSERT_TRUE(root && timeline);
    Node* bg = nodeAt(root.get(), "bg");
    Node* panel = nodeAt(root.get(), "bg/spriteDialog");
    ASSERT_TRUE(bg && panel);

    const Rect window(0, 0, 640, 1136);
    // The first rectangle is the one that has to lie within the second. The window must fit in
    // "bg", so a "bg" larger than the window passes too; for the panel below the order is the
    // other way round.
    EXPECT_TRUE(inside(window, rectIn(bg, root.get())))
        << "\"bg\" spans " << describe(rectIn(bg, root.get())) << ", not the whole window";
    auto* backdrop = dynamic_cast<ui::Layout*>(bg);
    ASSERT_TRUE(backdrop) << "\"bg\" is not a panel";
    EXPECT_TRUE(backdrop->isTouchEnabled()) << "\"bg\" lets taps through to the screen";

    // Played to its end before anything else is measured, because the animation may move, scale or
    // fade the nodes, and the checks below are about the opened dialog.
    ASSERT_TRUE(playThrough(timeline, "show"));
    for (Node* n : {bg, panel}) {
        EXPECT_TRUE(n->isVisible()) << n->getName() << " is hidden after \"show\"";
        EXPECT_EQ(n->getOpacity(), 255) << n->getName() << " is not opaque after \"show\"";
        EXPECT_NEAR(n->getScaleX(), 1.0f, 0.001f) << n->getName() << " after \"show\"";
        EXPECT_NEAR(n->getScaleY(), 1.0f, 0.001f) << n->getName() << " after \"show\"";
    }

    // Measured in the space of "bg", like the nodes in the loop below, so that the rectangles can
    // be compared directly.
    const Rect panelRect = rectIn(panel, bg);
    EXPECT_TRUE(inside(panelRect, window))
        << "the panel " << describe(panelRect) << " reaches out of the window";
    for (const NamedNode& n : allNodes(bg)) {
        // Paths here are relative to "bg". The panel itself needs no check against itself, and
        // everything whose path starts with "bgBelow", children included, may lie outside the
        // panel.
        if (n.node == panel || n.path.rfind("bgBelow", 0) == 0)
            continue;
        const Rect r = rectIn(n.node, bg);
        EXPECT_TRUE(inside(r, panelRect))
            << expected().file << ": \"bg/" << n.path << "\" " << describe(r)
            << " lies off the panel " << describe(panelRect);
    }
}

// Only tests written for DialogFileTest run here. Google Test does not hand a base fixture's
// TEST_P bodies down, so the general layout tests are not repeated for dialogs.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFileTest, ::testing::ValuesIn(dialogs()), paramName);

}  // namespace
}  // namespace lumora::assets::test
