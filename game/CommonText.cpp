#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "game/Common.h"

void Common::positionFillDefference(engine::Node* node) {
    node->setAnchorPoint({0, 1});
    node->setPosition(0, engine::Director::getInstance()->getWinSize().height);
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
    label->setContentSize({content.width, content.height * (size / 50.0f)});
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
