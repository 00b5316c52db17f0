#pragma once

#include <cstdint>

#include "engine/render/DrawCounter.h"
#include "engine/render/Renderer.h"

namespace engine {

// A renderer that draws nothing, for tests and headless runs that need no pixels.
// Textures keep their sizes, so layout behaves as on the other back ends, and draw
// calls, texture switches and triangles are counted by the rules every back end shares
// (engine/render/DrawCounter.h): an empty draw is not a call, an invalid one (indices
// out of range, a texture of another renderer) is refused with an error in the log, and
// the first draw of a frame binds its texture without counting a switch. A DeferredTexture
// is drawn as it stands: no pixels are loaded for it.
class NullRenderer final : public Renderer {
  public:
    explicit NullRenderer(Size outputSize = {640, 1136});

    Size outputSize() const override { return outputSize_; }
    // Stands in for a window resize.
    void setOutputSize(Size size) { outputSize_ = size; }

    // nullptr (and an error in the log) for an empty or inconsistent image.
    std::shared_ptr<Texture> createTexture(const Image& image) override;
    void updateTexture(Texture& texture, int x, int y, const Image& pixels) override;

    void beginFrame(Color4B clear) override;
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    void setClipRect(const std::optional<Rect>& pixels) override;
    void endFrame() override;

    // Always fails: there are no pixels.
    bool readPixels(Image& out, std::string& error) override;

    const std::optional<Rect>& clipRect() const { return clip_; }

  private:
    class NullTexture;

    bool owns(const Texture& texture) const;

    Size outputSize_;
    std::optional<Rect> clip_;
    std::uint64_t rendererId_;
    render_detail::DrawCounter counter_;
};

}  // namespace engine
