#include "engine/render/RenderQueue.h"

#include <algorithm>

namespace engine {

namespace {

// Overlap of two pixel rectangles with some area in common (touching edges do not
// count: neighbouring rows may share an edge).
bool overlaps(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

Rect boundsOf(std::span<const Vertex> vertices) {
    float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
    for (const Vertex& v : vertices) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

void RenderQueue::begin(Renderer* renderer, const AffineTransform& view) {
    renderer_ = renderer;
    view_ = view;
    batches_.clear();
    clips_.clear();
}

void RenderQueue::end() {
    submit();
    if (renderer_)
        renderer_->setClipRect(std::nullopt);
    renderer_ = nullptr;
}

void RenderQueue::submit() {
    if (renderer_) {
        for (const Batch& b : batches_) {
            if (!b.indices.empty())
                renderer_->drawTriangles(b.texture, b.vertices, b.indices);
        }
    }
    batches_.clear();
}

RenderQueue::Batch& RenderQueue::batchFor(const Texture* texture, const Rect& bounds) {
    // Walk back from the newest batch: the primitive may join a batch of its texture
    // as long as nothing in the batches after it overlaps.
    for (std::size_t i = batches_.size(); i-- > 0;) {
        Batch& b = batches_[i];
        if (b.texture == texture)
            return b;
        const bool blocked = std::any_of(b.bounds.begin(), b.bounds.end(),
                                         [&](const Rect& r) { return overlaps(r, bounds); });
        if (blocked)
            break;
    }
    batches_.push_back(Batch{texture, {}, {}, {}});
    return batches_.back();
}

void RenderQueue::addQuad(const Texture* texture, const Vec2 corners[4], Rect uv, Color4B color) {
    if (color.a == 0)
        return;
    const float u0 = uv.getMinX(), v0 = uv.getMinY(), u1 = uv.getMaxX(), v1 = uv.getMaxY();
    const Vec2 p0 = toPixels(corners[0]), p1 = toPixels(corners[1]);
    const Vec2 p2 = toPixels(corners[2]), p3 = toPixels(corners[3]);
    const Vertex quad[4] = {{p0.x, p0.y, u0, v1, color},
                            {p1.x, p1.y, u1, v1, color},
                            {p2.x, p2.y, u0, v0, color},
                            {p3.x, p3.y, u1, v0, color}};
    const Rect bounds = boundsOf(quad);
    Batch& b = batchFor(texture, bounds);
    const int base = static_cast<int>(b.vertices.size());
    b.vertices.insert(b.vertices.end(), quad, quad + 4);
    for (int i : {0, 1, 2, 2, 1, 3})
        b.indices.push_back(base + i);
    b.bounds.push_back(bounds);
}

void RenderQueue::addTriangles(std::span<const Vec2> points, std::span<const int> indices,
                               Color4B color) {
    if (points.empty() || color.a == 0)
        return;
    std::vector<Vertex> converted;
    converted.reserve(points.size());
    for (Vec2 p : points) {
        const Vec2 q = toPixels(p);
        converted.push_back({q.x, q.y, 0, 0, color});
    }
    const Rect bounds = boundsOf(converted);
    Batch& b = batchFor(nullptr, bounds);
    const int base = static_cast<int>(b.vertices.size());
    b.vertices.insert(b.vertices.end(), converted.begin(), converted.end());
    for (int i : indices)
        b.indices.push_back(base + i);
    b.bounds.push_back(bounds);
}

void RenderQueue::addTriangles(const Texture* texture, std::span<const Vec2> points,
                               std::span<const Vec2> uvs, std::span<const Color4B> colors,
                               std::span<const int> indices) {
    if (points.empty())
        return;
    std::vector<Vertex> converted;
    converted.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 q = toPixels(points[i]);
        const Vec2 uv = i < uvs.size() ? uvs[i] : Vec2();
        const Color4B c = i < colors.size() ? colors[i] : Color4B();
        converted.push_back({q.x, q.y, uv.x, uv.y, c});
    }
    const Rect bounds = boundsOf(converted);
    Batch& b = batchFor(texture, bounds);
    const int base = static_cast<int>(b.vertices.size());
    b.vertices.insert(b.vertices.end(), converted.begin(), converted.end());
    for (int i : indices)
        b.indices.push_back(base + i);
    b.bounds.push_back(bounds);
}

void RenderQueue::applyClip() {
    if (!renderer_)
        return;
    if (clips_.empty()) {
        renderer_->setClipRect(std::nullopt);
    } else {
        renderer_->setClipRect(view_.applyToRect(clips_.back()));
    }
}

void RenderQueue::pushClip(const Rect& world) {
    submit();
    clips_.push_back(clips_.empty() ? world : clips_.back().intersection(world));
    applyClip();
}

void RenderQueue::popClip() {
    if (clips_.empty())
        return;
    submit();
    clips_.pop_back();
    applyClip();
}

std::optional<Rect> RenderQueue::currentClip() const {
    if (clips_.empty())
        return std::nullopt;
    return clips_.back();
}

}  // namespace engine
