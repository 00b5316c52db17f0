/*
 * Draws a panel's solid background as two triangles, its colour and opacity multiplied by what the
 * visit passes down.
 */
#include "engine/ui/Layout.h"

#include "engine/render/RenderQueue.h"

namespace engine::ui {

namespace {

std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
    // The added 127 rounds to nearest where plain division would cut off: 150 * 100 = 15000, and
    // 15127 / 255 gives 59, not 58. A factor of 255 leaves the other value unchanged.
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

}  // namespace

Layout::Layout() {
    setAnchorPoint(Vec2(0, 0));
}

void Layout::draw(RenderQueue& queue, const AffineTransform& transform,
                  const VisitState& displayed) {
    if (backGroundType_ != BackGroundColorType::Solid)
        return;
    const Size size = getContentSize();
    const Color3B tint = displayed.color;
    const Color4B color(multiply(backGroundColor_.r, tint.r), multiply(backGroundColor_.g, tint.g),
                        multiply(backGroundColor_.b, tint.b),
                        multiply(backGroundOpacity_, displayed.opacity));
    const Vec2 points[4] = {transform.apply({0, 0}), transform.apply({size.width, 0}),
                            transform.apply({0, size.height}),
                            transform.apply({size.width, size.height})};
    // The two triangles share the edge between points 1 and 2.
    static const int kQuad[6] = {0, 1, 2, 2, 1, 3};
    queue.addTriangles(points, kQuad, color);
}

}  // namespace engine::ui
