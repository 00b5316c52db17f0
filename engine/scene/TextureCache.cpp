/*
 * Hands out one shared texture per picture file and keeps the memory of decoded pictures near a
 * budget. getTexture normally returns a deferred texture that knows only its size; the pixels come
 * at the first draw, or earlier if a background decoder is set. releaseUndrawn, called from time
 * to time, notes which pictures were drawn and frees the pixels of those longest unused.
 * Everything cached belongs to one renderer, so a change of renderer empties the cache and raises
 * the generation number, by which holders such as SpriteFrameCache can tell that it started over.
 */
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/DeferredTexture.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

constexpr const char* kTag = "TextureCache";

// Pictures decoded from files, on whatever thread (deferred textures may be decoded by a
// background decoder).
std::atomic<std::uint64_t> loadCount{0};

// Each side is widened before multiplying, so a large picture does not overflow int: 256 x 256
// gives 262144 bytes.
std::size_t pixelBytes(const Texture& texture) {
    return static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) *
           4u;
}

}  // namespace

TextureCache& TextureCache::getInstance() {
    // Never destroyed: sprites released during static destruction may still ask.
    static TextureCache* instance = new TextureCache();
    return *instance;
}

TextureCache::TextureCache() = default;
TextureCache::~TextureCache() = default;

Renderer* TextureCache::currentRenderer() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer == nullptr) {
        // The fallback is made once and kept, so repeated calls without a director renderer
        // compare equal to owner_ and do not empty the cache.
        if (!fallback_)
            fallback_ = std::make_unique<NullRenderer>();
        renderer = fallback_.get();
    }
    if (renderer != owner_) {
        if (owner_ != nullptr && !textures_.empty()) {
            logInfo(kTag, "the renderer changed: %zu cached textures dropped", textures_.size());
        }
        textures_.clear();
        failed_.clear();
        lastDrawn_.clear();
        order_.clear();
        owner_ = renderer;
        ++generation_;
    }
    return renderer;
}

std::uint64_t TextureCache::refresh() {
    // Checks the renderer first, so the number returned already counts a change that no texture
    // request has noticed yet.
    currentRenderer();
    return generation_;
}

std::string TextureCache::keyFor(const std::string& file) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(file);
    return full.empty() ? file : full;
}

std::shared_ptr<Texture> TextureCache::findTexture(const std::string& file) const {
    if (auto it = textures_.find(file); it != textures_.end())
        return it->second;
    // Files are stored under their full path, while addImage stores under the key as given; hence
    // the two lookups.
    if (auto it = textures_.find(keyFor(file)); it != textures_.end())
        return it->second;
    return nullptr;
}

std::shared_ptr<Texture> TextureCache::getTexture(const std::string& file) {
    // Must come before the lookups: it may empty the maps they search.
    Renderer* renderer = currentRenderer();
    if (file.empty()) {
        logError(kTag, "cannot load a picture: no file name given");
        return nullptr;
    }
    if (auto it = textures_.find(file); it != textures_.end())
        return it->second;
    const std::string full = FileUtils::getInstance().fullPathForFilename(file);
    if (!full.empty()) {
        if (auto it = textures_.find(full); it != textures_.end())
            return it->second;
    }
    // Failures are kept under the name as passed, so a missing picture is reported once and not
    // searched for in each frame. Testing this after the lookups lets a texture stored since then
    // still be found.
    if (failed_.count(file) != 0)
        return nullptr;

    // A picture whose header gives its size is decoded only when first drawn, and keeps
    // no pixels once uploaded; one whose header cannot be read is decoded at once below,
    // which reports what is wrong with it.
    int width = 0, height = 0;
    std::string headerError;
    if (!full.empty() && Image::readSize(full, width, height, headerError)) {
        // The loader holds its own copy of the path because it runs after this call has returned,
        // possibly on another thread.
        auto texture = std::make_shared<DeferredTexture>(
            width, height, full, [full](Image& out, std::string& why) {
                if (!Image::load(full, out, why))
                    return false;
                loadCount.fetch_add(1, std::memory_order_relaxed);
                return true;
            });
        textures_[full] = texture;
        order_.push_back(full);
        return texture;
    }

    std::string error;
    Image image;
    if (full.empty()) {
        error = file + ": picture not found (resource root " +
                FileUtils::getInstance().getResourceRoot() + ")";
    } else if (Image::load(full, image, error)) {
        loadCount.fetch_add(1, std::memory_order_relaxed);
    }
    if (image.empty()) {
        logError(kTag, "%s", error.c_str());
        failed_.insert(file);
        return nullptr;
    }
    std::shared_ptr<Texture> texture = renderer->createTexture(image);
    if (!texture) {
        logError(kTag, "%s: the renderer made no texture of %d x %d pixels", full.c_str(),
                 image.width, image.height);
        failed_.insert(file);
        return nullptr;
    }
    textures_[full] = texture;
    return texture;
}

