#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/render/DrawCounter.h"
#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// The two back ends built on SDL_Renderer: one draws into a window (hardware accelerated
// with vsync where the system offers it), the other into an offscreen RGBA surface with
// SDL's software rasteriser, which needs no display and no SDL_Init at all.
//
// Textures are RGBA8 with straight alpha, blended with SDL_BLENDMODE_BLEND and scaled
// linearly; vertex colours multiply them. Triangles go to SDL_RenderGeometryRaw straight
// from our Vertex array. Draw calls, texture switches and triangles are counted as on
// every back end (engine/render/DrawCounter.h); a draw clipped away entirely still
// counts, since the statistics describe what the caller submitted.
//
// Textures after a device reset: a window renderer keeps a copy of the pixels of every
// texture made with createTexture (updateTexture patches the copy too), and
// restoreTextures() rebuilds them from those copies. Window::pollEvent calls it on
// SDL_RENDER_TARGETS_RESET and SDL_RENDER_DEVICE_RESET, which a fullscreen switch can
// cause. The copy costs the texture's size in main memory, so textures whose holder can
// make their pixels again (createReloadableTexture: pictures from files, glyph pages)
// keep none: a reset leaves them lost and counts in resetCount(), and the holder makes
// them anew (a picture's next draw loads its file again). An offscreen renderer is never
// reset and keeps no copies unless asked.
//
// A texture may outlive its renderer: it then stays a valid object that draws nothing.
// A DeferredTexture is drawn through the texture it resolves into on its first draw that
// is not clipped away. Single-threaded: use a renderer and its textures from one thread.
class SdlRenderer final : public Renderer {
  public:
    // A renderer for the window; nullptr with error set when SDL cannot make one. Tries
    // an accelerated renderer with vsync first, then SDL's software renderer.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, std::string& error);
    // A renderer into an offscreen surface of width x height pixels. keepImages keeps
    // texture pixels for restoreTextures(), as a window renderer does.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height, std::string& error,
                                                        bool keepImages = false);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    Size outputSize() const override;

    // nullptr (and an error in the log) when the image is empty or inconsistent, or
    // larger than the renderer's texture limit.
    std::shared_ptr<Texture> createTexture(const Image& image) override;
    // As createTexture, but no copy of the pixels is kept (see above).
    std::shared_ptr<Texture> createReloadableTexture(const Image& image) override;
    void updateTexture(Texture& texture, int x, int y, const Image& pixels) override;

    void beginFrame(Color4B clear) override;
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    // The rectangle is rounded to whole pixels (edges to the nearest pixel boundary).
    void setClipRect(const std::optional<Rect>& pixels) override;
    // Presents the frame on a window (with vsync this waits for the display; while the
    // window is minimised it returns at once, see Window); an offscreen renderer only
    // finishes its drawing.
    void endFrame() override;

    // Offscreen: the last finished frame, refused between beginFrame and endFrame.
    // Window: always refused, since a presented frame cannot be read back.
    bool readPixels(Image& out, std::string& error) override;

    // Rebuilds every live texture from its kept pixels; returns how many could not be
    // rebuilt (those draw nothing until created anew). Reloadable textures are lost until
    // their DeferredTexture's next draw. Without kept pixels it does nothing.
    int restoreTextures();
    std::uint64_t resetCount() const override { return resets_; }

    bool isOffscreen() const { return target_ != nullptr; }
    // Offscreen: draws from now on into a frame of width x height pixels (a headless
    // window resize); the textures made so far stay valid. False with error set when
    // the size cannot be used or this renderer draws into a window.
    bool resizeOffscreen(int width, int height, std::string& error);
    // SDL's name of the driver in use ("opengl", "software", ...).
    std::string driverName() const;
    // The largest texture side the driver takes (0 when it sets no limit).
    int maxTextureSize() const { return maxTextureSize_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

  private:
    class SdlTexture;

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, bool keepImages);
    std::shared_ptr<Texture> makeTexture(const Image& image, bool reloadable);
    const SdlTexture* own(const Texture& texture) const;
    void forget(SdlTexture* texture) { textures_.erase(texture); }
    // Logs a failing SDL call once until a different failure comes.
    void reportError(const char* what, const char* detail);

    SDL_Renderer* renderer_;
    SDL_Surface* target_;  // offscreen only
    // Offscreen at another size than target_'s: the render target drawn into instead.
    SDL_Texture* canvas_ = nullptr;
    int canvasWidth_ = 0, canvasHeight_ = 0;
    bool keepImages_;
    std::uint64_t resets_ = 0;
    int maxTextureSize_ = 0;
    bool inFrame_ = false;
    bool framesFinished_ = false;
    bool clippedAway_ = false;
    std::unordered_set<SdlTexture*> textures_;
    render_detail::DrawCounter counter_;
    std::string lastError_;
};

}  // namespace engine
