#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

// Collects what a frame draws while the scene graph is visited and hands it to the
// renderer in as few calls as possible. Positions come in world design points (origin
// bottom-left, y up) and are mapped to output pixels by the view transform.
//
// Batching: a primitive joins the most recent batch of its texture when nothing drawn
// after that batch overlaps it, so moving it earlier cannot change the picture. A
// list of rows, each with an icon, text and a separator, thus goes out as one draw per
// texture instead of several per row. Clip changes are barriers: nothing moves across
// them. Fully transparent primitives are dropped.
class RenderQueue {
  public:
    // Starts a frame on renderer; view maps design points to output pixels.
    void begin(Renderer* renderer, const AffineTransform& view);
    // Sends what is pending; call once at the end of the visit.
    void end();

    // A textured quad. corners are world points: bottom-left, bottom-right, top-left,
    // top-right; uv is (u0, v0) top-left to (u1, v1) bottom-right of the texture.
    void addQuad(const Texture* texture, const Vec2 corners[4], Rect uv, Color4B color);
    // Untextured triangles (given by indices into points), one colour.
    void addTriangles(std::span<const Vec2> points, std::span<const int> indices, Color4B color);
    // Textured triangles with a colour per point.
    void addTriangles(const Texture* texture, std::span<const Vec2> points,
                      std::span<const Vec2> uvs, std::span<const Color4B> colors,
                      std::span<const int> indices);

    // Clipping to a world rectangle, nested clips intersect.
    void pushClip(const Rect& world);
    void popClip();
    // The current clip in world points, if any.
    std::optional<Rect> currentClip() const;

    const AffineTransform& view() const { return view_; }
    Renderer* renderer() const { return renderer_; }

  private:
    struct Batch {
        const Texture* texture;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        std::vector<Rect> bounds;  // pixel bounds of every primitive in it
    };

    // The batch a primitive with these pixel bounds goes into.
    Batch& batchFor(const Texture* texture, const Rect& bounds);
    void submit();
    void applyClip();
    Vec2 toPixels(Vec2 world) const { return view_.apply(world); }

    Renderer* renderer_ = nullptr;
    AffineTransform view_;
    std::vector<Batch> batches_;  // of the current clip segment, in drawing order
    std::vector<Rect> clips_;     // world rectangles, already intersected
};

}  // namespace engine
