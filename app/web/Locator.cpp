// Where the player would touch a node: the page's browser tests find buttons and lines
// by name or text, then touch the canvas there through the browser's own touch events,
// so the input path they test is the player's. Read-only: nothing here changes the game.
#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "app/headless/NodePath.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/text/Font.h"

namespace {

// "x,y" in CSS pixels of the canvas for a point in world design points.
const char* cssPoint(engine::Vec2 world) {
    static char out[64];
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 pixels = director->convertToUI(world);
    const double ratio = emscripten_get_device_pixel_ratio();
    std::snprintf(out, sizeof out, "%.1f,%.1f", pixels.x / ratio, pixels.y / ratio);
    return out;
}

const engine::Label* labelWithText(engine::Node* node, const std::string& text) {
    if (!node->isVisible())
        return nullptr;
    for (engine::Node* child : headless::childrenOf(node)) {
        if (const engine::Label* found = labelWithText(child, text))
            return found;
    }
    const auto* label = dynamic_cast<const engine::Label*>(node);
    return label && label->getString().find(text) != std::string::npos ? label : nullptr;
}

}  // namespace

extern "C" {

// The centre of the front-most visible node that path names (as the automation
// commands name them), or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* lumora_locate(const char* path) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    std::string error;
    engine::Node* node = scene ? headless::findNode(scene, path, error) : nullptr;
    return node ? cssPoint(headless::worldCentre(*node)) : "";
}

// The box of the front-most visible node that path names, as "left,top,width,height"
// in CSS pixels of the canvas, or "": a script keeps its taps inside a list's visible
// part rather than under the header or the footer that overlap it.
EMSCRIPTEN_KEEPALIVE const char* lumora_locate_box(const char* path) {
    static char out[96];
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    std::string error;
    engine::Node* node = scene ? headless::findNode(scene, path, error) : nullptr;
    if (node == nullptr)
        return "";
    const engine::Rect box = headless::worldBox(*node);
    engine::Director* director = engine::Director::getInstance();
    // The world's y grows upwards and the page's downwards: the box's top-left corner
    // on the page is its world origin raised by its height.
    const engine::Vec2 topLeft =
        director->convertToUI({box.origin.x, box.origin.y + box.size.height});
    const engine::Vec2 bottomRight =
        director->convertToUI({box.origin.x + box.size.width, box.origin.y});
    const double ratio = emscripten_get_device_pixel_ratio();
    std::snprintf(out, sizeof out, "%.1f,%.1f,%.1f,%.1f", topLeft.x / ratio, topLeft.y / ratio,
                  (bottomRight.x - topLeft.x) / ratio, (bottomRight.y - topLeft.y) / ratio);
    return out;
}

// The centre of a visible label whose text contains text (a line of it), or "".
EMSCRIPTEN_KEEPALIVE const char* lumora_locate_text(const char* text) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const engine::Label* label = scene ? labelWithText(scene, text) : nullptr;
    return label ? cssPoint(headless::worldCentre(*label)) : "";
}

// The same within the node path names (a choice among the reply bar's buttons rather
// than the same words in the conversation above), or "".
EMSCRIPTEN_KEEPALIVE const char* lumora_locate_text_in(const char* path, const char* text) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    std::string error;
    engine::Node* root = scene ? headless::findNode(scene, path, error) : nullptr;
    const engine::Label* label = root ? labelWithText(root, text) : nullptr;
    return label ? cssPoint(headless::worldCentre(*label)) : "";
}

// The face file a visible label whose text contains text is drawn in ("" when there is
// no such label or it has no font): the tests check the weight the screen asked for is
// the one on show.
EMSCRIPTEN_KEEPALIVE const char* lumora_label_face(const char* text) {
    static std::string face;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const engine::Label* label = scene ? labelWithText(scene, text) : nullptr;
    face = label && label->getFont() ? label->getFont()->facePath() : "";
    return face.c_str();
}

}  // extern "C"
