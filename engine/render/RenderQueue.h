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
// them. Fully transparent primitives are dropped, and so are those wholly outside the
// clip (a long list draws only the rows that show).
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
    // Whether something within these world corners (as addQuad takes them) would leave
    // no pixel inside the current clip, so that a node may skip its primitives there.
    bool isClippedAway(const Vec2 corners[4]) const;

    const AffineTransform& view() const { return view_; }
    Renderer* renderer() const { return renderer_; }

  private:
    struct Batch {
        const Texture* texture = nullptr;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        std::vector<Rect> bounds;  // pixel bounds of every primitive in it
        // The box around all of bounds, as edges computed like Rect's own, so that a
        // primitive outside it is known to overlap none of them without looking.
        float minX = 0, minY = 0, maxX = 0, maxY = 0;

        void add(const Rect& r);
        bool mayOverlap(const Rect& r) const;
    };

    // The batch a primitive with these pixel bounds goes into.
    Batch& batchFor(const Texture* texture, const Rect& bounds);
    void submit();
    void applyClip();
    bool clippedAway(const Rect& bounds) const;
    Vec2 toPixels(Vec2 world) const { return view_.apply(world); }

    Renderer* renderer_ = nullptr;
    AffineTransform view_;
    // The batches of the current clip segment, in drawing order, are the first used_.
    // The others keep their storage from earlier segments and frames: a frame refills
    // the vectors the last one grew instead of allocating them again.
    std::vector<Batch> batches_;
    std::size_t used_ = 0;
    std::vector<Rect> clips_;         // world rectangles, already intersected
    std::optional<Rect> clipPixels_;  // the innermost clip in output pixels
};

}  // namespace engine
