#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/render/DrawCounter.h"

namespace engine {

namespace {

// Larger images are refused before decoding, so that a corrupt or hostile header cannot
// make the decoder allocate gigabytes. No texture of the game comes near this.
constexpr std::uint32_t kMaxImageSide = 16384;

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Reads width and height from a PNG header when the stream holds a PNG; leaves the
// stream where it was. Other formats are left to the image library.
bool pngHeaderTooLarge(SDL_RWops* rw, std::uint32_t& width, std::uint32_t& height) {
    unsigned char head[24];
    Sint64 start = SDL_RWtell(rw);
    if (start < 0) {
        return false;
    }
    std::size_t got = SDL_RWread(rw, head, 1, sizeof head);
    SDL_RWseek(rw, start, RW_SEEK_SET);
    if (got != sizeof head || std::memcmp(head, kPngSignature, sizeof kPngSignature) != 0) {
        return false;
    }
    auto be32 = [&](int at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
    };
    width = be32(16);
    height = be32(20);
    return width > kMaxImageSide || height > kMaxImageSide;
}

// Pictures may be decoded on a worker thread (engine/render/DeferredTexture.h) while the
// main thread decodes or saves another; the image library's lazy start-up is not safe
// against that, so they take turns.
std::mutex& decodeMutex() {
    static std::mutex m;
    return m;
}

// Decodes from rw (which it closes) into straight-alpha RGBA8; label names the source in
// errors.
bool decodeStream(SDL_RWops* rw, const std::string& label, Image& out, std::string& error) {
    std::uint32_t w = 0, h = 0;
    if (pngHeaderTooLarge(rw, w, h)) {
        SDL_RWclose(rw);
        error = formatString("%s: image of %u x %u pixels exceeds the limit of %u pixels a side",
                             label.c_str(), w, h, kMaxImageSide);
        return false;
    }
    std::lock_guard<std::mutex> lock(decodeMutex());
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (loaded == nullptr) {
        error = formatString("%s: cannot decode image: %s", label.c_str(), IMG_GetError());
        return false;
    }
    // Converting to RGBA32 (bytes R, G, B, A in memory on every host) also turns a colour
    // key into alpha and expands palettes and grey levels; alpha stays straight. A
    // surface in that form already (the atlas pages) is copied as it is, which spares a
    // second picture-sized buffer.
    SDL_Surface* rgba = loaded;
    const bool asIs = loaded->format->format == SDL_PIXELFORMAT_RGBA32 &&
                      !SDL_HasColorKey(loaded) && loaded->format->palette == nullptr;
    if (!asIs) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (rgba == nullptr) {
        error = formatString("%s: cannot convert image to RGBA: %s", label.c_str(), SDL_GetError());
        return false;
    }
    if (rgba->w <= 0 || rgba->h <= 0 || static_cast<std::uint32_t>(rgba->w) > kMaxImageSide ||
        static_cast<std::uint32_t>(rgba->h) > kMaxImageSide) {
        error = formatString(
            "%s: image of %d x %d pixels is empty or exceeds the limit of %u "
            "pixels a side",
            label.c_str(), rgba->w, rgba->h, kMaxImageSide);
        SDL_FreeSurface(rgba);
        return false;
    }
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4u;
    image.pixels.resize(rowBytes * static_cast<std::size_t>(image.height));
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(image.pixels.data() + rowBytes * static_cast<std::size_t>(y),
                    src + static_cast<std::ptrdiff_t>(y) * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out = std::move(image);
    return true;
}

}  // namespace

bool Image::load(const std::string& path, Image& out, std::string& error) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        error = formatString("%s: image file not found", path.c_str());
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = formatString("%s: not a regular file", path.c_str());
        return false;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (rw == nullptr) {
        error = formatString("%s: cannot open: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return decodeStream(rw, path, out, error);
}

bool Image::decode(const void* data, std::size_t size, Image& out, std::string& error) {
    if (data == nullptr || size == 0) {
        error = "image data: empty";
        return false;
    }
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        error = formatString("image data: %zu bytes is too large", size);
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr) {
        error = formatString("image data: %s", SDL_GetError());
        return false;
    }
    return decodeStream(rw, "image data", out, error);
}

bool Image::readPngSize(const std::string& path, int& width, int& height) {
    // The signature, then the IHDR chunk: length, type, width and height (big-endian).
    unsigned char head[24];
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) ||
        std::memcmp(head, kPngSignature, sizeof kPngSignature) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0) {
        return false;
    }
    auto be32 = [&](int at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool Image::savePng(const std::string& path, std::string& error) const {
    std::string problem;
    if (!render_detail::checkImage(*this, problem)) {
        error = formatString("%s: cannot save: %s", path.c_str(), problem.c_str());
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = formatString("%s: cannot save: %s", path.c_str(), SDL_GetError());
        return false;
    }
    // Written beside the target and renamed over it, so that a reader never sees half a
    // file and a failed write leaves the old one in place.
    std::string partial = path + ".part";
    int rc = 0;
    {
        std::lock_guard<std::mutex> lock(decodeMutex());
        rc = IMG_SavePNG(surface, partial.c_str());
    }
    SDL_FreeSurface(surface);
    std::error_code ec;
    if (rc != 0) {
        error = formatString("%s: cannot write PNG: %s", path.c_str(), IMG_GetError());
        std::filesystem::remove(partial, ec);
        return false;
    }
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        error = formatString("%s: cannot write PNG: %s", path.c_str(), ec.message().c_str());
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace engine