std::shared_ptr<Texture> TextureCache::addImage(const Image& image, const std::string& key) {
    Renderer* renderer = currentRenderer();
    std::shared_ptr<Texture> texture = renderer->createTexture(image);
    if (!texture) {
        logError(kTag, "%s: the renderer made no texture of %d x %d pixels", key.c_str(),
                 image.width, image.height);
        return nullptr;
    }
    // Replaces a texture already under key; sprites that hold the old one keep it through their
    // shared pointers.
    textures_[key] = texture;
    failed_.erase(key);
    return texture;
}

std::uint64_t TextureCache::getLoadCount() const {
    return loadCount.load(std::memory_order_relaxed);
}

void TextureCache::setBackgroundDecoder(BackgroundDecoder* decoder) {
    // Only a pointer is kept: the decoder must live until another one, or nullptr, is set here.
    decoder_ = decoder;
    decodeAhead();
}

void TextureCache::setDecodeAhead(std::vector<std::shared_ptr<Texture>> textures) {
    ahead_.assign(textures.begin(), textures.end());
    decodeAhead();
}

void TextureCache::setKeptResident(std::vector<std::shared_ptr<Texture>> textures) {
    kept_.assign(textures.begin(), textures.end());
}

void TextureCache::decodeAhead() {
    if (decoder_ == nullptr)
        return;
    // The list holds weak references, so it keeps no texture alive; an expired entry locks to
    // nullptr, fails the cast and is skipped.
    for (const std::weak_ptr<Texture>& weak : ahead_) {
        const std::shared_ptr<Texture> texture = weak.lock();
        const auto* deferred = dynamic_cast<const DeferredTexture*>(texture.get());
        // A value of 0 in lastDrawn_ means that a sweep has seen the picture but not yet a draw of
        // it.
        if (deferred == nullptr || !deferred->isWaiting())
            continue;
        // Only pictures never drawn: one released for want of use waits for its draw.
        if (auto last = lastDrawn_.find(deferred->label());
            last == lastDrawn_.end() || last->second == 0)
            decoder_->add(*deferred);
    }
}

void TextureCache::prefetch(const Texture* texture) {
    if (decoder_ == nullptr || texture == nullptr)
        return;
    // Unlike decodeAhead, this does not consult lastDrawn_, so a picture released earlier is
    // offered again when a sprite takes it.
    if (const auto* deferred = dynamic_cast<const DeferredTexture*>(texture))
        decoder_->add(*deferred);
}

std::size_t TextureCache::residentBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, texture] : textures_) {
        const auto* deferred = dynamic_cast<const DeferredTexture*>(texture.get());
        if (deferred != nullptr && deferred->isResolved())
            bytes += pixelBytes(*deferred);
    }
    return bytes;
}

std::size_t TextureCache::releaseUndrawn() {
    ++sweeps_;
    std::size_t resident = 0;
    std::vector<std::pair<std::uint64_t, DeferredTexture*>> unused;  // (last drawn, texture)
    for (const auto& [key, texture] : textures_) {
        auto* deferred = dynamic_cast<DeferredTexture*>(texture.get());
        if (deferred == nullptr)
            continue;
        // A new key starts at 0, never drawn. The stamp is updated before the isResolved test, so
        // the record is kept for pictures without pixels too.
        std::uint64_t& last = lastDrawn_[key];
        if (deferred->takeDrawn())
            last = sweeps_;
        if (!deferred->isResolved())
            continue;
        resident += pixelBytes(*deferred);
        // Kept pictures still count towards resident, but are not candidates for release.
        const bool kept = std::any_of(kept_.begin(), kept_.end(),
                                      [&](const auto& k) { return k.lock().get() == deferred; });
        if (last < sweeps_ && !kept)
            unused.emplace_back(last, deferred);
    }
    // Longest unused first. With a budget of 10 MB, 14 MB resident and unused pictures of 3, 2 and
    // 6 MB in that order, the loop goes to 11, then 9, and stops; the third stays.
    std::sort(unused.begin(), unused.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t released = 0;
    for (const auto& [last, texture] : unused) {
        if (resident <= budget_)
            break;
        resident -= pixelBytes(*texture);
        logInfo(kTag, "%s: released, unused since %llu screens", texture->label().c_str(),
                static_cast<unsigned long long>(sweeps_ - last));
        // Only the pixels go: the texture object stays in textures_ and in the sprites that share
        // it.
        texture->release();
        ++released;
    }
    // Runs after the stamps are updated, so pictures drawn before and released just now are not
    // queued again.
    decodeAhead();
    return released;
}

// Clearing failed_ lets missing files be tried again. The renderer, the decoder and the sweep
// count stay as they are.
void TextureCache::removeAll() {
    textures_.clear();
    failed_.clear();
    lastDrawn_.clear();
    order_.clear();
    ahead_.clear();
    kept_.clear();
    ++generation_;
}

}  // namespace engine
