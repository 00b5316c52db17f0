#pragma once

#include <string>

#include "engine/base/Value.h"
#include "tools/book/StoryCompiler.h"

// A follower's conversation as a Graphviz graph: choice sets (boxes), the follower's
// replies (ellipses), each choice as an edge with its gauge move, blocks and endings as
// their own nodes, the release chain's set and the mail's drafts marked.
namespace story {

// names may be null (a compiled book without its source): elements are shown by index.
std::string toDot(const engine::ValueMap& book, int follower, const Names* names);

// Runs Graphviz's dot to turn a DOT file into SVG. False when dot is not installed or
// fails; error says which.
bool dotToSvg(const std::string& dotFile, const std::string& svgFile, std::string& error);

// Whether the dot program is on the PATH.
bool haveDot();

}  // namespace story
