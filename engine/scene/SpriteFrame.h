#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

// A picture as a sprite shows it: a rectangle of a texture, plus what the atlas
// packer trimmed off. Frames are never rotated in the texture (our packer does not
// rotate).
//
// Trimming: the packer may cut transparent borders off a picture of originalSize and
// store only the rest (rect). offsetInOriginal is where the stored rectangle's
// top-left corner lay in the original picture, so a sprite keeps the original's size
// and draws the stored pixels where they were. Units are texture pixels, which are
// also the sprite's points; rectangles in textures have their origin at the top-left
// with y down.
class SpriteFrame {
  public:
    // The whole of rect, untrimmed. texture may be nullptr (the frame then draws
    // nothing, but still has its size).
    SpriteFrame(std::shared_ptr<Texture> texture, Rect rect);
    SpriteFrame(std::shared_ptr<Texture> texture, Rect rect, Vec2 offsetInOriginal,
                Size originalSize);

    static std::shared_ptr<SpriteFrame> create(std::shared_ptr<Texture> texture, Rect rect) {
        return std::make_shared<SpriteFrame>(std::move(texture), rect);
    }
    static std::shared_ptr<SpriteFrame> create(std::shared_ptr<Texture> texture, Rect rect,
                                               Vec2 offsetInOriginal, Size originalSize) {
        return std::make_shared<SpriteFrame>(std::move(texture), rect, offsetInOriginal,
                                             originalSize);
    }

    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    // The stored pixels, in the texture.
    Rect getRect() const { return rect_; }
    Vec2 getOffsetInOriginal() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }
    bool isTrimmed() const;

    // Where the stored pixels go in a node of the original size (origin bottom-left,
    // y up).
    Rect getRectInOriginal() const;
    // The stored pixels as texture coordinates: (u0, v0) top-left, size to (u1, v1).
    // An empty rectangle when there is no texture.
    Rect getUvRect() const;

  private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
