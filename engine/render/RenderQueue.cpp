/*
 * Turns primitives in world points into batches of pixel vertices, one draw call per batch. Each
 * add maps its points through view_, drops the primitive if the clip hides it, lets batchFor pick
 * a batch and appends the vertices with shifted indices. Batches wait until submit sends them in
 * order, at a clip change or in end. begin must come first, because positions are converted as
 * they are added, and textures must stay alive until submit, because batches hold plain pointers
 * to them.
 */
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

// Needs at least one vertex. Taking the minimum and maximum keeps width and height from going
// negative even when the view flips an axis.
Rect boundsOf(std::span<const Vertex> vertices) {
    float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
    for (const Vertex& v : vertices) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

void RenderQueue::Batch::add(const Rect& r) {
    // An empty bounds list marks a fresh batch. batchFor clears the list but not the edges, so the
    // first rectangle must overwrite the stale box rather than extend it.
    if (bounds.empty()) {
        minX = r.getMinX(), maxX = r.getMaxX(), minY = r.getMinY(), maxY = r.getMaxY();
    } else {
        minX = std::min(minX, r.getMinX()), maxX = std::max(maxX, r.getMaxX());
        minY = std::min(minY, r.getMinY()), maxY = std::max(maxY, r.getMaxY());
    }
    bounds.push_back(r);
}

bool RenderQueue::Batch::mayOverlap(const Rect& r) const {
    if (bounds.empty())
        return false;
    // A box begun by a primitive with a NaN corner stays NaN: it cannot rule anything out.
    if (!(minX <= maxX && minY <= maxY))
        return true;
    // True here is only a hint: rectangles spanning 0 to 10 and 90 to 100 make a box from 0 to
    // 100, which one from 40 to 50 hits without touching either. batchFor then tests the
    // rectangles one by one.
    return minX < r.getMaxX() && r.getMinX() < maxX && minY < r.getMaxY() && r.getMinY() < maxY;
}

void RenderQueue::begin(Renderer* renderer, const AffineTransform& view) {
    renderer_ = renderer;
    view_ = view;
    used_ = 0;
    clips_.clear();
    clipPixels_.reset();
}

void RenderQueue::end() {
    // The last batches go out while their clip is still set on the renderer; only then is it
    // removed.
    submit();
    if (renderer_)
        renderer_->setClipRect(std::nullopt);
    renderer_ = nullptr;
}

void RenderQueue::submit() {
    if (renderer_) {
        for (std::size_t i = 0; i < used_; ++i) {
            const Batch& b = batches_[i];
            // A batch without indices must not be sent, since an empty index list means "take the
            // vertices in order" to the renderer.
            if (!b.indices.empty())
                renderer_->drawTriangles(b.texture, b.vertices, b.indices);
        }
    }
    // Reset even when there is no renderer, so that batches do not pile up.
    used_ = 0;
}

RenderQueue::Batch& RenderQueue::batchFor(const Texture* texture, const Rect& bounds) {
    // Walk back from the newest batch: the primitive may join a batch of its texture
    // as long as nothing in the batches after it overlaps.
    for (std::size_t i = used_; i-- > 0;) {
        Batch& b = batches_[i];
        // The texture is compared before the overlap: a primitive may cover others in its own
        // batch, because it is appended after them. With batches A then B, a new A quad joins the
        // first if it misses everything in B, and otherwise starts a third batch.
        if (b.texture == texture)
            return b;
        const bool blocked =
            b.mayOverlap(bounds) && std::any_of(b.bounds.begin(), b.bounds.end(),
                                                [&](const Rect& r) { return overlaps(r, bounds); });
        if (blocked)
            break;
    }
    // Growing the vector may move the batches, so a returned reference holds only until the next
    // call.
    if (used_ == batches_.size())
        batches_.emplace_back();
    Batch& b = batches_[used_++];
    b.texture = texture;
    b.vertices.clear();
    b.indices.clear();
    b.bounds.clear();
    return b;
}

void RenderQueue::addQuad(const Texture* texture, const Vec2 corners[4], Rect uv, Color4B color) {
    if (color.a == 0)
        return;
    const float u0 = uv.getMinX(), v0 = uv.getMinY(), u1 = uv.getMaxX(), v1 = uv.getMaxY();
    const Vec2 p0 = toPixels(corners[0]), p1 = toPixels(corners[1]);
    const Vec2 p2 = toPixels(corners[2]), p3 = toPixels(corners[3]);
    // Texture rows run downwards, so the bottom corners take v1 and the top ones v0.
    const Vertex quad[4] = {{p0.x, p0.y, u0, v1, color},
                            {p1.x, p1.y, u1, v1, color},
                            {p2.x, p2.y, u0, v0, color},
                            {p3.x, p3.y, u1, v0, color}};
    const Rect bounds = boundsOf(quad);
    if (clippedAway(bounds))
        return;
    Batch& b = batchFor(texture, bounds);
    // Indices count from the start of the batch: a second quad has base 4 and adds 4, 5, 6, 6, 5,
    // 7.
    const int base = static_cast<int>(b.vertices.size());
    b.vertices.insert(b.vertices.end(), quad, quad + 4);
    for (int i : {0, 1, 2, 2, 1, 3})
        b.indices.push_back(base + i);
    b.add(bounds);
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
    if (clippedAway(bounds))
        return;
    Batch& b = batchFor(nullptr, bounds);
    const int base = static_cast<int>(b.vertices.size());
    b.vertices.insert(b.vertices.end(), converted.begin(), converted.end());
    // The indices must lie within points, as the shift would make a larger one refer to another
    // primitive's vertices.
    for (int i : indices)
        b.indices.push_back(base + i);
    b.add(bounds);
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
        // Points beyond the end of uvs or colors get default values, so either span may be shorter
        // than points or empty.
        const Vec2 uv = i < uvs.size() ? uvs[i] : Vec2();
        const Color4B c = i < colors.size() ? colors[i] : Color4B();
        converted.push_back({q.x, q.y, uv.x, uv.y, c});
    }
    const Rect bounds = boundsOf(converted);
    if (clippedAway(bounds))
        return;
    Batch& b = batchFor(texture, bounds);
    const int base = static_cast<int>(b.vertices.size());
    b.vertices.insert(b.vertices.end(), converted.begin(), converted.end());
    for (int i : indices)
        b.indices.push_back(base + i);
    b.add(bounds);
}

