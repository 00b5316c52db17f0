/*
 * Sizes full-window nodes to the director's visible size when they are constructed, and draws a
 * colour layer as one rectangle in the displayed colour and opacity.
 */
#include "engine/scene/Scene.h"

#include "engine/render/RenderQueue.h"
#include "engine/scene/Director.h"

namespace engine {

Scene::Scene() {
    setContentSize(Director::getInstance()->getVisibleSize());
    setHeightFollow(HeightFollow::Stretch);
}

Layer::Layer() {
    setContentSize(Director::getInstance()->getVisibleSize());
    setHeightFollow(HeightFollow::Stretch);
}

// The panel constructor runs first and leaves a 0 x 0 layer that does not follow the window; this
// body then sets the full size and the stretching again.
LayerColor::LayerColor(Color4B color) : LayerColor(color, 0, 0) {
    setContentSize(Director::getInstance()->getVisibleSize());
    setHeightFollow(HeightFollow::Stretch);
}

LayerColor::LayerColor(Color4B color, float width, float height) {
    // A layer of a given size is a panel: it follows the window only when asked to.
    setHeightFollow(HeightFollow::None);
    setContentSize(Size(width, height));
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& transform,
                      const VisitState& displayed) {
    const Size size = getContentSize();
    const Vec2 points[4] = {transform.apply({0, 0}), transform.apply({size.width, 0}),
                            transform.apply({0, size.height}),
                            transform.apply({size.width, size.height})};
    // Corners 0..3 are bottom-left, bottom-right, top-left and top-right, so the two triangles
    // share the diagonal 1-2.
    static const int kQuad[6] = {0, 1, 2, 2, 1, 3};
    queue.addTriangles(points, kQuad, Color4B(displayed.color, displayed.opacity));
}

}  // namespace engine
