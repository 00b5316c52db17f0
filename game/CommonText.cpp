#include <cmath>
#include <numbers>

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "game/Common.h"

namespace {

constexpr int kBoxCorners = 4;
constexpr int kBoxVerticesPerCorner = 9;  // a quarter circle in steps of pi / 16

}  // namespace

void Common::positionFillDefference(engine::Node* node) {
    node->setAnchorPoint({0, 1});
    node->setPosition(0, engine::Director::getInstance()->getWinSize().height);
    node->setHeightFollow(engine::Node::HeightFollow::Top);
}

void Common::centreSceneLayout(engine::Node* node) {
    node->setAnchorPoint({0, 0.5f});
    node->setPosition(0, engine::Director::getInstance()->getWinSize().height * 0.5f);
    node->setHeightFollow(engine::Node::HeightFollow::Middle);
    for (const char* name : {"bg", "bg00", "bg01", "creditsShade"}) {
        if (engine::Node* backdrop = node->getChildByName(name)) {
            backdrop->setHeightFollow(engine::Node::HeightFollow::Cover);
            engine::coverVisibleHeight(*backdrop);
        }
    }
}

std::unique_ptr<engine::Label> Common::createWithFont(const std::string& text,
                                                      const std::string& fontFile, int size) {
    auto label = engine::Label::createWithFont(fontFile, text);
    label->setAlignment(engine::TextHAlign::Left);
    label->setMaxLineWidth(0);
    label->setScale(static_cast<float>(size) / 50.0f);
    label->setColor(engine::Color3B::BLACK);
    return label;
}

int Common::getLineHeight(float size) {
    // Each step in single precision, as the sizes are laid out: 60 for most sizes, 59
    // where the float rounding of 50 / size lands below the exact value.
    const float ratio = 50.0f / size;
    const float scaled = ratio * 1.2f;
    const float height = size * scaled;
    return static_cast<int>(height);
}

void Common::setLabelHeight(engine::Label* label, float size) {
    const engine::Size content = label->getContentSize();
    // The node's size only: the label's own setContentSize would lay the text out again
    // in a box of the reduced height (moving the lines and resetting letter colours).
    label->engine::Node::setContentSize({content.width, content.height * (size / 50.0f)});
}

std::vector<engine::Vec2> Common::drawBoxVertices(engine::Size size, double radius) {
    const double w = size.width;
    const double h = size.height;
    const double r = radius;
    constexpr double pi = std::numbers::pi;
    // Corner centres and the angle each quarter circle starts at, clockwise from the
    // top-left corner; each runs a quarter turn down from its start.
    struct Corner {
        double cx, cy, start;
    };
    const Corner corners[kBoxCorners] = {
        {r, h - r, pi}, {w - r, h - r, pi / 2}, {w - r, r, 0}, {r, r, -pi / 2}};
    std::vector<engine::Vec2> points;
    points.reserve(kBoxCorners * kBoxVerticesPerCorner);
    for (const Corner& c : corners) {
        for (int k = 0; k < kBoxVerticesPerCorner; ++k) {
            const double a = c.start - k * (pi / 16);
            points.emplace_back(static_cast<float>(c.cx + r * std::cos(a)),
                                static_cast<float>(c.cy + r * std::sin(a)));
        }
    }
    return points;
}

std::unique_ptr<engine::DrawNode> Common::getDrawBox(engine::Size size, double radius,
                                                     engine::Color4F color) {
    auto box = engine::DrawNode::create();
    const engine::Color4B c = color.toColor4B();
    box->drawPolygon(drawBoxVertices(size, radius), c, 1.0f, c);
    return box;
}

std::unique_ptr<engine::Node> Common::getArrow(float angle) {
    static const std::string kFile = "res/ArrowTutorial.csb";
    std::unique_ptr<engine::Node> arrow = engine::LayoutLoader::createNode(kFile);
    if (!arrow) {
        // The loader has said why; an empty node keeps the callers' placement working.
        arrow = engine::Node::create();
    } else if (auto timeline = engine::LayoutLoader::createTimeline(kFile)) {
        engine::LayoutTimeline* show = timeline.get();
        arrow->runAction(std::move(timeline));
        show->play("show", true);
    }
    arrow->setRotation(angle);
    return arrow;
}

std::string Common::strReplace(std::string text, std::string pattern, std::string replacement) {
    if (pattern.empty()) {
        return text;  // nothing to find; replacing "" everywhere would never end
    }
    std::size_t at = text.find(pattern);
    while (at != std::string::npos) {
        text.replace(at, pattern.size(), replacement);
        at = text.find(pattern, at + replacement.size());
    }
    return text;
}
