#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace engine {

// A texture that belongs to one renderer. Its size is known on every back end, the
// null one included, so layout works the same headless.
class Texture {
  public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t id() const { return id_; }

  protected:
    Texture(int w, int h, std::uint64_t id) : width_(w), height_(h), id_(id) {}

  private:
    int width_, height_;
    std::uint64_t id_;
};

// One corner of a triangle in output pixels (origin top-left, y down), with texture
// coordinates in 0..1 and a colour that multiplies the texture (straight alpha).
struct Vertex {
    float x, y;
    float u, v;
    Color4B color;
};

struct RenderStats {
    int drawCalls = 0;        // drawTriangles calls that reached the back end
    int textureSwitches = 0;  // times the bound texture changed within the frame
    int triangles = 0;
};

// What the engine draws with. Three back ends: a window renderer, a software renderer
// into an offscreen surface (screenshots without a display) and a null renderer (tests).
class Renderer {
  public:
    virtual ~Renderer() = default;

    // Size of the output in pixels.
    virtual Size outputSize() const = 0;

    virtual std::shared_ptr<Texture> createTexture(const Image& image) = 0;
    // A texture whose holder can load its pixels again (a picture file, DeferredTexture),
    // so that a back end which keeps copies of pixels to rebuild textures after a device
    // reset need not keep one; the holder makes it anew when it is lost.
    virtual std::shared_ptr<Texture> createReloadableTexture(const Image& image) {
        return createTexture(image);
    }
    // Replaces a rectangle of a texture's pixels (the glyph atlas grows this way).
    virtual void updateTexture(Texture& texture, int x, int y, const Image& pixels) = 0;

    virtual void beginFrame(Color4B clear) = 0;
    // Draws indexed triangles with one texture (nullptr: untextured, colour only).
    virtual void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;
    // Limits drawing to a rectangle of output pixels; nullopt draws everywhere.
    virtual void setClipRect(const std::optional<Rect>& pixels) = 0;
    virtual void endFrame() = 0;

    // The last finished frame's pixels, where the back end can read them.
    virtual bool readPixels(Image& out, std::string& error) = 0;

    const RenderStats& lastFrameStats() const { return lastStats_; }

    // How many times the back end lost its textures (a window renderer's device reset).
    // Holders of reloadable textures whose pixels come from elsewhere than a file (the
    // glyph atlas) compare it with what they saw to know when to make them again.
    virtual std::uint64_t resetCount() const { return 0; }

    // Unique in the process for every renderer made, so that a texture made by one can be
    // told from one made by another that took its place at the same address.
    std::uint64_t serial() const { return serial_; }

  protected:
    RenderStats stats_;      // the frame being drawn
    RenderStats lastStats_;  // the last finished frame

  private:
    static std::uint64_t nextSerial() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    std::uint64_t serial_ = nextSerial();
};

}  // namespace engine
