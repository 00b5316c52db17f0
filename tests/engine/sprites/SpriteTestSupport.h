#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/LogCapture.h"

namespace engine::test {

// ---- pictures ---------------------------------------------------------------------------

Image solidImage(int width, int height, Color4B color);
// Sets one pixel (origin top-left).
void setPixel(Image& image, int x, int y, Color4B color);
Color4B pixelAt(const Image& image, int x, int y);
// Within 2 per channel (SDL blends in integer steps); the message names the pixel.
::testing::AssertionResult pixelNear(const Image& image, int x, int y, Color4B want);

// ---- property lists ----------------------------------------------------------------------

// An XML property list of a dictionary, as our tools write them.
std::string xmlPlist(const ValueMap& root);

// ---- a renderer that keeps what it is given ------------------------------------------------

class RecordingRenderer final : public Renderer {
  public:
    struct Draw {
        const Texture* texture;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };

    Size outputSize() const override { return {640, 1136}; }
    std::shared_ptr<Texture> createTexture(const Image& image) override;
    void updateTexture(Texture&, int, int, const Image&) override {}
    void beginFrame(Color4B) override { draws.clear(); }
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override {
        draws.push_back(
            {texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
    }
    void setClipRect(const std::optional<Rect>&) override {}
    void endFrame() override {}
    bool readPixels(Image&, std::string&) override { return false; }

    std::vector<Draw> draws;  // of the last frame
};

// ---- the fixture ---------------------------------------------------------------------------

// A director with a null renderer at the 640 x 1136 design size, empty texture and
// sprite-frame caches, and a fresh temporary folder that FileUtils searches (and
// nothing else). Log lines are captured.
class SpriteFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the renderer; the caches start over with it.
    RecordingRenderer* useRecorder();
    // An offscreen software renderer of width x height pixels, one pixel per point.
    SdlRenderer* useSoftware(int width, int height);

    Scene* runScene();
    // Frames of 1/60 s until seconds have passed.
    void advance(float seconds);
    // Draws one frame without advancing time.
    void drawFrame();
    // The software renderer's last frame.
    Image lastFrame();

    // Files in the temporary folder (name may contain sub-folders).
    std::string path(const std::string& name) const;
    void writeImage(const std::string& name, const Image& image);
    void writeText(const std::string& name, const std::string& text);
    void writePlist(const std::string& name, const ValueMap& root) {
        writeText(name, xmlPlist(root));
    }

    Director* director = nullptr;
    std::unique_ptr<LogCapture> log;
    std::filesystem::path dir;

  private:
    std::vector<std::string> savedSearchPaths_;
    std::string savedRoot_;
    SdlRenderer* software_ = nullptr;
};

}  // namespace engine::test
