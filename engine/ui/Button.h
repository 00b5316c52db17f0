#pragma once

#include <memory>
#include <string>

#include "engine/scene/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A widget with three pictures (normal, pressed, disabled) and an optional title.
// Touch enabled from the start.
//
// Size: loading the normal picture makes the content size that picture's size until
// a size is set with setContentSize; the pictures are always drawn over the whole
// content size, stretched in one piece or, with scale-9 on, in nine pieces around
// the cap insets (see Scale9Sprite). A one-point white picture scaled up with setScale
// is thus an invisible tap area (with opacity 0) of the scaled size.
//
// Looks:
// - normal: the normal picture;
// - highlighted (the finger is on it): the pressed picture; without one, the normal
//   picture drawn shrunk about its centre by the pressed scale (0.95 unless set), so a
//   press shows on every button; the hit area does not shrink;
// - not bright (setEnabled(false) makes it so; see Widget): the disabled picture;
//   without one, the normal picture at 60 % brightness.
// An empty file name leaves that picture out. The title is centred and follows the
// button's displayed colour and opacity. Pictures and title are parts of the button,
// not children: the button's children are only those its owner adds.
class Button : public Widget {
  public:
    Button();
    ~Button() override;

    static std::unique_ptr<Button> create() { return std::make_unique<Button>(); }
    static std::unique_ptr<Button> create(const std::string& normal,
                                          const std::string& pressed = "",
                                          const std::string& disabled = "",
                                          TextureResType type = TextureResType::Local);

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureResType type = TextureResType::Local);
    void loadTextureNormal(const std::string& file, TextureResType type = TextureResType::Local);
    void loadTexturePressed(const std::string& file, TextureResType type = TextureResType::Local);
    void loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::Local);
    bool hasPressedPicture() const { return pressed_->hasPicture(); }
    bool hasDisabledPicture() const { return disabled_->hasPicture(); }
    // The picture's own size (0 x 0 without a normal picture).
    Size getNormalTextureSize() const { return normal_->getOriginalSize(); }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    // For all three pictures (see Scale9Sprite::setCapInsets).
    void setCapInsets(const Rect& insets);
    Rect getCapInsets() const { return normal_->getCapInsets(); }

    // Scale of the normal picture while pressed, when there is no pressed picture.
    void setPressedScale(float scale) { pressedScale_ = scale; }
    float getPressedScale() const { return pressedScale_; }

    // The title: created on first use, in "res/font.fnt" at 20 points, black, unless
    // set otherwise.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleSize_; }
    void setTitleColor(Color3B color);
    Color3B getTitleColor() const { return titleColor_; }
    // nullptr until a title was set.
    Label* getTitleLabel() const { return title_.get(); }

    void setContentSize(Size size) override;
    void draw(RenderQueue& queue, const AffineTransform& transform,
              const VisitState& displayed) override;

  private:
    static void load(Scale9Sprite& sprite, const std::string& file, TextureResType type);
    Label& title();
    void placeTitle();

    std::unique_ptr<Scale9Sprite> normal_, pressed_, disabled_;
    std::unique_ptr<Label> title_;
    std::string titleFont_ = "res/font.fnt";
    float titleSize_ = 20;
    Color3B titleColor_ = Color3B::BLACK;
    float pressedScale_ = 0.95f;
    bool scale9_ = false;
    bool customSize_ = false;
};

}  // namespace engine::ui
