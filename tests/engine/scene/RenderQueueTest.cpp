#include "engine/render/RenderQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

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
    void drawTriangles(const Texture* texture, std::span<const Vertex>,
                       std::span<const int> indices) override {
        draws.push_back({texture, indices.size() / 6, clip_});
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
};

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
             quad(q, A, {60, 60, 10, 10});  // a badge drawn over the text
         },
         {D{A, 1, false}, D{G, 1, false}, D{A, 1, false}}},
        {"clips are barriers",
         [&](RenderQueue& q) {
             quad(q, A, {0, 0, 10, 10});
             q.pushClip({0, 0, 640, 500});
             quad(q, A, {20, 20, 10, 10});
             q.popClip();
             quad(q, A, {40, 40, 10, 10});
         },
         {D{A, 1, false}, D{A, 1, true}, D{A, 1, false}}},
        {"transparent quads draw nothing",
         [&](RenderQueue& q) {
             quad(q, A, {0, 0, 10, 10}, 0);
             quad(q, nullptr, {0, 0, 10, 10});
         },
         {D{nullptr, 1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
