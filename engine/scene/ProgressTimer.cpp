/*
 * Turns a percentage into a rectangle of the sprite's content and has the sprite draw only that
 * part. The setters bring their input into range, so getVisibleRect computes without checks of its
 * own. As the sprite is not a child, draw itself combines the node's displayed colour and opacity
 * with the sprite's.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// std::clamp would let NaN through, so any non-finite value, infinity included, becomes 0.
float unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// Multiplies two channels as fractions of 255. Adding 127 rounds to nearest: 100 and 150 give
// 15127 / 255 = 59, where plain division gives 58.
std::uint8_t scale(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

}  // namespace

ProgressTimer::ProgressTimer(std::unique_ptr<Sprite> sprite) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(std::move(sprite));
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    midpoint_ = Vec2(unit(midpoint.x), unit(midpoint.y));
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    rate_ = Vec2(unit(rate.x), unit(rate.y));
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::isfinite(percentage) ? std::clamp(percentage, 0.0f, 100.0f) : 0.0f;
}

void ProgressTimer::setSprite(std::unique_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

Rect ProgressTimer::getVisibleRect() const {
    const Size size = getContentSize();
    const float alpha = percentage_ / 100.0f;
    // Fraction of each axis shown, then where it starts so the midpoint stays put.
    const float fx = 1.0f - rate_.x + rate_.x * alpha;
    const float fy = 1.0f - rate_.y + rate_.y * alpha;
    // At rate 1, midpoint 0.5 and 25 percent, fx is 0.25 and x0 0.375, so the bar covers
    // 0.375..0.625.
    const float x0 = midpoint_.x * (1.0f - fx), y0 = midpoint_.y * (1.0f - fy);
    return Rect(x0 * size.width, y0 * size.height, fx * size.width, fy * size.height);
}

void ProgressTimer::draw(RenderQueue& queue, const AffineTransform& transform,
                         const VisitState& displayed) {
    if (!sprite_)
        return;
    const Rect shown = getVisibleRect();
    if (shown.size.width <= 0 || shown.size.height <= 0)
        return;
    const Color3B own = sprite_->getColor();
    const Color4B color(scale(displayed.color.r, own.r), scale(displayed.color.g, own.g),
                        scale(displayed.color.b, own.b),
                        scale(displayed.opacity, sprite_->getOpacity()));
    sprite_->drawCropped(queue, transform, color, shown);
}

}  // namespace engine
