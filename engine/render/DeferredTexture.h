#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

// A texture whose size is known before its pixels are: a picture file whose header has
// been read but whose pixels are decoded, and uploaded, only when a renderer first
// rasterises a draw with it. Until then it lays out like any texture of that size and
// costs no memory for pixels; a headless run that never takes a screenshot never decodes
// it at all. It belongs to no renderer: the back end that draws it resolves it into a
// texture of its own (resolve), which it then keeps until a different renderer asks.
//
// Pixels that cannot be loaded (a file damaged after its header) are reported once, with
// the texture's label, when it is first drawn; it then draws nothing.
//
// Its pixels are not kept once uploaded: the renderer's texture can be released when no
// screen draws it (release) and is made again from the file by the next draw that needs
// it, which is also how it comes back after a window renderer lost its textures.
//
// A BackgroundDecoder may load the pixels ahead of the first draw on a worker thread;
// resolve then only uploads them (or waits for a decode in progress instead of decoding
// twice). Everything but the pixel loading happens on the main thread.
class DeferredTexture final : public Texture {
  public:
    // Fills an image with the picture's pixels; false with error set when it cannot. May
    // run on a worker thread, so it must touch nothing but the file.
    using Loader = std::function<bool(Image& out, std::string& error)>;

    DeferredTexture(int width, int height, std::string label, Loader load);
    ~DeferredTexture() override;
    DeferredTexture(const DeferredTexture&) = delete;
    DeferredTexture& operator=(const DeferredTexture&) = delete;

    // The texture of renderer holding the pixels, made on the first call (and again
    // when another renderer asks); nullptr when the pixels cannot be had or the renderer
    // refuses them, reported once. Called by back ends as they draw.
    const Texture* resolve(Renderer& renderer) const;
    // Whether the pixels have been turned into a texture.
    bool isResolved() const { return made_ != nullptr; }
    // Whether the pixels are decoded and waiting for their upload.
    bool isDecoded() const;
    // Drops the renderer's texture (and pixels decoded ahead); the next draw loads the
    // file again. A texture that failed stays failed.
    void release() const;
    // Whether a renderer resolved it for a draw since the last call.
    bool takeDrawn();
    const std::string& label() const { return label_; }

  private:
    friend class BackgroundDecoder;
    // What the decoder thread shares with the texture: the loader and its result.
    struct Pixels;

    std::string label_;
    std::shared_ptr<Pixels> pixels_;
    mutable std::shared_ptr<Texture> made_;
    mutable std::uint64_t madeFor_ = 0;  // Renderer::serial() of made_'s renderer
    mutable bool failed_ = false;
    mutable bool drawn_ = false;
};

// Decodes the pixels of deferred textures on one worker thread, in the order they were
// added, so that their first draw only uploads them. A texture released before its turn
// is skipped. Stopping (or destroying the decoder) waits for the picture being decoded
// and leaves the rest to be decoded when drawn.
class BackgroundDecoder {
  public:
    BackgroundDecoder();
    ~BackgroundDecoder();
    BackgroundDecoder(const BackgroundDecoder&) = delete;
    BackgroundDecoder& operator=(const BackgroundDecoder&) = delete;

    // Queues texture's pixels unless they are decoded or resolved already.
    void add(const DeferredTexture& texture);
    // Blocks until every texture queued so far has been decoded or skipped.
    void waitUntilIdle();
    void stop();

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::weak_ptr<DeferredTexture::Pixels>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
