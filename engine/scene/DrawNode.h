#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

// A node that draws shapes made of coloured triangles: convex polygons with an
// optional border, rectangles, rounded rectangles, lines, round-capped segments and
// dots. Shapes are given in the node's own space and kept until clear(); they are
// tinted by the node's displayed colour and opacity, and all of them go to the
// renderer as one batch.
//
// A border is centred on the polygon's outline: half of borderWidth lies inside it
// and half outside. The fill stops where the border begins, and both share those
// vertices, so nothing shows through between them and a translucent border is not
// blended over the fill. No anti-aliasing.
class DrawNode : public Node {
  public:
    DrawNode() = default;
    static std::unique_ptr<DrawNode> create() { return std::make_unique<DrawNode>(); }

    // A convex polygon (either winding). A transparent fill or a zero width (or
    // transparent colour) border is left out. Fewer than three distinct points draw
    // nothing.
    void drawPolygon(std::span<const Vec2> points, Color4B fillColor, float borderWidth,
                     Color4B borderColor);
    // Filled rectangle between two opposite corners.
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4B color);
    // Outline of a rectangle, width wide, centred on its edges.
    void drawRect(Vec2 origin, Vec2 destination, Color4B color, float width = 1.0f);
    // A rectangle with corners rounded by radius (at most half the shorter side).
    void drawRoundedRect(const Rect& rect, float radius, Color4B fillColor,
                         float borderWidth = 0.0f, Color4B borderColor = Color4B(0, 0, 0, 0));
    // A straight band width wide with square ends at from and to.
    void drawLine(Vec2 from, Vec2 to, Color4B color, float width = 1.0f);
    // A band 2 * radius wide with round ends centred on from and to.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4B color);
    // A filled circle.
    void drawDot(Vec2 center, float radius, Color4B color);
    void clear();

    // The outline of a rounded rectangle, counter-clockwise, for drawPolygon.
    // segmentsPerCorner 0 picks a count from the radius (short straight pieces).
    static std::vector<Vec2> roundedRectPoints(const Rect& rect, float radius,
                                               int segmentsPerCorner = 0);

    std::size_t getTriangleCount() const { return indices_.size() / 3; }

    void draw(RenderQueue& queue, const AffineTransform& transform,
              const VisitState& displayed) override;

  private:
    int addPoint(Vec2 p, Color4B color);
    void addFan(std::span<const Vec2> convex, Color4B color);

    std::vector<Vec2> points_;
    std::vector<Color4B> colors_;
    std::vector<int> indices_;
    // Per-frame scratch: world positions and tinted colours.
    std::vector<Vec2> worldPoints_;
    std::vector<Color4B> tinted_;
    std::vector<Vec2> uvs_;
};

}  // namespace engine
