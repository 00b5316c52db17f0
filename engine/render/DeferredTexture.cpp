/*
 * Keeps a picture's pixels in a small locked state shared by a texture and a decoder thread, and
 * turns them into a renderer's texture when one is drawn. Drawing goes through resolve, which
 * takes pixels decoded ahead, waits for a decode in progress or runs the loader itself. The
 * decoder's queue mutex and the mutex of a texture's pixels are never held together, so neither
 * side can deadlock the other.
 */
#include "engine/render/DeferredTexture.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/DrawCounter.h"

namespace engine {

namespace {
constexpr const char* kTag = "Texture";
}

struct DeferredTexture::Pixels {
    // Taken means a draw has claimed the pixels, whether it went through Loaded or straight from
    // Waiting; only reset leads back to Waiting.
    enum class State { Waiting, Loading, Loaded, Taken };

    explicit Pixels(Loader l) : load(std::move(l)) {}

    // Runs the loader unless it has run or is running: the decoder thread's part.
    void decodeIfWaiting() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (state != State::Waiting) {
                return;
            }
            // Claimed under the lock, then loaded without it, so isDecoded and isWaiting don't
            // block for a whole decode.
            state = State::Loading;
        }
        Image loaded;
        std::string why;
        const bool good = load(loaded, why);
        std::lock_guard<std::mutex> lock(mutex);
        image = std::move(loaded);
        error = std::move(why);
        ok = good;
        state = State::Loaded;
        done.notify_all();
    }

    // The pixels for an upload: those decoded ahead, after the decode in progress, or
    // loaded now. Once taken they are gone; a later call loads them again.
    bool take(Image& out, std::string& why) {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [this] { return state != State::Loading; });
        if (state == State::Loaded) {
            state = State::Taken;
            out = std::move(image);
            // A moved-from Image need not be empty.
            image = Image{};
            why = std::move(error);
            return ok;
        }
        // Set before unlocking, so a decoder that still has these pixels queued finds them claimed
        // and doesn't run the loader a second time.
        state = State::Taken;
        lock.unlock();
        return load(out, why);
    }

    // Back to waiting: what was decoded ahead is dropped, the next take loads again.
    void reset() {
        std::unique_lock<std::mutex> lock(mutex);
        // Without this wait the decode in progress would overwrite Waiting with Loaded afterwards.
        done.wait(lock, [this] { return state != State::Loading; });
        state = State::Waiting;
        image = Image{};
        error.clear();
    }

    bool isWaiting() {
        std::lock_guard<std::mutex> lock(mutex);
        return state == State::Waiting;
    }

    std::mutex mutex;
    std::condition_variable done;
    State state = State::Waiting;
    const Loader load;
    // Image, error and ok hold a result only while the state is Loaded.
    Image image;
    std::string error;
    bool ok = false;
};

DeferredTexture::DeferredTexture(int width, int height, std::string label, Loader load)
    : Texture(width, height, render_detail::nextTextureId()),
      label_(std::move(label)),
      pixels_(std::make_shared<Pixels>(std::move(load))) {}

DeferredTexture::~DeferredTexture() = default;

bool DeferredTexture::isDecoded() const {
    std::lock_guard<std::mutex> lock(pixels_->mutex);
    return pixels_->state == Pixels::State::Loaded;
}

// May block until a decode in progress ends.
void DeferredTexture::release() const {
    made_.reset();
    madeFor_ = 0;
    pixels_->reset();
}

bool DeferredTexture::takeDrawn() {
    const bool drawn = drawn_;
    drawn_ = false;
    return drawn;
}

const Texture* DeferredTexture::resolve(Renderer& renderer) const {
    // Set ahead of the early returns, so a cached or failed texture counts as drawn too.
    drawn_ = true;
    if (made_ && madeFor_ == renderer.serial()) {
        return made_.get();
    }
    if (failed_) {
        return nullptr;
    }
    made_.reset();
    Image image;
    std::string error;
    bool ok = pixels_->take(image, error);
    // Layout already used the header's size: 64 x 32 announced but 64 x 64 decoded is a failure.
    if (ok && (image.width != width() || image.height != height())) {
        error = formatString("%s: the picture has %d x %d pixels, its header said %d x %d",
                             label_.c_str(), image.width, image.height, width(), height());
        ok = false;
    }
    if (!ok) {
        failed_ = true;
        logError(kTag, "%s", error.c_str());
        return nullptr;
    }
    made_ = renderer.createReloadableTexture(image);
    if (!made_) {
        // The renderer said why.
        failed_ = true;
        logError(kTag, "%s: the renderer made no texture of it", label_.c_str());
        return nullptr;
    }
    madeFor_ = renderer.serial();
    return made_.get();
}

// The thread starts here; worker_ is declared last, so the mutex, queue and flags it uses already
// exist.
BackgroundDecoder::BackgroundDecoder() : worker_([this] { run(); }) {}

BackgroundDecoder::~BackgroundDecoder() {
    stop();
}

void BackgroundDecoder::add(const DeferredTexture& texture) {
    if (texture.isResolved() || !texture.pixels_->isWaiting()) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) {
        return;
    }
    // Adding a texture twice is harmless: decodeIfWaiting checks the state again and returns on
    // the second entry.
    queue_.push_back(texture.pixels_);
    wake_.notify_one();
}

void BackgroundDecoder::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An entry being decoded has left the queue, so an empty queue alone doesn't mean idle.
    idle_.wait(lock, [this] { return (queue_.empty() && !busy_) || stopping_; });
}

void BackgroundDecoder::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
        wake_.notify_all();
        idle_.notify_all();
    }
    if (worker_.joinable()) {
        worker_.join();
    }
}

void BackgroundDecoder::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        // The strong reference keeps the pixels alive through the decode even if their texture is
        // destroyed meanwhile.
        std::shared_ptr<DeferredTexture::Pixels> next = queue_.front().lock();
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        if (next) {
            next->decodeIfWaiting();
            next.reset();
        }
        lock.lock();
        busy_ = false;
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
}

}  // namespace engine
