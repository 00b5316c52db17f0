#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {
class Director;
}

namespace headless {

// The headless run's renderer: textures are made by a real back end (the software
// renderer, so that screenshots have pixels), but frames reach it only while a
// screenshot is being taken. Every frame still visits the scene, so the game behaves
// as drawn; only the rasterising is skipped, which keeps long simulated waits fast.
class OnDemandRenderer final : public engine::Renderer {
  public:
    explicit OnDemandRenderer(std::unique_ptr<engine::Renderer> backEnd);

    engine::Size outputSize() const override { return backEnd_->outputSize(); }
    std::shared_ptr<engine::Texture> createTexture(const engine::Image& image) override;
    void updateTexture(engine::Texture& texture, int x, int y,
                       const engine::Image& pixels) override;
    void beginFrame(engine::Color4B clear) override;
    void drawTriangles(const engine::Texture* texture, std::span<const engine::Vertex> vertices,
                       std::span<const int> indices) override;
    void setClipRect(const std::optional<engine::Rect>& pixels) override;
    void endFrame() override;
    bool readPixels(engine::Image& out, std::string& error) override;

    // A window resize: frames are drawn at width x height pixels from now on. False with
    // error set when the back end cannot take that size.
    bool resize(int width, int height, std::string& error);

    // Draws the director's current frame through the back end and reads its pixels.
    bool capture(engine::Director& director, engine::Image& out, std::string& error);

  private:
    std::unique_ptr<engine::Renderer> backEnd_;
    bool drawing_ = false;
};

}  // namespace headless
