/*
 * Describes nodes as JSON and searches them by the text they show. Both the full dump and the
 * search walk the tree through childrenOf, so the scenes of a running transition are included, and
 * both take a node's text from shownText.
 */
#include "app/headless/NodeDump.h"

#include <cmath>

#include "app/headless/NodePath.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ScrollView.h"

namespace headless {

namespace {

using json = nlohmann::ordered_json;

// Adds nothing for a node that is not a widget. The edit box and scroll view keys appear only for
// those classes, and "composition" only while there is one.
void addWidgetState(const engine::Node& node, json& out) {
    auto* widget = dynamic_cast<const engine::ui::Widget*>(&node);
    if (!widget)
        return;
    out["touch"] = widget->isTouchEnabled();
    out["enabled"] = widget->isEnabled();
    if (auto* box = dynamic_cast<const engine::ui::EditBox*>(widget)) {
        out["placeholder"] = box->getPlaceHolder();
        out["focused"] = box->isEditing();
        if (!box->getComposition().empty())
            out["composition"] = box->getComposition();
    }
    if (auto* scroll = dynamic_cast<const engine::ui::ScrollView*>(widget))
        out["scrolled_percent"] = rounded(scroll->getScrolledPercentVertical());
}

// Tests the children and not the node passed in, so the root of a search is never a match itself.
// A match is still searched below, so a button and a label inside it can both be found.
void collectShowing(const engine::Node& node, const std::string& text,
                    std::vector<engine::Node*>& out) {
    for (engine::Node* child : childrenOf(&node)) {
        std::optional<std::string> shown = shownText(*child);
        if (shown && shown->find(text) != std::string::npos)
            out.push_back(child);
        collectShowing(*child, text, out);
    }
}

}  // namespace

double rounded(float value) {
    // Halves round away from zero: 0.125 becomes 12.5, then 13, and gives 0.13.
    return std::round(static_cast<double>(value) * 100.0) / 100.0;
}

std::vector<engine::Node*> nodesShowing(const engine::Node& root, const std::string& text) {
    std::vector<engine::Node*> out;
    collectShowing(root, text, out);
    return out;
}

std::optional<std::string> shownText(const engine::Node& node) {
    if (auto* label = dynamic_cast<const engine::Label*>(&node))
        return label->getString();
    if (auto* box = dynamic_cast<const engine::ui::EditBox*>(&node))
        return box->getText();
    // A button without a title label shows no text at all, which differs from a label with an
    // empty string: that one still returns a value.
    if (auto* button = dynamic_cast<const engine::ui::Button*>(&node)) {
        if (button->getTitleLabel())
            return button->getTitleText();
    }
    return std::nullopt;
}

json describeTree(const engine::Node& node) {
    const engine::Rect box = worldBox(node);
    // "visible" here is the node's own flag, so a node under a hidden parent can still say true.
    // The box is in world coordinates, not relative to the parent.
    json out = {{"type", typeName(node)},
                {"name", node.getName()},
                {"tag", node.getTag()},
                {"visible", node.isVisible()},
                {"z", node.getLocalZOrder()},
                {"x", rounded(box.origin.x)},
                {"y", rounded(box.origin.y)},
                {"width", rounded(box.size.width)},
                {"height", rounded(box.size.height)}};
    if (std::optional<std::string> text = shownText(node))
        out["text"] = *text;
    addWidgetState(node, out);
    if (auto* bar = dynamic_cast<const engine::ProgressTimer*>(&node))
        out["percentage"] = rounded(bar->getPercentage());
    json children = json::array();
    for (const engine::Node* child : childrenOf(&node))
        children.push_back(describeTree(*child));
    // Added last so that a node's own values come before its children; ordered_json keeps the
    // order of insertion.
    out["children"] = std::move(children);
    return out;
}

json findText(const engine::Node& root, const std::string& text) {
    json out = json::array();
    for (const engine::Node* node : nodesShowing(root, text)) {
        const engine::Vec2 centre = worldCentre(*node);
        // shownText has a value here because nodesShowing keeps only nodes with one. Unlike in
        // describeTree, "visible" takes the ancestors into account through hiddenBy.
        out.push_back({{"path", pathOf(&root, node)},
                       {"type", typeName(*node)},
                       {"text", *shownText(*node)},
                       {"visible", hiddenBy(node, &root) == nullptr},
                       {"x", rounded(centre.x)},
                       {"y", rounded(centre.y)}});
    }
    return out;
}

}  // namespace headless
