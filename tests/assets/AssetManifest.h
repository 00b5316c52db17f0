#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

// What the game loads from res/ and looks up in it, written down once from the game's
// builders (Common::createHeader, createReplyBar, the dialog kit, the story scenes ...):
// the asset tests check the built files against these tables.
namespace lumora::assets::test {

enum class NodeKind { Any, Button, Text, Sprite };

// A node the game finds by name. path walks children: "bg/spriteDialog/btnClose".
// visible and opacity are set where the game relies on the state as laid out (a node
// it only shows, or only fades in).
struct NodeExpectation {
    std::string path;
    NodeKind kind = NodeKind::Any;
    std::optional<bool> visible;
    std::optional<int> opacity;
};

struct RangeExpectation {
    std::string name;
    bool loops = false;   // played looping: it must end as it starts
    bool events = false;  // the game acts on its frame events (a chime on each)
};

struct LayoutExpectation {
    std::string file;  // as the game names it: "res/DialogNormal.csb"
    bool dialog = false;
    std::vector<NodeExpectation> nodes;
    std::vector<RangeExpectation> ranges;
};

// Every layout file the game loads.
const std::vector<LayoutExpectation>& layoutManifest();

// The atlases every screen preloads (Common::preloadSpriteCache), in order: the game's
// own list (game/DataFiles.h).
const std::vector<std::string>& preloadedAtlases();

// The particle files the opening and the credits add: the game's own list.
const std::vector<std::string>& particleFiles();

// Room the game's code takes inside a layout for what it adds there (a label, a web
// view, a portrait, an edit box): nothing of the layout's own may lie in it. The
// rectangle is in the container's space and may depend on the container's size.
struct CodeArea {
    std::string file;
    std::string container;  // path of the node the code adds to ("" for the root)
    std::string what;
    std::function<engine::Rect(engine::Size container)> area;
    std::string within;                   // the area lies inside this node ("": container)
    std::vector<std::string> mayOverlap;  // paths laid under the area on purpose
};
const std::vector<CodeArea>& codeAreas();

// How the tests name these in their messages.
void PrintTo(const LayoutExpectation& e, std::ostream* os);
void PrintTo(const CodeArea& a, std::ostream* os);

}  // namespace lumora::assets::test
