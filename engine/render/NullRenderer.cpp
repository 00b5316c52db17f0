/*
 * Applies the shared checks and counting to each draw without producing a pixel. A texture here is
 * just a size, an id and the id of the renderer that made it, which owns compares before an update
 * or a draw. Between beginFrame and endFrame the counts gather in stats_ through counter_, and
 * endFrame hands them over to lastStats_. Refused draws are logged and leave the counts as they
 * were.
 */
#include "engine/render/NullRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/DeferredTexture.h"

namespace engine {

namespace {
constexpr const char* kTag = "NullRenderer";
}

class NullRenderer::NullTexture final : public Texture {
  public:
    NullTexture(int w, int h, std::uint64_t rendererId)
        : Texture(w, h, render_detail::nextTextureId()), rendererId_(rendererId) {}
    std::uint64_t rendererId() const { return rendererId_; }

  private:
    std::uint64_t rendererId_;
};

// Renderers draw their ids from the texture counter too, so no texture id and no
// renderer id ever coincide.
NullRenderer::NullRenderer(Size outputSize)
    : outputSize_(outputSize), rendererId_(render_detail::nextTextureId()) {}

// The cast gives nullptr for a texture of another type, and the id comparison then rejects a
// NullTexture made by a different NullRenderer.
bool NullRenderer::owns(const Texture& texture) const {
    const auto* own = dynamic_cast<const NullTexture*>(&texture);
    return own != nullptr && own->rendererId() == rendererId_;
}

std::shared_ptr<Texture> NullRenderer::createTexture(const Image& image) {
    std::string error;
    if (!render_detail::checkImage(image, error)) {
        logError(kTag, "cannot create a texture: %s", error.c_str());
        return nullptr;
    }
    return std::make_shared<NullTexture>(image.width, image.height, rendererId_);
}

// A valid update has no effect, as there are no pixels to change; the call exists to report the
// invalid ones.
void NullRenderer::updateTexture(Texture& texture, int x, int y, const Image& pixels) {
    std::string error;
    if (!owns(texture)) {
        logError(kTag, "updateTexture: texture %llu belongs to another renderer",
                 static_cast<unsigned long long>(texture.id()));
    } else if (!render_detail::checkUpdate(texture, x, y, pixels, error)) {
        logError(kTag, "updateTexture: %s", error.c_str());
    }
}

void NullRenderer::beginFrame(Color4B) {
    counter_.beginFrame(stats_);
    clip_.reset();
}

void NullRenderer::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                 std::span<const int> indices) {
    std::string error;
    int triangles = render_detail::triangleCount(vertices, indices, error);
    if (triangles < 0) {
        logError(kTag, "drawTriangles refused: %s", error.c_str());
        return;
    }
    // A deferred texture belongs to no renderer; nothing here needs its pixels.
    if (texture != nullptr && !owns(*texture) &&
        dynamic_cast<const DeferredTexture*>(texture) == nullptr) {
        logError(kTag, "drawTriangles refused: texture %llu belongs to another renderer",
                 static_cast<unsigned long long>(texture->id()));
        return;
    }
    // This comes after the ownership test, so an empty draw with a foreign texture is still
    // reported. Returning before countDraw also leaves the bound texture alone: A, an empty draw
    // with B, then A counts no switch.
    if (triangles == 0) {
        return;
    }
    counter_.countDraw(stats_, texture, triangles);
}

void NullRenderer::setClipRect(const std::optional<Rect>& pixels) {
    clip_ = pixels;
}

void NullRenderer::endFrame() {
    // The counts are copied out before the reset, so lastStats_ describes a finished frame while
    // stats_ starts again from zero.
    lastStats_ = stats_;
    stats_ = {};
}

bool NullRenderer::readPixels(Image&, std::string& error) {
    error =
        "the null renderer draws nothing, so it has no pixels to read "
        "(use the software renderer for screenshots)";
    return false;
}

}  // namespace engine
