/*
 * Passes rendering calls on to a back end, dropping the drawing ones unless a capture is under
 * way. The drawing_ flag decides this: capture sets it around one drawScene call, which comes back
 * into the frame methods here, and then reads the pixels. Texture calls and readPixels ignore the
 * flag.
 */
#include "app/headless/OnDemandRenderer.h"

#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"

namespace headless {

OnDemandRenderer::OnDemandRenderer(std::unique_ptr<engine::Renderer> backEnd)
    : backEnd_(std::move(backEnd)) {}

// Textures are made even while nothing is drawn, because a later capture needs them to be there.
std::shared_ptr<engine::Texture> OnDemandRenderer::createTexture(const engine::Image& image) {
    return backEnd_->createTexture(image);
}

void OnDemandRenderer::updateTexture(engine::Texture& texture, int x, int y,
                                     const engine::Image& pixels) {
    backEnd_->updateTexture(texture, x, y, pixels);
}

void OnDemandRenderer::beginFrame(engine::Color4B clear) {
    if (drawing_)
        backEnd_->beginFrame(clear);
}

void OnDemandRenderer::drawTriangles(const engine::Texture* texture,
                                     std::span<const engine::Vertex> vertices,
                                     std::span<const int> indices) {
    if (drawing_)
        backEnd_->drawTriangles(texture, vertices, indices);
}

void OnDemandRenderer::setClipRect(const std::optional<engine::Rect>& pixels) {
    if (drawing_)
        backEnd_->setClipRect(pixels);
}

void OnDemandRenderer::endFrame() {
    if (drawing_)
        backEnd_->endFrame();
}

bool OnDemandRenderer::readPixels(engine::Image& out, std::string& error) {
    return backEnd_->readPixels(out, error);
}

// Each known back end has its own way to resize, hence the casts. The null renderer only takes a
// new output size and cannot fail.
bool OnDemandRenderer::resize(int width, int height, std::string& error) {
    if (auto* sdl = dynamic_cast<engine::SdlRenderer*>(backEnd_.get()))
        return sdl->resizeOffscreen(width, height, error);
    if (auto* null = dynamic_cast<engine::NullRenderer*>(backEnd_.get())) {
        null->setOutputSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
        return true;
    }
    error = "the headless renderer cannot be resized";
    return false;
}

bool OnDemandRenderer::capture(engine::Director& director, engine::Image& out, std::string& error) {
    // The flag must be set before drawScene and cleared after it; otherwise the picture would miss
    // the frame, or later frames would be rasterised too.
    drawing_ = true;
    director.drawScene();
    drawing_ = false;
    return backEnd_->readPixels(out, error);
}

}  // namespace headless
