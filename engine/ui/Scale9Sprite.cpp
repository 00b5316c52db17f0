/*
 * Draws a picture as a grid of three by three pieces, with the borders at a fixed size and the
 * middle stretched. The setters all end in one SpriteFrame, whether the picture came from a file,
 * a cached frame name or the caller, and the first one gives an unsized node its size. draw()
 * passes the node's colour and content size to drawFilling(), which changes no state and can fill
 * another size for a widget. There the piece edges are worked out twice, in picture points and in
 * output points, and each piece is then cut to the pixels the frame really stores.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderQueue.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine::ui {

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

std::unique_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    auto sprite = std::make_unique<Scale9Sprite>();
    // The result is not checked: with a missing file the caller still gets a sprite, which has no
    // picture and draws nothing until one is set.
    sprite->setTexture(file);
    sprite->setCapInsets(capInsets);
    return sprite;
}

std::unique_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                                      const Rect& capInsets) {
    auto sprite = std::make_unique<Scale9Sprite>();
    sprite->setSpriteFrame(name);
    sprite->setCapInsets(capInsets);
    return sprite;
}

std::unique_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(
    std::shared_ptr<SpriteFrame> frame, const Rect& capInsets) {
    auto sprite = std::make_unique<Scale9Sprite>();
    sprite->setSpriteFrame(std::move(frame));
    sprite->setCapInsets(capInsets);
    return sprite;
}

bool Scale9Sprite::setTexture(const std::string& file) {
    std::shared_ptr<Texture> texture = TextureCache::getInstance().getTexture(file);
    if (!texture) {
        // A failed load also drops the earlier picture, while the content size stays as it was.
        frame_.reset();
        return false;
    }
    // A frame over the whole texture lets files and atlas frames share the same drawing path.
    const Rect whole(0, 0, static_cast<float>(texture->width()),
                     static_cast<float>(texture->height()));
    setSpriteFrame(SpriteFrame::create(std::move(texture), whole));
    return true;
}

bool Scale9Sprite::setSpriteFrame(const std::string& name) {
    std::shared_ptr<SpriteFrame> frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        frame_.reset();
        return false;
    }
    setSpriteFrame(std::move(frame));
    return true;
}

void Scale9Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    frame_ = std::move(frame);
    const Size size = getContentSize();
    // A size counts as unset only while both sides are 0, so a later picture is stretched to the
    // size already there.
    if (frame_ && size.width == 0 && size.height == 0)
        setContentSize(frame_->getOriginalSize());
}

bool Scale9Sprite::hasPicture() const {
    return frame_ && frame_->getTexture();
}

Size Scale9Sprite::getOriginalSize() const {
    return frame_ ? frame_->getOriginalSize() : Size();
}

void Scale9Sprite::draw(RenderQueue& queue, const AffineTransform& transform,
                        const VisitState& displayed) {
    drawFilling(queue, transform, Color4B(displayed.color, displayed.opacity), getContentSize());
}

void Scale9Sprite::drawFilling(RenderQueue& queue, const AffineTransform& transform, Color4B color,
                               Size size) const {
    if (!hasPicture() || size.width <= 0 || size.height <= 0)
        return;
    const Size original = frame_->getOriginalSize();
    const Rect placed = frame_->getRectInOriginal();  // the stored pixels, y up
    if (placed.size.width <= 0 || placed.size.height <= 0)
        return;

    // Fixed borders of the picture: left, right, bottom, top.
    float left = 0, right = 0, bottom = 0, top = 0;
    if (scale9_) {
        Rect middle = capInsets_;
        // The default for a picture 30 points wide is a middle from 10 to 20, leaving borders of
        // 10 on both sides.
        if (middle == Rect()) {
            middle = Rect(original.width / 3, original.height / 3, original.width / 3,
                          original.height / 3);
        }
        left = std::clamp(middle.getMinX(), 0.0f, original.width);
        // Limited to what the left border leaves over, so insets that reach outside the picture
        // cannot put the source edges out of order.
        right = std::clamp(original.width - middle.getMaxX(), 0.0f, original.width - left);
        // The insets count y downwards, so their smallest y is the top border; from here on the
        // borders are used with y upwards.
        top = std::clamp(middle.getMinY(), 0.0f, original.height);
        bottom = std::clamp(original.height - middle.getMaxY(), 0.0f, original.height - top);
    }
    // Borders that do not fit shrink in proportion.
    const float shrinkX = left + right > size.width ? size.width / (left + right) : 1.0f;
    // Borders of 10 and 10 on a height of 12 give 12 / 20 = 0.6, so both become 6 and nothing is
    // left for the middle row.
    const float shrinkY = bottom + top > size.height ? size.height / (bottom + top) : 1.0f;

    // Source and output edges pair up by index. With scale9_ off the borders are 0, so the edges
    // are 0, 0, width, width and the centre piece alone covers the whole picture.
    const float srcX[4] = {0, left, original.width - right, original.width};
    const float srcY[4] = {0, bottom, original.height - top, original.height};
    float dstX[4] = {0, left * shrinkX, size.width - right * shrinkX, size.width};
    float dstY[4] = {0, bottom * shrinkY, size.height - top * shrinkY, size.height};
    // Where the picture is drawn upright, the piece edges go to whole output pixels, so
    // that neighbouring pieces meet exactly at any scale (no seams between them).
    const AffineTransform toPixels = queue.view() * transform;
    // Under rotation or skew an edge does not lie along a pixel line, so it is left alone; a scale
    // of 0 would divide by zero below.
    if (toPixels.b == 0 && toPixels.c == 0 && toPixels.a != 0 && toPixels.d != 0) {
        // An edge goes to pixels, is rounded and comes back: at scale 1.5 with no offset, 7
        // becomes 10.5, then 11, then 7.33. Neighbours read the same array entry, so they still
        // share the edge.
        for (float& x : dstX)
            x = (std::round(toPixels.a * x + toPixels.tx) - toPixels.tx) / toPixels.a;
        for (float& y : dstY)
            y = (std::round(toPixels.d * y + toPixels.ty) - toPixels.ty) / toPixels.d;
    }

    // The texture rectangle covers the stored pixels alone, so positions are measured from the
    // edges of placed, not from those of the untrimmed picture.
    const Rect uv = frame_->getUvRect();
    auto uAt = [&](float x) {
        return uv.getMinX() + (x - placed.getMinX()) / placed.size.width * uv.size.width;
    };
    auto vAt = [&](float y) {  // picture y grows upwards, texture v downwards
        return uv.getMinY() + (placed.getMaxY() - y) / placed.size.height * uv.size.height;
    };
    const Texture* texture = frame_->getTexture().get();

    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect src(srcX[col], srcY[row], srcX[col + 1] - srcX[col],
                           srcY[row + 1] - srcY[row]);
            const Rect dst(dstX[col], dstY[row], dstX[col + 1] - dstX[col],
                           dstY[row + 1] - dstY[row]);
            // Borders of 0 and a vanished middle end here, which also keeps the divisions by src's
            // width and height below from dividing by zero.
            if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 ||
                dst.size.height <= 0) {
                continue;
            }
            // Only the part of the piece that has stored pixels (trimmed frames).
            const Rect shown = src.intersection(placed);
            if (shown.size.width <= 0 || shown.size.height <= 0)
                continue;
            // These carry a cut piece over to the output in proportion: if trimming removed the
            // left quarter of src, the left quarter of dst stays empty too.
            auto toDstX = [&](float x) {
                return dst.getMinX() + (x - src.getMinX()) / src.size.width * dst.size.width;
            };
            auto toDstY = [&](float y) {
                return dst.getMinY() + (y - src.getMinY()) / src.size.height * dst.size.height;
            };
            const float x0 = toDstX(shown.getMinX()), x1 = toDstX(shown.getMaxX());
            const float y0 = toDstY(shown.getMinY()), y1 = toDstY(shown.getMaxY());
            const Vec2 corners[4] = {transform.apply({x0, y0}), transform.apply({x1, y0}),
                                     transform.apply({x0, y1}), transform.apply({x1, y1})};
            const float u0 = uAt(shown.getMinX()), u1 = uAt(shown.getMaxX());
            // The upper edge has the smaller v because v runs downwards, so the rectangle starts
            // at vTop to keep its height positive.
            const float vTop = vAt(shown.getMaxY()), vBottom = vAt(shown.getMinY());
            queue.addQuad(texture, corners, Rect(u0, vTop, u1 - u0, vBottom - vTop), color);
        }
    }
}

}  // namespace engine::ui
