/*
 * Shows one of three sprites and an optional label, which it owns as plain members, so draw
 * chooses the sprite and passes on transform, colour and opacity itself. The loaders fill the
 * sprites, and the normal one also sets the content size until setContentSize fixes it. Title
 * font, size and colour are kept in fields, because the label is made only when a text is first
 * set.
 */
#include "engine/ui/Button.h"

#include <cmath>

namespace engine::ui {

namespace {

constexpr float kDisabledBrightness = 0.6f;

// Rounds to the nearest step, so 128 becomes 76.8 and then 77. The factor is below 1, so the
// result fits the byte it is cast to.
Color3B dim(Color3B c) {
    auto f = [](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(v) * kDisabledBrightness));
    };
    return {f(c.r), f(c.g), f(c.b)};
}

}  // namespace

Button::Button()
    : normal_(Scale9Sprite::create()),
      pressed_(Scale9Sprite::create()),
      disabled_(Scale9Sprite::create()) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Matches the initial value of scale9_, which isScale9Enabled reports without asking the
    // sprites.
    for (Scale9Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()})
        s->setScale9Enabled(false);
    setTouchEnabled(true);
}

Button::~Button() = default;

std::unique_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled, TextureResType type) {
    auto button = std::make_unique<Button>();
    button->loadTextures(normal, pressed, disabled, type);
    return button;
}

void Button::load(Scale9Sprite& sprite, const std::string& file, TextureResType type) {
    if (file.empty()) {
        // The typed null pointer selects the overload that takes a frame instead of the one that
        // takes a name.
        sprite.setSpriteFrame(std::shared_ptr<SpriteFrame>());
        return;
    }
    // The caches report a missing picture or frame, naming it.
    if (type == TextureResType::Plist) {
        sprite.setSpriteFrame(file);
    } else {
        sprite.setTexture(file);
    }
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& file, TextureResType type) {
    load(*normal_, file, type);
    // Calls the base version on purpose: the override would set customSize_, and a later normal
    // picture could no longer resize the button.
    if (!customSize_ && normal_->hasPicture()) {
        Widget::setContentSize(normal_->getOriginalSize());
        placeTitle();
    }
}

void Button::loadTexturePressed(const std::string& file, TextureResType type) {
    load(*pressed_, file, type);
}

void Button::loadTextureDisabled(const std::string& file, TextureResType type) {
    load(*disabled_, file, type);
}

void Button::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    for (Scale9Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()})
        s->setScale9Enabled(enabled);
}

void Button::setCapInsets(const Rect& insets) {
    for (Scale9Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()})
        s->setCapInsets(insets);
}

void Button::setContentSize(Size size) {
    customSize_ = true;
    Widget::setContentSize(size);
    placeTitle();
}

// Settings made before the label existed are applied here from the fields. The scale is points
// over 50, so the default 20 gives 0.4.
Label& Button::title() {
    if (!title_) {
        title_ = Label::createWithFont(titleFont_, "");
        title_->setScale(titleSize_ / 50.0f);
        title_->setColor(titleColor_);
        placeTitle();
    }
    return *title_;
}

// Must run after each change of size. Loading and sizing usually come before the first title,
// hence the null test.
void Button::placeTitle() {
    if (!title_)
        return;
    const Size size = getContentSize();
    title_->setPosition(size.width / 2, size.height / 2);
}

void Button::setTitleText(const std::string& text) {
    title().setString(text);
}

std::string Button::getTitleText() const {
    return title_ ? title_->getString() : std::string();
}

void Button::setTitleFontName(const std::string& fontFile) {
    titleFont_ = fontFile;
    if (title_)
        title_->setFont(fontFile);
}

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    if (title_)
        title_->setScale(size / 50.0f);
}

void Button::setTitleColor(Color3B color) {
    titleColor_ = color;
    if (title_)
        title_->setColor(color);
}

void Button::draw(RenderQueue& queue, const AffineTransform& transform,
                  const VisitState& displayed) {
    const Size size = getContentSize();
    AffineTransform at = transform;
    Color3B tint = displayed.color;
    const Scale9Sprite* picture = normal_.get();
    // Not bright is tested first, so a disabled button never shows its pressed look.
    if (!isBright()) {
        if (disabled_->hasPicture()) {
            picture = disabled_.get();
        } else {
            // The title takes the same tint, so it darkens too; with a disabled picture it keeps
            // the displayed colour.
            tint = dim(tint);
        }
    } else if (isHighlighted()) {
        if (pressed_->hasPicture()) {
            picture = pressed_.get();
        } else if (pressedScale_ != 1.0f) {
            // Shrink about the centre: translate(c) * scale * translate(-c).
            const float cx = size.width / 2, cy = size.height / 2;
            // With width 200 and scale 0.95 the x offset is 100 * 0.05 = 5: the edges 0 and 200
            // move to 5 and 195, and 100 stays put.
            const AffineTransform shrink{
                pressedScale_,           0, 0, pressedScale_, cx * (1 - pressedScale_),
                cy * (1 - pressedScale_)};
            // Multiplied on the right, the shrink acts in the button's own coordinates. The title
            // is visited with the same matrix and shrinks along.
            at = transform * shrink;
        }
    }
    picture->drawFilling(queue, at, Color4B(tint, displayed.opacity), size);
    if (title_) {
        VisitState state;
        state.parentToWorld = at;
        state.opacity = displayed.opacity;
        state.color = tint;
        title_->visit(queue, state);
    }
}

}  // namespace engine::ui
