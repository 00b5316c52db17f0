#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// The node tree and the texts of the running scene as JSON, for the "tree" and "find"
// commands. Boxes and points are world design points (origin bottom-left, y up), the
// coordinates tap-at takes, rounded to 0.01.
namespace headless {

// A coordinate as the replies give it.
double rounded(float value);

// The text a node shows: a label's string, a button's title, an edit box's text.
std::optional<std::string> shownText(const engine::Node& node);
// The nodes below root whose shown text contains text, depth-first, hidden ones included.
std::vector<engine::Node*> nodesShowing(const engine::Node& root, const std::string& text);

// node and everything below it: type, name, tag, visible, z, x, y, width, height,
// text (where shownText has one) and the state of widgets, lists and bars; children.
nlohmann::ordered_json describeTree(const engine::Node& node);

// The nodes below root whose shown text contains text, in depth-first order: path,
// type, text, visible, and the centre x, y.
nlohmann::ordered_json findText(const engine::Node& root, const std::string& text);

}  // namespace headless
