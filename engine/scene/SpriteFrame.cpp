/*
 * Ties a texture rectangle to its place in the untrimmed picture and converts it to node space or
 * texture coordinates.
 */
#include "engine/scene/SpriteFrame.h"

namespace engine {

// Zero offset and an original size equal to the rectangle make isTrimmed false.
SpriteFrame::SpriteFrame(std::shared_ptr<Texture> texture, Rect rect)
    : SpriteFrame(std::move(texture), rect, Vec2(0, 0), rect.size) {}

SpriteFrame::SpriteFrame(std::shared_ptr<Texture> texture, Rect rect, Vec2 offsetInOriginal,
                         Size originalSize)
    : texture_(std::move(texture)),
      rect_(rect),
      offset_(offsetInOriginal),
      originalSize_(originalSize) {}

bool SpriteFrame::isTrimmed() const {
    return rect_.size != originalSize_ || offset_ != Vec2(0, 0);
}

Rect SpriteFrame::getRectInOriginal() const {
    // Turns the top-down offset into a bottom edge: height 100, offset 10 and stored height 30
    // give y = 60.
    return Rect(offset_.x, originalSize_.height - offset_.y - rect_.size.height, rect_.size.width,
                rect_.size.height);
}

Rect SpriteFrame::getUvRect() const {
    // Also rules out division by a zero texture size.
    if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0)
        return Rect();
    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
    return Rect(rect_.origin.x / w, rect_.origin.y / h, rect_.size.width / w,
                rect_.size.height / h);
}

}  // namespace engine
