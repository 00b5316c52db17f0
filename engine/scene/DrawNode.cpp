/*
 * Turns simple shapes into coloured triangles and hands them to the render queue as one batch. The
 * shape methods build an outline and pass it to drawPolygon, which tidies it and appends the
 * result through addFan and addPoint. points_ and colors_ run in parallel and indices_ holds
 * positions in them, three per triangle, so they have to grow and be cleared together. Shapes pile
 * up until clear(), and draw transforms and tints copies, leaving the stored shapes as they were
 * given.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/RenderQueue.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Points closer than this are one point.
constexpr float kSamePoint = 1e-4f;
// A border corner is pushed out at most this many half-widths, so a sharp corner
// gets a short bevel-like tip instead of a long spike.
constexpr float kMiterLimit = 4.0f;

bool visible(Color4B c) {
    return c.a != 0;
}

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// A zero vector comes back as zero instead of being divided by its length; drawLine and the corner
// code in drawPolygon test for that result.
Vec2 normalized(Vec2 v) {
    const float len = v.length();
    return len > 0 ? v / len : Vec2(0, 0);
}

// Pieces for an arc of angle radians at radius r: short enough that the curve looks
// round at the sizes the game draws.
int arcSegments(float radius, float angle) {
    // One piece per 3 units of arc length, rounded up: a quarter turn at radius 10 is about 15.7
    // long and gets 6 pieces. Lengths are in the node's own space, so scaling the node up does not
    // add pieces.
    const float length = radius * angle;
    return std::clamp(static_cast<int>(std::ceil(length / 3.0f)), 2, 64);
}

// The polygon without repeated points, counter-clockwise.
std::vector<Vec2> cleanOutline(std::span<const Vec2> points) {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points) {
        // Only neighbours are compared. A repeated point would make an edge of no length, which
        // has no direction for the corner code to use.
        if (out.empty() || out.back().distance(p) > kSamePoint)
            out.push_back(p);
    }
    // An outline that ends where it began would also have an edge of no length, from the last
    // point back to the first.
    while (out.size() > 1 && out.back().distance(out.front()) <= kSamePoint)
        out.pop_back();
    // Twice the signed area: the unit square taken counter-clockwise sums to 2, and clockwise to
    // -2. A negative sum is reversed because drawPolygon's edge normals point outward only for
    // counter-clockwise outlines.
    float area2 = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Vec2 a = out[i], b = out[(i + 1) % out.size()];
        area2 += a.x * b.y - b.x * a.y;
    }
    if (area2 < 0)
        std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

int DrawNode::addPoint(Vec2 p, Color4B color) {
    points_.push_back(p);
    colors_.push_back(color);
    return static_cast<int>(points_.size()) - 1;
}

// Every triangle shares the first point, so n points give n - 2 triangles: four points give
// (0,1,2) and (0,2,3). This covers the shape exactly only when it is convex.
void DrawNode::addFan(std::span<const Vec2> convex, Color4B color) {
    if (convex.size() < 3)
        return;
    const int first = addPoint(convex[0], color);
    for (std::size_t i = 1; i < convex.size(); ++i)
        addPoint(convex[i], color);
    for (int i = 1; i + 1 < static_cast<int>(convex.size()); ++i) {
        indices_.insert(indices_.end(), {first, first + i, first + i + 1});
    }
}

void DrawNode::drawPolygon(std::span<const Vec2> points, Color4B fillColor, float borderWidth,
                           Color4B borderColor) {
    const std::vector<Vec2> outline = cleanOutline(points);
    const std::size_t n = outline.size();
    if (n < 3)
        return;
    const bool border = borderWidth > 0 && visible(borderColor);
    // Without a border the fill reaches the outline itself; with one it stops at the inner ring
    // computed below.
    if (!border) {
        if (visible(fillColor))
            addFan(outline, fillColor);
        return;
    }

    // Each corner moves along the bisector of its two edge normals, far enough that
    // both edges move by half the border width (a mitred corner).
    const float half = borderWidth * 0.5f;
    std::vector<Vec2> inner(n), outer(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 prev = outline[(i + n - 1) % n], cur = outline[i], next = outline[(i + 1) % n];
        const Vec2 dIn = normalized(cur - prev), dOut = normalized(next - cur);
        const Vec2 nIn(dIn.y, -dIn.x), nOut(dOut.y, -dOut.x);  // outward for counter-clockwise
        Vec2 miter = normalized(nIn + nOut);
        // The two normals cancel out when the outline turns straight back on itself, leaving no
        // bisector, so the next edge's normal is used.
        if (miter == Vec2(0, 0))
            miter = nOut;
        // This is the cosine between the bisector and the edge normal, and dividing by it makes
        // the edges move by half. At a square corner it is 0.707, so the corner moves 1.414
        // half-widths. The lower bound of 0.25 is what enforces the miter limit.
        const float along = std::max(dot(miter, nOut), 1.0f / kMiterLimit);
        const Vec2 offset = miter * (half / along);
        inner[i] = cur - offset;
        outer[i] = cur + offset;
    }
    if (visible(fillColor))
        addFan(inner, fillColor);
    // Taken after the fill is added, so the ring's indices start past the fill's points. Inner and
    // outer points alternate: corner i is at base + 2i and base + 2i + 1.
    const int base = static_cast<int>(points_.size());
    for (std::size_t i = 0; i < n; ++i) {
        addPoint(inner[i], borderColor);
        addPoint(outer[i], borderColor);
    }
    for (int i = 0; i < static_cast<int>(n); ++i) {
        // The last edge wraps to corner 0. With base 0 and four corners, edge 3 joins points 6 and
        // 7 to 0 and 1, as triangles (6,7,0) and (0,7,1).
        const int j = (i + 1) % static_cast<int>(n);
        const int in0 = base + 2 * i, out0 = in0 + 1, in1 = base + 2 * j, out1 = in1 + 1;
        indices_.insert(indices_.end(), {in0, out0, in1, in1, out0, out1});
    }
}

// The corners may come in either order, as cleanOutline repairs the winding. A rectangle with no
// width or no height collapses to fewer than three points and draws nothing.
void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4B color) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination,
                             Vec2(origin.x, destination.y)};
    drawPolygon(corners, color, 0, color);
}

void DrawNode::drawRect(Vec2 origin, Vec2 destination, Color4B color, float width) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination,
                             Vec2(origin.x, destination.y)};
    drawPolygon(corners, Color4B(0, 0, 0, 0), width, color);
}

void DrawNode::drawRoundedRect(const Rect& rect, float radius, Color4B fillColor, float borderWidth,
                               Color4B borderColor) {
    drawPolygon(roundedRectPoints(rect, radius), fillColor, borderWidth, borderColor);
}

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4B color, float width) {
    const Vec2 dir = normalized(to - from);
    if (dir == Vec2(0, 0) || width <= 0)
        return;
    // Perpendicular to the line and half the width long: from (0,0) to (10,0) at width 2 it is
    // (0,1), so the band covers y from -1 to 1.
    const Vec2 side = Vec2(-dir.y, dir.x) * (width * 0.5f);
    const Vec2 corners[4] = {from - side, to - side, to + side, from + side};
    drawPolygon(corners, color, 0, color);
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4B color) {
    if (radius <= 0)
        return;
    const Vec2 d = to - from;
    if (d.length() <= kSamePoint) {
        drawDot(from, radius, color);
        return;
    }
    // A stadium: a half circle around to, then one around from.
    const float heading = std::atan2(d.y, d.x);
    const int pieces = arcSegments(radius, kPi);
    std::vector<Vec2> outline;
    outline.reserve(static_cast<std::size_t>(2 * pieces + 2));
    // The first half circle runs from heading - 90 to heading + 90 degrees around to, the second
    // carries on to heading + 270 around from. The straight sides are simply the edges between the
    // two arcs.
    for (int end = 0; end < 2; ++end) {
        const Vec2 c = end == 0 ? to : from;
        const float start = heading - kPi * 0.5f + kPi * static_cast<float>(end);
        // Both ends of the arc are included, hence pieces + 1 points for each half.
        for (int i = 0; i <= pieces; ++i) {
            const float a = start + kPi * static_cast<float>(i) / static_cast<float>(pieces);
            outline.push_back(c + Vec2(std::cos(a), std::sin(a)) * radius);
        }
    }
    drawPolygon(outline, color, 0, color);
}

void DrawNode::drawDot(Vec2 center, float radius, Color4B color) {
    if (radius <= 0)
        return;
    // A small dot would look angular with few pieces: radius 5 asks for 11 and gets 12.
    const int pieces = std::max(arcSegments(radius, 2 * kPi), 12);
    std::vector<Vec2> outline;
    outline.reserve(static_cast<std::size_t>(pieces));
    // Stops one short of the full turn, which would repeat the first point.
    for (int i = 0; i < pieces; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(pieces);
        outline.push_back(center + Vec2(std::cos(a), std::sin(a)) * radius);
    }
    drawPolygon(outline, color, 0, color);
}

std::vector<Vec2> DrawNode::roundedRectPoints(const Rect& rect, float radius,
                                              int segmentsPerCorner) {
    // A rectangle with negative width or height is put in order first, which also keeps the upper
    // bound of the clamp below from going negative.
    const float x0 = std::min(rect.getMinX(), rect.getMaxX());
    const float x1 = std::max(rect.getMinX(), rect.getMaxX());
    const float y0 = std::min(rect.getMinY(), rect.getMaxY());
    const float y1 = std::max(rect.getMinY(), rect.getMaxY());
    // At most half the shorter side, so opposite arcs cannot overlap: a 100 by 20 rectangle with
    // radius 30 gets 10. Neighbouring arcs then meet in the same point, which drawPolygon drops.
    const float r = std::clamp(radius, 0.0f, std::min(x1 - x0, y1 - y0) * 0.5f);
    if (r <= 0)
        return {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1)};
    const int pieces = segmentsPerCorner > 0 ? segmentsPerCorner : arcSegments(r, kPi * 0.5f);
    // Corner centres counter-clockwise from the bottom-right, each arc a quarter turn.
    const Vec2 centres[4] = {Vec2(x1 - r, y0 + r), Vec2(x1 - r, y1 - r), Vec2(x0 + r, y1 - r),
                             Vec2(x0 + r, y0 + r)};
    std::vector<Vec2> out;
    out.reserve(static_cast<std::size_t>(4 * (pieces + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        // Corner 0 starts pointing straight down and each later corner starts a quarter turn
        // further on, so one arc ends in the direction where the next begins.
        const float start = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(corner);
        for (int i = 0; i <= pieces; ++i) {
            const float a = start + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(pieces);
            out.push_back(centres[corner] + Vec2(std::cos(a), std::sin(a)) * r);
        }
    }
    return out;
}

void DrawNode::clear() {
    points_.clear();
    colors_.clear();
    indices_.clear();
}

void DrawNode::draw(RenderQueue& queue, const AffineTransform& transform,
                    const VisitState& displayed) {
    if (indices_.empty())
        return;
    worldPoints_.resize(points_.size());
    tinted_.resize(colors_.size());
    // The batch has no texture, but the queue is still given one texture coordinate per point.
    uvs_.assign(points_.size(), Vec2(0, 0));
    auto scale = [](std::uint8_t a, std::uint8_t b) {
        // Multiplies two 0..255 values as fractions, rounded to nearest. 255 leaves the other
        // value unchanged, and 128 with 128 gives 64.
        return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
    };
    for (std::size_t i = 0; i < points_.size(); ++i) {
        worldPoints_[i] = transform.apply(points_[i]);
        const Color4B c = colors_[i];
        tinted_[i] = Color4B(scale(c.r, displayed.color.r), scale(c.g, displayed.color.g),
                             scale(c.b, displayed.color.b), scale(c.a, displayed.opacity));
    }
    queue.addTriangles(nullptr, worldPoints_, uvs_, tinted_, indices_);
}

}  // namespace engine