void RenderQueue::applyClip() {
    if (clips_.empty()) {
        clipPixels_.reset();
    } else {
        clipPixels_ = view_.applyToRect(clips_.back());
    }
    if (renderer_)
        renderer_->setClipRect(clipPixels_);
}

bool RenderQueue::clippedAway(const Rect& bounds) const {
    // The renderer draws a pixel whose centre is inside both the clip and the primitive,
    // so a primitive whose bounds stay a pixel away from the clip leaves no pixel (the
    // pixel of room covers rounding of the edges).
    if (!clipPixels_)
        return false;
    const Rect& c = *clipPixels_;
    // With a clip from 100 to 200, bounds ending at 98.5 are dropped and bounds ending at 99.5 are
    // kept. A NaN edge fails its comparisons, so it never causes a drop by itself.
    return bounds.getMaxX() < c.getMinX() - 1 || c.getMaxX() + 1 < bounds.getMinX() ||
           bounds.getMaxY() < c.getMinY() - 1 || c.getMaxY() + 1 < bounds.getMinY();
}

void RenderQueue::pushClip(const Rect& world) {
    // What was added under the old clip has to be drawn before the renderer's clip changes.
    submit();
    // Each entry is already cut by the one below it, so the top alone is the whole clip and
    // popping restores the outer one.
    clips_.push_back(clips_.empty() ? world : clips_.back().intersection(world));
    applyClip();
}

void RenderQueue::popClip() {
    // A pop without a matching push is ignored and sends nothing.
    if (clips_.empty())
        return;
    submit();
    clips_.pop_back();
    applyClip();
}

bool RenderQueue::isClippedAway(const Vec2 corners[4]) const {
    if (!clipPixels_)
        return false;
    const Vec2 p0 = toPixels(corners[0]), p1 = toPixels(corners[1]);
    const Vec2 p2 = toPixels(corners[2]), p3 = toPixels(corners[3]);
    // The box around the mapped corners also covers rotated quads; it may be larger than the quad,
    // which errs towards drawing.
    const float x0 = std::min({p0.x, p1.x, p2.x, p3.x}), x1 = std::max({p0.x, p1.x, p2.x, p3.x});
    const float y0 = std::min({p0.y, p1.y, p2.y, p3.y}), y1 = std::max({p0.y, p1.y, p2.y, p3.y});
    return clippedAway(Rect(x0, y0, x1 - x0, y1 - y0));
}

std::optional<Rect> RenderQueue::currentClip() const {
    if (clips_.empty())
        return std::nullopt;
    return clips_.back();
}

}  // namespace engine
