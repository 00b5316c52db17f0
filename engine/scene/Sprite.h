#pragma once

#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// A node that shows one sprite frame: a picture file, a rectangle of one, or a frame
// of an atlas. Its content size is the frame's original (untrimmed) size in points
// (one texture pixel per point) and its anchor is the centre, so setPosition places
// the middle of the picture. It draws one quad tinted with its displayed colour and
// opacity.
//
// A sprite whose picture or frame cannot be found reports it (the caches say which
// file or name) and shows nothing; it keeps its content size, which is 0 x 0 for a
// sprite that never had a frame.
class Sprite : public Node {
  public:
    Sprite();

    static std::unique_ptr<Sprite> create() { return std::make_unique<Sprite>(); }
    // A whole picture file (through the TextureCache).
    static std::unique_ptr<Sprite> create(const std::string& file);
    // A rectangle of a picture file, in its pixels (origin top-left, y down).
    static std::unique_ptr<Sprite> create(const std::string& file, const Rect& rect);
    static std::unique_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);
    // A frame of the SpriteFrameCache.
    static std::unique_ptr<Sprite> createWithSpriteFrameName(const std::string& name);
    static std::unique_ptr<Sprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame);

    // Shows a whole picture file. False (and nothing shown) when it cannot be loaded.
    bool setTexture(const std::string& file);
    void setTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& getTexture() const;

    // Shows a frame of the SpriteFrameCache. False (and nothing shown) when there is
    // no frame of that name.
    bool setSpriteFrame(const std::string& name);
    // Shows frame (nullptr: nothing) and takes its original size as content size.
    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    const std::shared_ptr<SpriteFrame>& getSpriteFrame() const { return frame_; }

    // Shows a rectangle of the current texture (pixels, origin top-left, y down),
    // untrimmed; the content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    // The frame's rectangle in its texture (empty without a frame).
    Rect getTextureRect() const;

    // Mirrors the picture within the content rectangle.
    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void draw(RenderQueue& queue, const AffineTransform& transform,
              const VisitState& displayed) override;
    // Draws the part of the picture that lies inside visible (a rectangle of the
    // content, in the sprite's space), cropping the texture rather than squeezing it.
    // A progress bar shows a sprite this way.
    void drawCropped(RenderQueue& queue, const AffineTransform& transform, Color4B color,
                     const Rect& visible) const;

  private:
    std::shared_ptr<SpriteFrame> frame_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
