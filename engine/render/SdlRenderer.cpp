/*
 * Draws the engine's frames through an SDL renderer, either on a window or into an offscreen
 * surface whose pixels can be read back. A frame runs from beginFrame through clip changes and
 * drawTriangles to endFrame, which publishes its statistics. Textures belong to their callers, but
 * the renderer keeps a plain pointer to each, so that it can rebuild their SDL handles in place
 * after a device reset and cut them loose when it is destroyed first. Reading back and resizing
 * work only offscreen and between frames.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/DeferredTexture.h"

namespace engine {

namespace {

constexpr const char* kTag = "SdlRenderer";

// Vertex colours are handed to SDL in place, as SDL_Color.
static_assert(sizeof(Color4B) == sizeof(SDL_Color));
static_assert(offsetof(SDL_Color, r) == 0 && offsetof(SDL_Color, g) == 1 &&
              offsetof(SDL_Color, b) == 2 && offsetof(SDL_Color, a) == 3);
static_assert(offsetof(Color4B, r) == 0 && offsetof(Color4B, g) == 1 && offsetof(Color4B, b) == 2 &&
              offsetof(Color4B, a) == 3);
// SDL is given only the addresses of x and u and reads the partner as the next float, so each pair
// must stay adjacent in Vertex.
static_assert(offsetof(Vertex, y) == offsetof(Vertex, x) + sizeof(float));
static_assert(offsetof(Vertex, v) == offsetof(Vertex, u) + sizeof(float));

SDL_Texture* uploadTexture(SDL_Renderer* renderer, const Image& image, std::string& error) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (texture == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    if (SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4) != 0) {
        error = SDL_GetError();
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

}  // namespace

// The texture's shared holders decide how long it lives, and the renderer may go before it. While
// owner_ is set the destructor unregisters the texture and frees its handle; after detach both
// pointers are null and it does neither.
class SdlRenderer::SdlTexture final : public Texture {
  public:
    SdlTexture(SdlRenderer* owner, SDL_Texture* handle, const Image& image, bool keep,
               bool reloadable)
        : Texture(image.width, image.height, render_detail::nextTextureId()),
          owner_(owner),
          handle_(handle),
          reloadable_(reloadable) {
        if (keep) {
            kept_ = image;
        }
    }
    ~SdlTexture() override {
        if (owner_ != nullptr) {
            owner_->forget(this);
        }
        if (handle_ != nullptr) {
            SDL_DestroyTexture(handle_);
        }
    }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    // Called by the renderer as it goes: SDL frees its textures with it.
    void detach() {
        owner_ = nullptr;
        handle_ = nullptr;
    }

    // Copies a block of pixels into the kept image at (x, y).
    void patchKept(int x, int y, const Image& pixels) {
        if (kept_.empty()) {
            return;
        }
        std::size_t rowBytes = static_cast<std::size_t>(pixels.width) * 4u;
        for (int row = 0; row < pixels.height; ++row) {
            // Offset of the row's first byte: in a texture 100 pixels wide, row 2 of a block
            // placed at (10, 5) starts at (7 * 100 + 10) * 4 = 2840. The block must already be
            // known to fit, which updateTexture checks first.
            std::size_t dst =
                (static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width()) +
                 static_cast<std::size_t>(x)) *
                4u;
            std::memcpy(kept_.pixels.data() + dst,
                        pixels.pixels.data() + rowBytes * static_cast<std::size_t>(row), rowBytes);
        }
    }

    SdlRenderer* owner_;
    SDL_Texture* handle_;  // nullptr when a rebuild failed, it was lost or the renderer is gone
    Image kept_;
    // Its holder loads the pixels again (createReloadableTexture): none are kept, and a
    // render reset leaves it lost, without a handle, for the holder to make anew.
    const bool reloadable_;
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, bool keepImages)
    : renderer_(renderer), target_(target), keepImages_(keepImages) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // The smaller side limit serves for both sides. If one is reported as 0, the other is
        // used: 0 and 4096 give 4096. When both are 0 the result is 0, and makeTexture skips its
        // size check.
        maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
        if (maxTextureSize_ <= 0) {
            maxTextureSize_ = std::max(info.max_texture_width, info.max_texture_height);
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    // Textures still held elsewhere outlive this object, so their handles are destroyed and
    // cleared now; otherwise their destructors would later call into a renderer that is gone.
    for (SdlTexture* texture : textures_) {
        if (texture->handle_ != nullptr) {
            SDL_DestroyTexture(texture->handle_);
        }
        texture->detach();
    }
    textures_.clear();
    if (canvas_ != nullptr) {
        SDL_DestroyTexture(canvas_);
    }
    // The renderer goes before the surface, because a software renderer draws into that surface
    // and needs it for as long as it exists.
    SDL_DestroyRenderer(renderer_);
    if (target_ != nullptr) {
        SDL_FreeSurface(target_);
    }
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, std::string& error) {
    if (window == nullptr) {
        error = "cannot create a window renderer: no window";
        return nullptr;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        logWarning(kTag, "no accelerated renderer with vsync (%s); using software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        error = formatString("cannot create a window renderer: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> result(new SdlRenderer(renderer, nullptr, true));
    logInfo(kTag, "window renderer: %s", result->driverName().c_str());
    return result;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height, std::string& error,
                                                          bool keepImages) {
    constexpr int kMaxSide = 16384;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error =
            formatString("cannot create an offscreen renderer of %d x %d pixels", width, height);
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = formatString("cannot create an offscreen surface of %d x %d pixels: %s", width,
                             height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        error = formatString("cannot create a software renderer: %s", SDL_GetError());
        // SDL's software renderer does not take over the surface, so it has to be freed here; on
        // success the new SdlRenderer owns it.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, keepImages));
}

// Keeps the SDL renderer and its surface, so existing textures stay valid, and redirects drawing
// into a canvas texture of the new size. The old canvas is destroyed only after drawing has moved
// off it, and the early returns leave canvas_ and its size as they were.
bool SdlRenderer::resizeOffscreen(int width, int height, std::string& error) {
    constexpr int kMaxSide = 16384;
    if (target_ == nullptr) {
        error = "only an offscreen renderer can be resized; a window renderer follows its window";
        return false;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = formatString("cannot resize the offscreen frame to %d x %d pixels", width, height);
        return false;
    }
    if (inFrame_) {
        error = "cannot resize the offscreen frame while a frame is drawn";
        return false;
    }
    SDL_Texture* canvas = nullptr;
    // At the surface's own size no canvas is needed: canvas stays null, and a null render target
    // sends drawing back to the surface.
    if (width != target_->w || height != target_->h) {
        canvas = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                   width, height);
        if (canvas == nullptr) {
            error = formatString("cannot create an offscreen frame of %d x %d pixels: %s", width,
                                 height, SDL_GetError());
            return false;
        }
    }
    if (SDL_SetRenderTarget(renderer_, canvas) != 0) {
        error = formatString("cannot draw into the resized offscreen frame: %s", SDL_GetError());
        if (canvas != nullptr) {
            SDL_DestroyTexture(canvas);
        }
        return false;
    }
    if (canvas_ != nullptr) {
        SDL_DestroyTexture(canvas_);
    }
    canvas_ = canvas;
    canvasWidth_ = width;
    canvasHeight_ = height;
    framesFinished_ = false;  // nothing drawn at the new size yet
    return true;
}

Size SdlRenderer::outputSize() const {
    if (canvas_ != nullptr) {
        return Size(static_cast<float>(canvasWidth_), static_cast<float>(canvasHeight_));
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        return {};
    }
    return Size(static_cast<float>(w), static_cast<float>(h));
}

std::string SdlRenderer::driverName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr) {
        return "";
    }
    return info.name;
}

// A texture of another back end fails the cast, and one of another SdlRenderer, or one detached
// from a renderer that is gone, fails the owner check; either way the result is nullptr.
const SdlRenderer::SdlTexture* SdlRenderer::own(const Texture& texture) const {
    const auto* sdl = dynamic_cast<const SdlTexture*>(&texture);
    return sdl != nullptr && sdl->owner_ == this ? sdl : nullptr;
}

void SdlRenderer::reportError(const char* what, const char* detail) {
    std::string message = formatString("%s: %s", what, detail);
    // A failing call tends to fail again in the next frame, so a repeat of the last message is
    // dropped. Only the last one is remembered: A, A, B, A is logged as A, B, A.
    if (message != lastError_) {
        logError(kTag, "%s", message.c_str());
        lastError_ = std::move(message);
    }
}

std::shared_ptr<Texture> SdlRenderer::createTexture(const Image& image) {
    return makeTexture(image, false);
}

std::shared_ptr<Texture> SdlRenderer::createReloadableTexture(const Image& image) {
    return makeTexture(image, true);
}

std::shared_ptr<Texture> SdlRenderer::makeTexture(const Image& image, bool reloadable) {
    std::string error;
    if (!render_detail::checkImage(image, error)) {
        logError(kTag, "cannot create a texture: %s", error.c_str());
        return nullptr;
    }
    if (maxTextureSize_ > 0 && (image.width > maxTextureSize_ || image.height > maxTextureSize_)) {
        logError(kTag, "cannot create a texture of %d x %d pixels: the limit is %d a side",
                 image.width, image.height, maxTextureSize_);
        return nullptr;
    }
    SDL_Texture* handle = uploadTexture(renderer_, image, error);
    if (handle == nullptr) {
        logError(kTag, "cannot create a texture of %d x %d pixels: %s", image.width, image.height,
                 error.c_str());
        return nullptr;
    }
    auto texture =
        std::make_shared<SdlTexture>(this, handle, image, keepImages_ && !reloadable, reloadable);
    textures_.insert(texture.get());
    return texture;
}

void SdlRenderer::updateTexture(Texture& texture, int x, int y, const Image& pixels) {
    auto* sdl = dynamic_cast<SdlTexture*>(&texture);
    if (sdl == nullptr || sdl->owner_ != this) {
        logError(kTag, "updateTexture: texture %llu belongs to another renderer",
                 static_cast<unsigned long long>(texture.id()));
        return;
    }
    std::string error;
    if (!render_detail::checkUpdate(texture, x, y, pixels, error)) {
        logError(kTag, "updateTexture: %s", error.c_str());
        return;
    }
    // The kept image is patched before the handle is looked at, so an update to a texture without
    // a handle still shows once a later reset rebuilds it.
    sdl->patchKept(x, y, pixels);
    if (sdl->handle_ == nullptr) {
        return;
    }
    SDL_Rect rect{x, y, pixels.width, pixels.height};
    if (SDL_UpdateTexture(sdl->handle_, &rect, pixels.pixels.data(), pixels.width * 4) != 0) {
        logError(kTag, "updateTexture: %s", SDL_GetError());
    }
}

// Uploads the kept images again under the same Texture objects, so pointers and ids held by
// callers stay valid. Without kept images it changes nothing and returns 0; otherwise it returns
// how many uploads failed.
int SdlRenderer::restoreTextures() {
    if (!keepImages_) {
        return 0;
    }
    ++resets_;
    int failed = 0;
    std::size_t lost = 0;
    for (SdlTexture* texture : textures_) {
        if (texture->handle_ != nullptr) {
            SDL_DestroyTexture(texture->handle_);
            texture->handle_ = nullptr;
        }
        if (texture->reloadable_) {
            ++lost;
            continue;
        }
        std::string error;
        texture->handle_ = uploadTexture(renderer_, texture->kept_, error);
        if (texture->handle_ == nullptr) {
            logError(kTag, "cannot rebuild texture %llu: %s",
                     static_cast<unsigned long long>(texture->id()), error.c_str());
            ++failed;
        }
    }
    logInfo(kTag,
            "rebuilt %zu textures after a render reset (%d failed); %zu pictures are loaded "
            "again when next drawn",
            textures_.size() - lost - static_cast<std::size_t>(failed), failed, lost);
    return failed;
}

void SdlRenderer::beginFrame(Color4B clear) {
    counter_.beginFrame(stats_);
    inFrame_ = true;
    // Clipping persists from one frame to the next in SDL and in clippedAway_, so both are reset;
    // otherwise a frame that ended with an empty clip would suppress the next one's draws.
    clippedAway_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    if (SDL_RenderClear(renderer_) != 0) {
        reportError("clear", SDL_GetError());
    }
}

// Checks come first, then counting, then whatever can skip the drawing. A malformed or foreign
// draw is therefore refused even when it is empty or clipped away, and an empty one is not
// counted.
void SdlRenderer::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices) {
    std::string error;
    int triangles = render_detail::triangleCount(vertices, indices, error);
    if (triangles < 0) {
        logError(kTag, "drawTriangles refused: %s", error.c_str());
        return;
    }
    const SdlTexture* sdl = nullptr;
    const auto* deferred = dynamic_cast<const DeferredTexture*>(texture);
    if (texture != nullptr && deferred == nullptr) {
        sdl = own(*texture);
        if (sdl == nullptr) {
            logError(kTag, "drawTriangles refused: texture %llu belongs to another renderer",
                     static_cast<unsigned long long>(texture->id()));
            return;
        }
    }
    if (triangles == 0) {
        return;
    }
    // Counted before the clip and handle checks, so the statistics do not depend on what is
    // visible or on whether a picture loads. A deferred texture is passed as itself, not as the
    // texture it resolves to.
    counter_.countDraw(stats_, texture, triangles);
    if (clippedAway_) {
        return;
    }
    if (deferred != nullptr) {
        // The picture's pixels are decoded and uploaded by the first draw that shows it,
        // and again by the first one after a render reset lost them.
        const Texture* made = deferred->resolve(*this);
        sdl = made != nullptr ? own(*made) : nullptr;
        // After a reset, resolve can still hand back the texture whose handle was lost, so it is
        // released and made anew, at most once per draw.
        if (sdl != nullptr && sdl->handle_ == nullptr && sdl->reloadable_) {
            deferred->release();
            made = deferred->resolve(*this);
            sdl = made != nullptr ? own(*made) : nullptr;
        }
        if (sdl == nullptr) {
            return;
        }
    }
    // For SDL a null texture means plain coloured triangles, so a texture whose rebuild failed is
    // skipped instead of showing as solid shapes.
    if (sdl != nullptr && sdl->handle_ == nullptr) {
        return;
    }
    const Vertex* first = vertices.data();
    constexpr int kStride = static_cast<int>(sizeof(Vertex));
    // Position, colour and texture coordinates are read from the one Vertex array, each from its
    // own start address and one whole Vertex apart. Without indices SDL takes the vertices in
    // order, three to a triangle.
    int rc = SDL_RenderGeometryRaw(renderer_, sdl != nullptr ? sdl->handle_ : nullptr, &first->x,
                                   kStride, reinterpret_cast<const SDL_Color*>(&first->color),
                                   kStride, &first->u, kStride, static_cast<int>(vertices.size()),
                                   indices.empty() ? nullptr : indices.data(),
                                   static_cast<int>(indices.size()), static_cast<int>(sizeof(int)));
    if (rc != 0) {
        reportError("drawTriangles", SDL_GetError());
    }
}

void SdlRenderer::setClipRect(const std::optional<Rect>& pixels) {
    if (!pixels) {
        clippedAway_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Edges go to the nearest pixel boundary: a pixel is inside when its centre is.
    auto edge = [](float v) {
        // Edges 10.4 and 20.6 become 10 and 21, so pixels 10 to 20 are inside: their centres run
        // from 10.5 to 20.5. The clamp to 2^24 either way keeps the width subtraction below well
        // within int.
        return static_cast<int>(std::clamp(std::lround(v), -(1L << 24), 1L << 24));
    };
    int x0 = edge(pixels->getMinX()), y0 = edge(pixels->getMinY());
    int x1 = edge(pixels->getMaxX()), y1 = edge(pixels->getMaxY());
    // An empty clip skips drawing here: SDL reads a negative size as "no clipping", and
    // its back ends need not agree on a zero one.
    clippedAway_ = x1 <= x0 || y1 <= y0;
    // SDL keeps its previous rectangle, which has no effect because drawTriangles stops while
    // clippedAway_ is set; the next call here or beginFrame settles both again.
    if (clippedAway_) {
        return;
    }
    SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    if (SDL_RenderSetClipRect(renderer_, &rect) != 0) {
        reportError("setClipRect", SDL_GetError());
    }
}

void SdlRenderer::endFrame() {
    // SDL may still hold queued draw commands. Offscreen, a flush carries them out so that the
    // pixels are there to read; a window presents its back buffer instead.
    if (target_ != nullptr) {
        SDL_RenderFlush(renderer_);
    } else {
        SDL_RenderPresent(renderer_);
    }
    inFrame_ = false;
    framesFinished_ = true;
    lastStats_ = stats_;
    stats_ = {};
}

bool SdlRenderer::readPixels(Image& out, std::string& error) {
    if (target_ == nullptr) {
        error =
            "the window renderer cannot read back a presented frame "
            "(use the offscreen renderer for screenshots)";
        return false;
    }
    if (inFrame_) {
        error = "readPixels called between beginFrame and endFrame: the frame is not finished";
        return false;
    }
    if (!framesFinished_) {
        error = "readPixels called before any frame was drawn";
        return false;
    }
    Image image;
    image.width = canvas_ != nullptr ? canvasWidth_ : target_->w;
    image.height = canvas_ != nullptr ? canvasHeight_ : target_->h;
    image.pixels.resize(static_cast<std::size_t>(image.width) *
                        static_cast<std::size_t>(image.height) * 4u);
    // Reads the current render target, which resizeOffscreen leaves set to the canvas or the
    // surface, so the size chosen above must match it. The pixels go into a local image, and out
    // is untouched on failure.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             image.width * 4) != 0) {
        error = formatString("cannot read the offscreen frame: %s", SDL_GetError());
        return false;
    }
    out = std::move(image);
    return true;
}

}  // namespace engine
