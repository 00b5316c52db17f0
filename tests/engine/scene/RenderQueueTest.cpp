/*
 * Checks how the queue turns quads into draw calls: which ones it may join by texture, which it
 * must keep apart and which it leaves out. A recording renderer takes the place of a real one and
 * notes each draw it receives. Every test brackets its quads between begin and end, then compares
 * the recorded draws in order, so both the grouping and the painting order are covered.
 */
#include "engine/render/RenderQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Has an id but no picture behind it; the tests tell textures apart by address alone.
class TestTexture : public Texture {
  public:
    explicit TestTexture(std::uint64_t id) : Texture(1, 1, id) {}
};

// Records the texture of every draw and whether a clip was set.
class RecordingRenderer : public Renderer {
  public:
    Size outputSize() const override { return {640, 1136}; }
    std::shared_ptr<Texture> createTexture(const Image&) override {
        return std::make_shared<TestTexture>(++ids_);
    }
    void updateTexture(Texture&, int, int, const Image&) override {}
    void beginFrame(Color4B) override {}
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override {
        // Six indices make the two triangles of one quad, so 12 indices count as 2 quads. The clip
        // flag is the one in force at the time of the draw.
        draws.push_back({texture, indices.size() / 6, clip_});
        std::vector<Vec2> corners;
        for (int i : indices) {
            // Returning here leaves drawnCorners shorter than draws, which is why a test checks
            // badIndices before it looks at corners.
            if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
                badIndices = true;
                return;
            }
            // Points are stored with their indices already resolved, so a comparison does not
            // depend on how the vertices are numbered.
            corners.emplace_back(vertices[static_cast<std::size_t>(i)].x,
                                 vertices[static_cast<std::size_t>(i)].y);
        }
        vertexCounts.push_back(vertices.size());
        drawnCorners.push_back(std::move(corners));
    }
    void setClipRect(const std::optional<Rect>& pixels) override { clip_ = pixels.has_value(); }
    void endFrame() override {}
    bool readPixels(Image&, std::string&) override { return false; }

    std::uint64_t ids_ = 0;
    bool clip_ = false;
    struct Draw {
        const Texture* texture;
        std::size_t quads;
        bool clipped;
        bool operator==(const Draw&) const = default;
    };
    std::vector<Draw> draws;
    // Per draw: how many vertices came with it and the points its indices name.
    std::vector<std::size_t> vertexCounts;
    std::vector<std::vector<Vec2>> drawnCorners;
    // Nothing clears this between frames, so a bad index in an earlier frame is still seen at the
    // end.
    bool badIndices = false;
};

// Lists the corners row by row, lower y first, left before right. The expected triangle order 0 1
// 2 2 1 3 further down relies on this numbering.
void quad(RenderQueue& q, const Texture* t, Rect r, std::uint8_t alpha = 255) {
    const Vec2 c[4] = {{r.getMinX(), r.getMinY()},
                       {r.getMaxX(), r.getMinY()},
                       {r.getMinX(), r.getMaxY()},
                       {r.getMaxX(), r.getMaxY()}};
    q.addQuad(t, c, Rect(0, 0, 1, 1), Color4B(255, 255, 255, alpha));
}

}  // namespace

