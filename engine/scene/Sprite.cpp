/*
 * Turns a picture file, a texture or a named atlas frame into one SpriteFrame and draws it as a
 * single textured quad. The ways of choosing a picture meet in setSpriteFrame(shared_ptr), which
 * sets the content size and asks the texture cache to decode early; a failed lookup only clears
 * the frame. Drawing goes through drawCropped, which works in content space first and derives
 * texture coordinates from the result.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/render/RenderQueue.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

Rect wholeTexture(const Texture& texture) {
    return Rect(0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height()));
}

}  // namespace

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

std::unique_ptr<Sprite> Sprite::create(const std::string& file) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setTexture(file);
    return sprite;
}

// A picture that cannot be loaded still gives a sprite, one without a frame, so callers never
// receive nullptr from here.
std::unique_ptr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    auto sprite = std::make_unique<Sprite>();
    if (auto texture = TextureCache::getInstance().getTexture(file)) {
        sprite->setSpriteFrame(SpriteFrame::create(std::move(texture), rect));
    }
    return sprite;
}

std::unique_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setTexture(std::move(texture));
    return sprite;
}

std::unique_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setSpriteFrame(name);
    return sprite;
}

std::unique_ptr<Sprite> Sprite::createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setSpriteFrame(std::move(frame));
    return sprite;
}

bool Sprite::setTexture(const std::string& file) {
    std::shared_ptr<Texture> texture = TextureCache::getInstance().getTexture(file);
    if (!texture) {
        frame_.reset();
        return false;
    }
    setTexture(std::move(texture));
    return true;
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    if (!texture) {
        frame_.reset();
        return;
    }
    // Read before the pointer is moved from: inside the call below, the order in which the
    // arguments are evaluated is not fixed.
    const Rect rect = wholeTexture(*texture);
    setSpriteFrame(SpriteFrame::create(std::move(texture), rect));
}

const std::shared_ptr<Texture>& Sprite::getTexture() const {
    // The method returns a reference, so a sprite without a frame needs an empty pointer that
    // outlives the call.
    static const std::shared_ptr<Texture> kNone;
    return frame_ ? frame_->getTexture() : kNone;
}

bool Sprite::setSpriteFrame(const std::string& name) {
    std::shared_ptr<SpriteFrame> frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        frame_.reset();
        return false;
    }
    setSpriteFrame(std::move(frame));
    return true;
}

void Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    frame_ = std::move(frame);
    if (frame_) {
        setContentSize(frame_->getOriginalSize());
        // A screen being built will draw it: its picture's decode can start now.
        TextureCache::getInstance().prefetch(frame_->getTexture().get());
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    // create takes the texture by value, so the new frame holds its own share before the old frame
    // is let go.
    setSpriteFrame(SpriteFrame::create(getTexture(), rect));
}

Rect Sprite::getTextureRect() const {
    return frame_ ? frame_->getRect() : Rect();
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& transform,
                  const VisitState& displayed) {
    // The content size only limits what is visible; the picture is placed by the frame's original
    // size. A smaller content size set later crops the picture at the right and top, and a larger
    // one does not stretch it.
    const Size size = getContentSize();
    drawCropped(queue, transform, Color4B(displayed.color, displayed.opacity),
                Rect(0, 0, size.width, size.height));
}

void Sprite::drawCropped(RenderQueue& queue, const AffineTransform& transform, Color4B color,
                         const Rect& visible) const {
    if (!frame_ || !frame_->getTexture())
        return;
    const Size original = frame_->getOriginalSize();
    // Where the stored pixels sit in the content, mirrored with the picture.
    Rect placed = frame_->getRectInOriginal();
    // Mirroring swaps the trimmed margins too: in an original 100 wide, stored pixels at 10..40
    // move to 100 - 40 = 60, so they cover 60..90.
    if (flipX_)
        placed.origin.x = original.width - placed.getMaxX();
    if (flipY_)
        placed.origin.y = original.height - placed.getMaxY();
    // Also keeps uAt and vAt below from dividing by zero.
    if (placed.size.width <= 0 || placed.size.height <= 0)
        return;
    const Rect shown = placed.intersection(visible);
    if (shown.size.width <= 0 || shown.size.height <= 0)
        return;

    // Texture coordinates at the placed rectangle's left/right and top/bottom edges.
    const Rect uv = frame_->getUvRect();
    float uLeft = uv.getMinX(), uRight = uv.getMaxX();
    float vTop = uv.getMinY(), vBottom = uv.getMaxY();
    if (flipX_)
        std::swap(uLeft, uRight);
    if (flipY_)
        std::swap(vTop, vBottom);
    // Linear from the placed rectangle to the texture: with placed x 10..40 and u 0.2..0.5, x = 25
    // gives 0.2 + 15 / 30 * 0.3 = 0.35. With flipX_ the ends are already swapped, so u falls as x
    // grows.
    auto uAt = [&](float x) {
        return uLeft + (x - placed.getMinX()) / placed.size.width * (uRight - uLeft);
    };
    auto vAt = [&](float y) {  // content y grows upwards, texture v downwards
        return vBottom + (y - placed.getMinY()) / placed.size.height * (vTop - vBottom);
    };
    // v0 belongs to the top edge, which is the largest y in the content.
    const float u0 = uAt(shown.getMinX()), u1 = uAt(shown.getMaxX());
    const float v0 = vAt(shown.getMaxY()), v1 = vAt(shown.getMinY());

    const Vec2 corners[4] = {transform.apply({shown.getMinX(), shown.getMinY()}),
                             transform.apply({shown.getMaxX(), shown.getMinY()}),
                             transform.apply({shown.getMinX(), shown.getMaxY()}),
                             transform.apply({shown.getMaxX(), shown.getMaxY()})};
    // addQuad maps (u0, v0) to the top-left corner and origin + size to the
    // bottom-right; a negative size carries a mirrored picture.
    queue.addQuad(frame_->getTexture().get(), corners, Rect(u0, v0, u1 - u0, v1 - v0), color);
}

}  // namespace engine
