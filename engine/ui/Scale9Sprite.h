#pragma once

#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine::ui {

// A picture stretched to any size in nine pieces: the corners keep their size, the
// edges stretch along their length and the middle both ways, so a small rounded box
// makes a text field or a button of any size without blurring its corners.
//
// The cap insets name the stretchable middle of the picture: a rectangle in the
// picture's points (one pixel each) with the origin at its top-left, y down, as
// texture rectangles are given. An empty rectangle stands for the middle third each
// way. When the node is smaller than the two fixed borders together, the borders
// shrink in proportion and the middle vanishes.
//
// The content size is the size the picture is stretched to; it starts as the
// picture's own size and a later picture keeps a size that was set. The anchor is
// the centre, as for sprites. Trimmed atlas frames are drawn where their pixels lay
// in the untrimmed picture. A missing picture or frame is reported by the caches and
// draws nothing.
class Scale9Sprite : public Node {
  public:
    Scale9Sprite();

    static std::unique_ptr<Scale9Sprite> create() { return std::make_unique<Scale9Sprite>(); }
    static std::unique_ptr<Scale9Sprite> create(const std::string& file,
                                                const Rect& capInsets = Rect());
    static std::unique_ptr<Scale9Sprite> createWithSpriteFrameName(const std::string& name,
                                                                   const Rect& capInsets = Rect());
    static std::unique_ptr<Scale9Sprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame,
                                                               const Rect& capInsets = Rect());

    // A whole picture file (TextureCache). False, and nothing shown, when it is missing.
    bool setTexture(const std::string& file);
    // A frame of the SpriteFrameCache. False, and nothing shown, when there is none.
    bool setSpriteFrame(const std::string& name);
    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    const std::shared_ptr<SpriteFrame>& getSpriteFrame() const { return frame_; }
    bool hasPicture() const;
    // The picture's own (untrimmed) size; 0 x 0 without a picture.
    Size getOriginalSize() const;

    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    Rect getCapInsets() const { return capInsets_; }
    // Off: the whole picture is stretched as one piece.
    void setScale9Enabled(bool enabled) { scale9_ = enabled; }
    bool isScale9Enabled() const { return scale9_; }
    void setPreferredSize(Size size) { setContentSize(size); }

    void draw(RenderQueue& queue, const AffineTransform& transform,
              const VisitState& displayed) override;
    // Draws the picture stretched over (0, 0)-(size) of the space transform maps to world:
    // how widgets that hold a picture as a part draw it.
    void drawFilling(RenderQueue& queue, const AffineTransform& transform, Color4B color,
                     Size size) const;

  private:
    std::shared_ptr<SpriteFrame> frame_;
    Rect capInsets_;
    bool scale9_ = true;
};

}  // namespace engine::ui
