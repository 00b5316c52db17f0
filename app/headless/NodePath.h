#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// Finding nodes of the running scene by path, as the automation commands name them.
//
// A path is steps joined by "/". Each step is searched depth-first below the nodes the
// previous step matched (the first step below the root):
//   name     a node with that name
//   #tag     a node with that tag ("#2000")
//   @Type    a node of that class ("@Label", "@TmTimeLineScene")
// and may end in "[i]" to keep only the i-th match (from 0, depth-first) below each
// node of the previous step. A path without indices can match several nodes; the one
// used is the front-most visible one, as a finger would find it.
namespace headless {

// The children of node as the tree shows them: its own children in drawing order and,
// for a scene transition in progress, the scene going out and the scene coming in.
std::vector<engine::Node*> childrenOf(const engine::Node* node);
// The parent of node within root's tree (the transition, for the scenes it holds).
const engine::Node* parentOf(const engine::Node* node, const engine::Node* root);
bool isAncestor(const engine::Node* ancestor, const engine::Node* node, const engine::Node* root);

// The class of node without its namespace ("Button", "TmTimeLineScene").
std::string typeName(const engine::Node& node);

// The nodes below root numbered in drawing order: a higher number is drawn later, on top.
class DrawOrder {
  public:
    explicit DrawOrder(const engine::Node* root);
    // -1 for a node outside the tree.
    int of(const engine::Node* node) const;

  private:
    void number(const engine::Node* node);
    std::unordered_map<const engine::Node*, int> order_;
    int next_ = 0;
};

// Every node below root that path matches, in depth-first order, hidden ones included.
// False with error set when the path is malformed or a step matches nothing (the error
// names the step).
bool matchPath(engine::Node* root, std::string_view path, std::vector<engine::Node*>& out,
               std::string& error);
// The front-most visible node that path matches, or nullptr with error set (malformed
// path, no match, or only hidden matches: the error then names what hides them).
engine::Node* findNode(engine::Node* root, std::string_view path, std::string& error);
// A path from root that findNode resolves to node ("" when node is not below root).
// Named nodes on the way are steps; the node itself is named by its name, tag or class.
std::string pathOf(const engine::Node* root, const engine::Node* node);

// node itself, or the nearest ancestor below root, that is not visible; nullptr when
// the node is shown.
const engine::Node* hiddenBy(const engine::Node* node, const engine::Node* root);

// The node's content rectangle in world design points (its axis-aligned bounds).
engine::Rect worldBox(const engine::Node& node);
engine::Vec2 worldCentre(const engine::Node& node);

}  // namespace headless
