#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/render/DrawCounter.h"

namespace engine {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

enum class Format { Png, Jpeg };

// What a picture's header says about it.
struct Header {
    Format format = Format::Png;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

std::uint32_t be16(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 8) | std::uint32_t{p[1]};
}
std::uint32_t be32(const unsigned char* p) {
    return (be16(p) << 16) | be16(p + 2);
}

bool readBytes(SDL_RWops* rw, unsigned char* into, std::size_t count) {
    return SDL_RWread(rw, into, 1, count) == count;
}

// A PNG's first chunk is its header (IHDR): width and height right after the signature.
bool readPngHeader(SDL_RWops* rw, Header& out, std::string& problem) {
    unsigned char head[24];
    if (!readBytes(rw, head, sizeof head) || std::memcmp(head + 12, "IHDR", 4) != 0) {
        problem = "the PNG has no header chunk";
        return false;
    }
    out.format = Format::Png;
    out.width = be32(head + 16);
    out.height = be32(head + 20);
    return true;
}

// A JPEG is a chain of marker segments; the frame header (SOFn) gives the size and
// comes before the first scan. Segments before it (application data, tables) are
// stepped over by their length without being read.
bool readJpegHeader(SDL_RWops* rw, Header& out, std::string& problem) {
    unsigned char soi[2];
    if (!readBytes(rw, soi, sizeof soi)) {
        problem = "the JPEG ends at once";
        return false;
    }
    for (;;) {
        unsigned char byte = 0;
        if (!readBytes(rw, &byte, 1) || byte != 0xFF) {
            problem = "the JPEG ends or breaks off before its frame header";
            return false;
        }
        unsigned char marker = 0xFF;
        while (marker == 0xFF) {  // any number of fill bytes may precede a marker
            if (!readBytes(rw, &marker, 1)) {
                problem = "the JPEG ends before its frame header";
                return false;
            }
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;  // markers without a segment
        }
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) {
            problem = "the JPEG has no frame header before its image data";
            return false;
        }
        unsigned char lengthBytes[2];
        if (!readBytes(rw, lengthBytes, 2) || be16(lengthBytes) < 2) {
            problem = "the JPEG has a segment of no length";
            return false;
        }
        const std::uint32_t length = be16(lengthBytes);
        // Every SOFn but DHT (C4), JPG (C8) and DAC (CC), which share the range.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            unsigned char sof[5];  // precision, height, width
            if (length < 2 + sizeof sof || !readBytes(rw, sof, sizeof sof)) {
                problem = "the JPEG's frame header is cut short";
                return false;
            }
            out.format = Format::Jpeg;
            out.height = be16(sof + 1);
            out.width = be16(sof + 3);
            if (out.height == 0) {
                // The height would come after the first scan (a DNL marker).
                problem = "the JPEG gives its height only after the image data";
                return false;
            }
            return true;
        }
        if (SDL_RWseek(rw, static_cast<Sint64>(length) - 2, RW_SEEK_CUR) < 0) {
            problem = "the JPEG ends before its frame header";
            return false;
        }
    }
}

// Reads the header of the picture in rw and checks its size against the limits; leaves
// the stream where it was. False with problem set when the format is not one whose size
// can be read, the header is broken, or the size is empty or too large.
bool readHeader(SDL_RWops* rw, Header& out, std::string& problem) {
    const Sint64 start = SDL_RWtell(rw);
    if (start < 0) {
        problem = "cannot read the picture's header";
        return false;
    }
    unsigned char magic[8] = {};
    const bool enough = readBytes(rw, magic, sizeof magic);
    SDL_RWseek(rw, start, RW_SEEK_SET);
    bool ok = false;
    if (enough && std::memcmp(magic, kPngSignature, sizeof kPngSignature) == 0) {
        ok = readPngHeader(rw, out, problem);
    } else if (enough && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
        ok = readJpegHeader(rw, out, problem);
    } else {
        problem = "not a PNG or JPEG picture";
    }
    SDL_RWseek(rw, start, RW_SEEK_SET);
    if (!ok) {
        return false;
    }
    if (out.width == 0 || out.height == 0) {
        problem =
            formatString("the header gives an empty size of %u x %u pixels", out.width, out.height);
        return false;
    }
    if (out.width > static_cast<std::uint32_t>(Image::kMaxSide) ||
        out.height > static_cast<std::uint32_t>(Image::kMaxSide) ||
        std::int64_t{out.width} * out.height > Image::kMaxPixels) {
        problem = formatString(
            "image of %u x %u pixels exceeds the limit of %d pixels a side and %lld in all",
            out.width, out.height, Image::kMaxSide, static_cast<long long>(Image::kMaxPixels));
        return false;
    }
    return true;
}

// The header of the file at path, with problem naming the file.
bool readFileHeader(const std::string& path, Header& out, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (rw == nullptr) {
        error = formatString("%s: cannot open: %s", path.c_str(), SDL_GetError());
        return false;
    }
    std::string problem;
    const bool ok = readHeader(rw, out, problem);
    SDL_RWclose(rw);
    if (!ok) {
        error = path + ": " + problem;
    }
    return ok;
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
    Header header;
    std::string problem;
    if (!readHeader(rw, header, problem)) {
        SDL_RWclose(rw);
        error = label + ": cannot decode image: " + problem;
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
    // The decoder's own idea of the size must be the one the header gave.
    if (rgba->w != static_cast<int>(header.width) || rgba->h != static_cast<int>(header.height)) {
        error = formatString("%s: decoded %d x %d pixels where the header gives %u x %u",
                             label.c_str(), rgba->w, rgba->h, header.width, header.height);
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

bool Image::readSize(const std::string& path, int& width, int& height, std::string& error) {
    Header header;
    if (!readFileHeader(path, header, error)) {
        return false;
    }
    width = static_cast<int>(header.width);
    height = static_cast<int>(header.height);
    return true;
}

bool Image::readPngSize(const std::string& path, int& width, int& height) {
    Header header;
    std::string error;
    if (!readFileHeader(path, header, error) || header.format != Format::Png) {
        return false;
    }
    width = static_cast<int>(header.width);
    height = static_cast<int>(header.height);
    return true;
}

bool Image::savePng(const std::string& path, std::string& error) const {
    std::string problem;
    if (!render_detail::checkImage(*this, problem)) {
        error = formatString("%s: cannot save: %s", path.c_str(), problem.c_str());
        return false;
    }
    // Written beside the target and renamed over it, so that a reader never sees half a
    // file and a failed write leaves the old one in place.
    std::string partial = path + ".part";
    int rc = 0;
    {
        // The whole surface's life under the lock: surfaces of one pixel format share
        // SDL's format record, which a decode on another thread reads and frees too.
        std::lock_guard<std::mutex> lock(decodeMutex());
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), width,
                                               height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
        if (surface == nullptr) {
            error = formatString("%s: cannot save: %s", path.c_str(), SDL_GetError());
            return false;
        }
        rc = IMG_SavePNG(surface, partial.c_str());
        SDL_FreeSurface(surface);
    }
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
