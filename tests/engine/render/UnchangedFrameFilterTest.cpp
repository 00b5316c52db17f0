// The filter in front of the window's renderer: a frame that looks like the last one sent
// goes nowhere; any change goes through, whole and in order.
#include "engine/render/UnchangedFrameFilter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/NullRenderer.h"

using engine::Color4B;
using engine::Rect;
using engine::Texture;
using engine::UnchangedFrameFilter;
using engine::Vertex;

namespace {

// Keeps the frames it is given; textures come from a null renderer.
class Target final : public engine::Renderer {
  public:
    // One recorded call of either kind. With clip true it is a setClipRect, and an empty rect then
    // means clipping was switched off; with clip false it is a draw, and rect is left empty.
    struct Call {
        bool clip;
        std::optional<Rect> rect;
        const Texture* texture;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };

    engine::Size outputSize() const override { return {64, 64}; }
    std::shared_ptr<Texture> createTexture(const engine::Image& image) override {
        return null_.createTexture(image);
    }
    // Counts the call, then makes an ordinary texture, so a test can tell which of the two
    // creation methods the filter passed on.
    std::shared_ptr<Texture> createReloadableTexture(const engine::Image& image) override {
        ++reloadable;
        return null_.createTexture(image);
    }
    std::uint64_t resetCount() const override { return resets; }
    void updateTexture(Texture&, int, int, const engine::Image&) override { ++updates; }
    // Drops the previous recording, so calls holds one frame at a time. A frame the filter holds
    // back does not get here and leaves the last recording as it was.
    void beginFrame(Color4B c) override {
        calls.clear();
        clear = c;
    }
    void drawTriangles(const Texture* texture, std::span<const Vertex> v,
                       std::span<const int> i) override {
        // The spans only borrow the caller's memory, so vertices and indices are copied; the tests
        // read them after the frame has been drawn.
        calls.push_back({false, std::nullopt, texture, {v.begin(), v.end()}, {i.begin(), i.end()}});
    }
    void setClipRect(const std::optional<Rect>& r) override {
        calls.push_back({true, r, nullptr, {}, {}});
    }
    void endFrame() override { ++frames; }
    bool readPixels(engine::Image&, std::string&) override { return false; }

    // Counted in endFrame, so this is the number of complete frames that got through the filter.
    int frames = 0;
    int updates = 0;
    int reloadable = 0;
    std::uint64_t resets = 0;
    Color4B clear;
    std::vector<Call> calls;  // of the last frame

  private:
    engine::NullRenderer null_{{64, 64}};
};

// A square image with every byte 255, four bytes to a pixel: pixels(4) holds 4 * 4 * 4 = 64 bytes.
engine::Image pixels(int side) {
    engine::Image image;
    image.width = image.height = side;
    image.pixels.assign(static_cast<std::size_t>(side * side) * 4u, 255);
    return image;
}

// What a frame is made of; each test case changes one part of it.
struct FrameSpec {
    Color4B clear{0, 0, 0, 255};
    std::optional<Rect> clip = Rect(0, 0, 32, 32);
    const Texture* texture = nullptr;
    std::vector<Vertex> vertices = {{0, 0, 0, 0, {255, 255, 255, 255}},
                                    {8, 0, 1, 0, {255, 255, 255, 255}},
                                    {0, 8, 0, 1, {255, 255, 255, 255}}};
    std::vector<int> indices = {0, 1, 2};
    bool secondDraw = true;  // an untextured triangle after the textured one

    // Replays the frame on any renderer. With the defaults it makes four calls between begin and
    // end: clip, textured draw, clip off, untextured draw. The second draw reuses the vertices
    // with an empty index list. Being const, it can be repeated and gives the same calls.
    void drawOn(engine::Renderer& r) const {
        r.beginFrame(clear);
        r.setClipRect(clip);
        r.drawTriangles(texture, vertices, indices);
        if (secondDraw) {
            r.setClipRect(std::nullopt);
            r.drawTriangles(nullptr, vertices, {});
        }
        r.endFrame();
    }
};

class UnchangedFrameFilterTest : public ::testing::Test {
  protected:
    // Both textures have the same size and pixels, so only their identity tells them apart. They
    // are made on the target directly, which leaves the filter no knowledge of them before the
    // first draw.
    void SetUp() override {
        texture = target.createTexture(pixels(4));
        other = target.createTexture(pixels(4));
        spec.texture = texture.get();
    }

    Target target;
    // Built on target, so it has to be declared after it: members are constructed in this order
    // and destroyed in reverse.
    UnchangedFrameFilter filter{target};
    std::shared_ptr<Texture> texture, other;
    FrameSpec spec;
};

}  // namespace

// Three equal frames: the first has nothing to be compared with and is sent, the next two are held
// back, hence 1 presented and 2 skipped.
TEST_F(UnchangedFrameFilterTest, AFrameLikeTheLastOneSentGoesNowhere) {
    spec.drawOn(filter);
    EXPECT_TRUE(filter.lastFramePresented());
    spec.drawOn(filter);
    spec.drawOn(filter);
    EXPECT_FALSE(filter.lastFramePresented());
    EXPECT_EQ(target.frames, 1);
    EXPECT_EQ(filter.framesPresented(), 1u);
    EXPECT_EQ(filter.framesSkipped(), 2u);
    EXPECT_EQ(filter.lastFrameStats().drawCalls, 2) << "what was drawn here, sent or not";
    EXPECT_EQ(filter.lastFrameStats().textureSwitches, 1);
}

