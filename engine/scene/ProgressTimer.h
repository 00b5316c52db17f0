#pragma once

#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

// Shows part of a sprite as a progress bar: a loading bar, a gauge. The timer owns the
// sprite (not as a child: the sprite's own position and anchor are ignored) and takes
// its content size; the anchor is the centre, as for a sprite.
//
// The visible part is a rectangle of the content. Along each axis the bar covers
// 1 - rate + rate * percentage / 100 of the content (rate 0 keeps that axis whole,
// rate 1 follows the percentage), placed so that the midpoint stays fixed: with
// midpoint (0, y) and change rate (1, 0) the bar grows from the left edge, with
// midpoint (1, y) from the right, with rate (0, 1) and midpoint (x, 0) upwards.
// The sprite's texture is cropped to that rectangle, never squeezed into it.
class ProgressTimer : public Node {
  public:
    // Only the bar kind exists.
    enum class Type { Bar };

    explicit ProgressTimer(std::unique_ptr<Sprite> sprite);
    static std::unique_ptr<ProgressTimer> create(std::unique_ptr<Sprite> sprite) {
        return std::make_unique<ProgressTimer>(std::move(sprite));
    }

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }

    // Each coordinate is clamped to 0..1.
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return rate_; }

    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }

    // Replaces the sprite; the content size follows it.
    void setSprite(std::unique_ptr<Sprite> sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    // The part of the content shown at the current percentage (node space).
    Rect getVisibleRect() const;

    void draw(RenderQueue& queue, const AffineTransform& transform,
              const VisitState& displayed) override;

  private:
    std::unique_ptr<Sprite> sprite_;
    Type type_ = Type::Bar;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1.0f, 1.0f};
    float percentage_ = 0.0f;
};

}  // namespace engine