TEST(RenderQueue, BatchesByTextureWithoutChangingWhatOverlaps) {
    RecordingRenderer renderer;
    Image pixel{1, 1, {255, 255, 255, 255}};
    auto icons = renderer.createTexture(pixel);
    auto glyphs = renderer.createTexture(pixel);
    const Texture* A = icons.get();
    const Texture* G = glyphs.get();
    using D = RecordingRenderer::Draw;

    struct Case {
        const char* name;
        std::function<void(RenderQueue&)> draw;
        std::vector<D> expected;
    };
    const Case cases[] = {
        {"rows of icon and text share two draws",
         [&](RenderQueue& q) {
             // Icons end at x 80 and text starts at 100, while each separator lies 50 below its
             // row's text. Nothing of one texture touches the other, so five rows may be reordered
             // into 10 icon quads and 5 text quads.
             for (int row = 0; row < 5; ++row) {
                 const float y = static_cast<float>(row * 100);
                 quad(q, A, {0, y, 80, 80});
                 quad(q, G, {100, y, 300, 40});
                 quad(q, A, {0, y + 90, 640, 2});  // separator
             }
         },
         {D{A, 10, false}, D{G, 5, false}}},
        {"text over a picture stays over it",
         [&](RenderQueue& q) {
             quad(q, A, {0, 0, 200, 200});
             quad(q, G, {50, 50, 100, 40});
             // Shares its texture with the first quad, but joining that batch would paint it under
             // the text it overlaps, so a third draw is needed.
             quad(q, A, {60, 60, 10, 10});  // a badge drawn over the text
         },
         {D{A, 1, false}, D{G, 1, false}, D{A, 1, false}}},
        {"clips are barriers",
         [&](RenderQueue& q) {
             // Three quads of one texture that do not overlap would make a single draw; only the
             // change of clip keeps them apart.
             quad(q, A, {0, 0, 10, 10});
             q.pushClip({0, 0, 640, 500});
             quad(q, A, {20, 20, 10, 10});
             q.popClip();
             quad(q, A, {40, 40, 10, 10});
         },
         {D{A, 1, false}, D{A, 1, true}, D{A, 1, false}}},
        {"what lies wholly outside the clip is not sent",
         [&](RenderQueue& q) {
             q.pushClip({0, 0, 640, 500});
             quad(q, A, {0, 0, 10, 10});
             quad(q, G, {0, 800, 10, 10});  // would have split the icons' batch
             // Spans y 495 to 505 across the clip's edge at 500. It is sent whole and counts as
             // the second quad of the clipped draw.
             quad(q, A, {0, 495, 10, 10});  // partly inside
             // Starts at x 700, beyond the clip's right edge at 640.
             quad(q, G, {700, 0, 10, 10});
             q.popClip();
             quad(q, G, {0, 800, 10, 10});  // no clip: sent
         },
         {D{A, 2, true}, D{G, 1, false}}},
        {"transparent quads draw nothing",
         [&](RenderQueue& q) {
             quad(q, A, {0, 0, 10, 10}, 0);
             // A missing texture is no reason to skip a quad, unlike an alpha of 0: this one is
             // expected as a draw with a null texture.
             quad(q, nullptr, {0, 0, 10, 10});
         },
         {D{nullptr, 1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The renderer is shared by all cases while the queue is new for each, so the record has
        // to be emptied here.
        renderer.draws.clear();
        RenderQueue q;
        renderer.beginFrame({0, 0, 0, 255});
        q.begin(&renderer, AffineTransform::identity());
        c.draw(q);
        q.end();
        renderer.endFrame();
        EXPECT_EQ(renderer.draws, c.expected);
    }
}

// A queue keeps its batches' storage from frame to frame; each frame still draws only
// its own primitives, however many the frame before had.
TEST(RenderQueue, EachFrameDrawsOnlyItsOwnPrimitives) {
    RecordingRenderer renderer;
    Image pixel{1, 1, {255, 255, 255, 255}};
    auto icons = renderer.createTexture(pixel);
    auto glyphs = renderer.createTexture(pixel);
    const Texture* A = icons.get();
    const Texture* G = glyphs.get();
    using D = RecordingRenderer::Draw;
    // Declared outside the frame helper on purpose: the storage under test must survive from one
    // frame to the next.
    RenderQueue q;
    auto frame = [&](const std::function<void()>& draw) {
        renderer.draws.clear();
        renderer.vertexCounts.clear();
        renderer.drawnCorners.clear();
        q.begin(&renderer, AffineTransform::identity());
        draw();
        q.end();
    };

    // A long list: icons, text and a picture over the text, three batches and a clip.
    frame([&] {
        for (int row = 0; row < 40; ++row) {
            const float y = static_cast<float>(row * 20);
            quad(q, A, {0, y, 16, 16});
            quad(q, G, {20, y, 300, 16});
        }
        // Covers x and y from 100 to 150, on top of text rows that start at x 20, so it cannot
        // join the 40 icons.
        quad(q, A, {100, 100, 50, 50});
        q.pushClip({0, 0, 640, 100});
        quad(q, G, {0, 0, 10, 10});
        q.popClip();
    });
    EXPECT_EQ(renderer.draws,
              (std::vector<D>{D{A, 40, false}, D{G, 40, false}, D{A, 1, false}, D{G, 1, true}}));

    // Then a short frame in the other texture order: nothing of the long one is left.
    frame([&] {
        quad(q, G, {5, 5, 10, 10});
        quad(q, A, {200, 300, 10, 10});
        quad(q, A, {220, 300, 10, 10});
    });
    EXPECT_EQ(renderer.draws, (std::vector<D>{D{G, 1, false}, D{A, 2, false}}));
    // Four vertices per quad. Vertices left from the long frame would show here even if no index
    // named them.
    EXPECT_EQ(renderer.vertexCounts, (std::vector<std::size_t>{4, 8}));
    ASSERT_FALSE(renderer.badIndices);
    ASSERT_EQ(renderer.drawnCorners.size(), 2u);
    // The quads' corners, in the triangle order 0 1 2 2 1 3 (a Y-up identity view).
    const std::vector<Vec2> first = {{5, 5}, {15, 5}, {5, 15}, {5, 15}, {15, 5}, {15, 15}};
    EXPECT_EQ(renderer.drawnCorners[0], first);
    // Entry 6 is the first corner of the batch's second quad. It is (220, 300) only if that quad's
    // indices are moved on by the 4 vertices before it; otherwise it would repeat (200, 300).
    EXPECT_EQ(renderer.drawnCorners[1][6], (Vec2{220, 300}));

    // An empty frame draws nothing at all.
    frame([] {});
    EXPECT_TRUE(renderer.draws.empty());
}