TEST_F(UnchangedFrameFilterTest, EveryKindOfChangeGoesThrough) {
    struct Case {
        const char* what;
        std::function<void(FrameSpec&)> change;
    };
    // Each entry alters a single property of the default frame, so a comparison that leaves that
    // property out fails under that entry's name.
    const Case cases[] = {
        {"a vertex moved", [](FrameSpec& f) { f.vertices[1].x = 8.5f; }},
        {"a colour", [](FrameSpec& f) { f.vertices[2].color.a = 254; }},
        {"texture coordinates", [](FrameSpec& f) { f.vertices[0].u = 0.25f; }},
        {"another texture of the same size", [this](FrameSpec& f) { f.texture = other.get(); }},
        {"no texture", [](FrameSpec& f) { f.texture = nullptr; }},
        {"the clip rectangle", [](FrameSpec& f) { f.clip = Rect(0, 0, 32, 31); }},
        {"no clip", [](FrameSpec& f) { f.clip.reset(); }},
        {"the clear colour", [](FrameSpec& f) { f.clear.b = 1; }},
        {"a draw less", [](FrameSpec& f) { f.secondDraw = false; }},
        {"the indices",
         [](FrameSpec& f) {
             // The same three corners in another order: the vertices stay equal and only the index
             // list differs.
             f.indices = {0, 2, 1};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new target and filter for each case, so the count starts at zero: 1 after the base
        // frame, 2 after the changed one, still 2 after its repeat, 3 after going back.
        Target fresh;
        UnchangedFrameFilter sieve(fresh);
        spec.drawOn(sieve);
        // A copy, so that one case's change does not carry over into the next.
        FrameSpec changed = spec;
        c.change(changed);
        changed.drawOn(sieve);
        EXPECT_EQ(fresh.frames, 2);
        changed.drawOn(sieve);
        EXPECT_EQ(fresh.frames, 2) << "and then it is the frame to compare with";
        spec.drawOn(sieve);
        EXPECT_EQ(fresh.frames, 3) << "going back is a change too";
    }
}

// The draw calls are the same in all four frames, so comparing them finds no difference. Only
// updateTexture and invalidate give the filter a reason to send, and the count goes 1, 2, 3, 3.
TEST_F(UnchangedFrameFilterTest, ChangedPixelsAndALostPictureGoThrough) {
    spec.drawOn(filter);
    filter.updateTexture(*texture, 0, 0, pixels(2));
    EXPECT_EQ(target.updates, 1) << "made by the target";
    spec.drawOn(filter);
    EXPECT_EQ(target.frames, 2) << "the same draws show other pixels";
    filter.invalidate();
    spec.drawOn(filter);
    EXPECT_EQ(target.frames, 3);
    // The invalidation is used up by the one frame sent after it; this equal frame is held back
    // again.
    spec.drawOn(filter);
    EXPECT_EQ(target.frames, 3);
}

// A texture made reloadable through the filter keeps no copy on the target, and the
// target's resets are what its holders see.
TEST_F(UnchangedFrameFilterTest, TexturesKeepTheirKindAndTheTargetsResets) {
    EXPECT_TRUE(filter.createReloadableTexture(pixels(2)));
    EXPECT_EQ(target.reloadable, 1);
    // Set after the filter was built, so a count copied at construction would still read 0 here.
    target.resets = 3;
    EXPECT_EQ(filter.resetCount(), 3u);
}

TEST_F(UnchangedFrameFilterTest, TheTargetGetsTheFrameAsItWasDrawn) {
    spec.clear = Color4B(1, 2, 3, 4);
    spec.drawOn(filter);
    // Fatal on purpose: the checks below index calls[0] to calls[3].
    ASSERT_EQ(target.calls.size(), 4u);
    EXPECT_EQ(target.clear, Color4B(1, 2, 3, 4));
    EXPECT_TRUE(target.calls[0].clip);
    EXPECT_EQ(target.calls[0].rect, Rect(0, 0, 32, 32));
    EXPECT_EQ(target.calls[1].texture, texture.get());
    ASSERT_EQ(target.calls[1].vertices.size(), 3u);
    EXPECT_EQ(target.calls[1].vertices[1].x, 8);
    EXPECT_EQ(target.calls[1].indices, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(target.calls[2].clip);
    EXPECT_FALSE(target.calls[2].rect.has_value());
    EXPECT_EQ(target.calls[3].texture, nullptr);
    EXPECT_EQ(target.calls[3].vertices.size(), 3u);
    // An empty index list must arrive empty, not filled in with 0, 1, 2.
    EXPECT_TRUE(target.calls[3].indices.empty());
    EXPECT_EQ(filter.outputSize(), engine::Size(64, 64));
}
