/*
 * Resolves textual paths to nodes and spells paths for nodes, on top of one view of the tree given
 * by childrenOf and parentOf. matchPath parses a path step by step and widens or narrows a set of
 * nodes; findNode then picks the visible one with the highest DrawOrder number. pathOf goes the
 * other way and uses the same parser and search, so that its result can be read back. The two
 * directions must agree on step syntax and search order, or indices would point at other nodes.
 */
#include "app/headless/NodePath.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/scene/Node.h"
#include "engine/scene/Transition.h"

namespace headless {

namespace {

// One parsed step of a path. text is used for the kinds Name and Type, tag only for the kind Tag.
struct Step {
    enum class Kind { Name, Tag, Type };
    Kind kind = Kind::Name;
    std::string text;  // name or class
    int tag = 0;
    int index = -1;  // -1: every match
};

bool matches(const Step& step, const engine::Node& node) {
    switch (step.kind) {
        case Step::Kind::Name:
            return node.getName() == step.text;
        case Step::Kind::Tag:
            return node.getTag() == step.tag;
        case Step::Kind::Type:
            return typeName(node) == step.text;
    }
    return false;
}

// The whole text has to be a number: "12a" fails because parsing stops at the "a", and a value too
// large for int fails through ec. "-1" is accepted, so parseStep checks the sign of an index
// itself.
bool parseNumber(std::string_view text, int& out) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parseStep(std::string_view text, Step& step, std::string& error) {
    const std::string original(text);
    if (!text.empty() && text.back() == ']') {
        // The last "[" opens the index, so "a[b][2]" is the name "a[b]" with index 2. A step that
        // ends in "]" without a valid index is an error, not a name.
        const std::size_t open = text.rfind('[');
        if (open == std::string_view::npos ||
            !parseNumber(text.substr(open + 1, text.size() - open - 2), step.index) ||
            step.index < 0) {
            error = "bad index in path step \"" + original + "\" (use name[0], name[1] ...)";
            return false;
        }
        text = text.substr(0, open);
    }
    // Checked after the index is cut off, so that "[0]" alone is refused too.
    if (text.empty()) {
        error = "empty path step in \"" + original + "\"";
        return false;
    }
    if (text.front() == '#') {
        step.kind = Step::Kind::Tag;
        if (!parseNumber(text.substr(1), step.tag)) {
            error = "bad tag in path step \"" + original + "\" (use #2000)";
            return false;
        }
    } else if (text.front() == '@') {
        step.kind = Step::Kind::Type;
        step.text = std::string(text.substr(1));
        if (step.text.empty()) {
            error = "empty class in path step \"" + original + "\" (use @Label)";
            return false;
        }
    } else {
        // kind is left at its default, Name, so step must come in freshly constructed.
        step.text = std::string(text);
    }
    return true;
}

// Descendants of node matching step, depth-first.
void collect(const engine::Node* node, const Step& step, std::vector<engine::Node*>& out) {
    // A matching child comes before its descendants, and the search goes on below it. This order
    // is what the indices count.
    for (engine::Node* child : childrenOf(node)) {
        if (matches(step, *child))
            out.push_back(child);
        collect(child, step, out);
    }
}

std::vector<engine::Node*> matchesBelow(const engine::Node* node, const Step& step) {
    std::vector<engine::Node*> found;
    collect(node, step, found);
    if (step.index < 0)
        return found;
    // An index past the end gives an empty list, which matchPath reports as a missing node if no
    // other start node has a match.
    if (static_cast<std::size_t>(step.index) >= found.size())
        return {};
    return {found[static_cast<std::size_t>(step.index)]};
}

// The step that names node ("", when it has no name and is not the end of the path).
std::string tokenFor(const engine::Node& node, bool last) {
    // Leaving out an unnamed node on the way does no harm to the path, since each step searches at
    // any depth below the one before it.
    if (!node.getName().empty())
        return node.getName();
    if (!last)
        return "";
    if (node.getTag() != engine::Node::kInvalidTag)
        return "#" + std::to_string(node.getTag());
    return "@" + typeName(node);
}

}  // namespace

std::vector<engine::Node*> childrenOf(const engine::Node* node) {
    std::vector<engine::Node*> out;
    if (!node)
        return out;
    // The scenes of a transition go in front of its own children; DrawOrder::number relies on
    // that.
    if (auto* transition = dynamic_cast<const engine::TransitionScene*>(node)) {
        if (transition->getOutScene())
            out.push_back(transition->getOutScene());
        if (transition->getInScene())
            out.push_back(transition->getInScene());
    }
    const std::vector<engine::Node*>& children = node->getChildren();
    out.insert(out.end(), children.begin(), children.end());
    return out;
}

const engine::Node* parentOf(const engine::Node* node, const engine::Node* root) {
    if (!node || node == root)
        return nullptr;
    if (const engine::Node* parent = node->getParent())
        return parent;
    // Reached when the node has no parent of its own. The scenes of a transition are recognised
    // only if that transition is the root.
    if (auto* transition = dynamic_cast<const engine::TransitionScene*>(root)) {
        if (transition->getInScene() == node || transition->getOutScene() == node)
            return transition;
    }
    return nullptr;
}

// A node is not its own ancestor, while root counts as an ancestor of whatever lies below it.
bool isAncestor(const engine::Node* ancestor, const engine::Node* node, const engine::Node* root) {
    for (const engine::Node* p = parentOf(node, root); p; p = parentOf(p, root)) {
        if (p == ancestor)
            return true;
    }
    return false;
}

std::string typeName(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, so it is released with std::free. If demangling
    // fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Keeps what follows the last "::", so engine::ui::Button becomes "Button".
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

DrawOrder::DrawOrder(const engine::Node* root) {
    if (root)
        number(root);
}

void DrawOrder::number(const engine::Node* node) {
    // As the tree is drawn: children with a negative z-order, the node, the others. The
    // scenes of a transition are drawn before anything the transition holds itself.
    const std::vector<engine::Node*> children = childrenOf(node);
    // The number of transition scenes that childrenOf put in front: 0 for an ordinary node, at
    // most 2 for a transition.
    const std::size_t own = children.size() - node->getChildren().size();
    std::size_t i = 0;
    for (; i < own; ++i)
        number(children[i]);
    // Stops at the first child that is not negative, so it depends on the children being sorted by
    // z-order. For children with z -1, 0 and 5 and a first number of 0, the numbers are 0 for z
    // -1, 1 for the node, then 2 and 3.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        number(children[i]);
    order_[node] = next_++;
    for (; i < children.size(); ++i)
        number(children[i]);
}

int DrawOrder::of(const engine::Node* node) const {
    auto it = order_.find(node);
    return it == order_.end() ? -1 : it->second;
}

bool matchPath(engine::Node* root, std::string_view path, std::vector<engine::Node*>& out,
               std::string& error) {
    out.clear();
    if (!root) {
        error = "no scene is running";
        return false;
    }
    if (path.empty()) {
        error = "empty path";
        return false;
    }
    std::vector<engine::Node*> current{root};
    std::string walked;
    std::size_t start = 0;
    // The comparison includes the end so that a trailing slash is caught: for "a/" start becomes
    // 2, the size of the path, and the next turn finds an empty step. For "a/b" start ends at 4,
    // past the size of 3.
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view text = path.substr(start, slash - start);
        if (text.empty()) {
            error = "empty step in path \"" + std::string(path) + "\"";
            return false;
        }
        Step step;
        if (!parseStep(text, step, error))
            return false;
        std::vector<engine::Node*> next;
        for (engine::Node* node : current) {
            for (engine::Node* found : matchesBelow(node, step)) {
                // When one start node lies inside another, both searches reach the same nodes;
                // each is kept once. An index has been applied by then, separately for each start
                // node.
                if (std::find(next.begin(), next.end(), found) == next.end())
                    next.push_back(found);
            }
        }
        if (next.empty()) {
            error = "no node \"" + std::string(text) + "\"" +
                    (walked.empty() ? " in the scene" : " below \"" + walked + "\"");
            return false;
        }
        walked += (walked.empty() ? "" : "/") + std::string(text);
        current = std::move(next);
        start = slash + 1;
    }
    out = std::move(current);
    return true;
}

engine::Node* findNode(engine::Node* root, std::string_view path, std::string& error) {
    std::vector<engine::Node*> found;
    if (!matchPath(root, path, found, error))
        return nullptr;
    const DrawOrder order(root);
    engine::Node* best = nullptr;
    for (engine::Node* node : found) {
        if (!hiddenBy(node, root) && (!best || order.of(node) > order.of(best)))
            best = node;
    }
    if (!best) {
        // matchPath succeeded, so found is not empty, and no visible match means that hiddenBy
        // returns a node for the first one.
        const engine::Node* hider = hiddenBy(found.front(), root);
        error = "\"" + std::string(path) + "\" is hidden: \"" + pathOf(root, hider) +
                "\" is not visible";
    }
    return best;
}

std::string pathOf(const engine::Node* root, const engine::Node* node) {
    std::vector<const engine::Node*> chain;
    for (const engine::Node* n = node; n && n != root; n = parentOf(n, root))
        chain.push_back(n);
    // chain is empty only for a null node or for root itself, and both are tested before
    // chain.back() is read. The last test refuses a node whose parents do not lead to root.
    if (!node || node == root || parentOf(chain.back(), root) != root)
        return "";
    std::reverse(chain.begin(), chain.end());
    std::string path;
    const engine::Node* from = root;
    for (const engine::Node* n : chain) {
        std::string token = tokenFor(*n, n == node);
        if (token.empty())
            continue;
        Step step;
        std::string ignored;
        // The token is parsed back as a check. A node named "a/b" or "x[1]" would be read as
        // something else, so it gets no path.
        if (token.find('/') != std::string::npos || !parseStep(token, step, ignored) ||
            !matches(step, *n)) {
            return "";  // a name no path step can spell
        }
        std::vector<engine::Node*> found;
        // Counts the matches below the last node that got a step, as matchPath will. If "Row"
        // holds two nodes named "Icon", the second becomes "Row/Icon[1]"; a single match gets no
        // index.
        collect(from, step, found);
        if (found.size() > 1) {
            const auto at = std::find(found.begin(), found.end(), n) - found.begin();
            token += "[" + std::to_string(at) + "]";
        }
        path += (path.empty() ? "" : "/") + token;
        from = n;
    }
    return path;
}

const engine::Node* hiddenBy(const engine::Node* node, const engine::Node* root) {
    for (const engine::Node* n = node; n; n = parentOf(n, root)) {
        // Tested before the stop at root, so an invisible root counts as hiding the node.
        if (!n->isVisible())
            return n;
        if (n == root)
            break;
    }
    return nullptr;
}

engine::Rect worldBox(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    return node.getNodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
}

engine::Vec2 worldCentre(const engine::Node& node) {
    const engine::Rect box = worldBox(node);
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

}  // namespace headless
