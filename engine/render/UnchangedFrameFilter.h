#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/DrawCounter.h"
#include "engine/render/Renderer.h"

namespace engine {

// A renderer in front of another (the window's) that passes a frame on only when it
// would look different from the last one passed on. A frame is recorded as it is drawn
// (clear colour, clip rectangles, every draw call with its texture, vertices and indices)
// and compared, at endFrame, with the last frame sent; an identical frame is dropped,
// so nothing is rasterised or presented for it, and the screen keeps showing the same
// picture. Anything else is replayed to the target and presented.
//
// Textures are compared by id, which no two textures share, so a texture made anew is a
// change; a texture whose pixels change (updateTexture through this renderer) makes the
// frame after it go through. What the filter cannot see, the presented picture being
// lost (the window uncovered, resized or its render device reset), is reported with
// invalidate(). Textures are made and updated by the target, which also counts its
// resets; readPixels reads it.
//
// The statistics are those of the frames drawn here, whether they went through or not.
class UnchangedFrameFilter final : public Renderer {
  public:
    explicit UnchangedFrameFilter(Renderer& target);

    Size outputSize() const override { return target_.outputSize(); }
    std::shared_ptr<Texture> createTexture(const Image& image) override;
    std::shared_ptr<Texture> createReloadableTexture(const Image& image) override;
    void updateTexture(Texture& texture, int x, int y, const Image& pixels) override;
    void beginFrame(Color4B clear) override;
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    void setClipRect(const std::optional<Rect>& pixels) override;
    void endFrame() override;
    bool readPixels(Image& out, std::string& error) override;
    std::uint64_t resetCount() const override { return target_.resetCount(); }

    // The next frame goes through, whatever it holds.
    void invalidate() { invalid_ = true; }
    // Whether the last finished frame went through to the target.
    bool lastFramePresented() const { return lastPresented_; }
    std::uint64_t framesPresented() const { return presented_; }
    std::uint64_t framesSkipped() const { return skipped_; }

  private:
    struct Command {
        bool clip = false;  // a clip change, otherwise a draw
        std::optional<Rect> rect;
        const Texture* texture = nullptr;  // valid only while its frame is drawn
        std::uint64_t textureId = 0;
        std::size_t firstVertex = 0, vertexCount = 0;
        std::size_t firstIndex = 0, indexCount = 0;
    };
    struct Frame {
        Color4B clear;
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<int> indices;

        void reset() {
            commands.clear();
            vertices.clear();
            indices.clear();
        }
        bool sameAs(const Frame& other) const;
    };

    void replay();

    Renderer& target_;
    Frame current_;
    Frame previous_;
    bool havePrevious_ = false;
    bool invalid_ = true;
    bool lastPresented_ = false;
    std::uint64_t presented_ = 0;
    std::uint64_t skipped_ = 0;
    render_detail::DrawCounter counter_;
};

}  // namespace engine
