/*
 * Checks what back ends are handed and keeps the per-frame draw statistics. The checks log
 * nothing: they fill error and return false or -1, so that each caller words its own message, and
 * they leave error untouched on success. DrawCounter remembers just the previous draw's texture
 * id, while the totals live in the RenderStats its caller passes in. beginFrame has to run before
 * a frame's first countDraw, or that draw is compared with the last texture of the frame before.
 */
#include "engine/render/DrawCounter.h"

#include <atomic>
#include <limits>

#include "engine/base/Log.h"

namespace engine::render_detail {

std::uint64_t nextTextureId() {
    // Relaxed order is enough, since only the uniqueness of the number matters and no other data
    // is published through it.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

bool checkImage(const Image& image, std::string& error) {
    if (image.empty()) {
        error = formatString("image of %d x %d pixels is empty", image.width, image.height);
        return false;
    }
    // Guards the byte count below against overflow; no back end takes images this large.
    constexpr int kMaxSide = 1 << 15;
    if (image.width > kMaxSide || image.height > kMaxSide) {
        error = formatString("image of %d x %d pixels is too large", image.width, image.height);
        return false;
    }
    // Each side is widened before the multiplication: 32768 x 32768 x 4 is 4294967296, more than
    // an int holds.
    std::size_t expected =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u;
    if (image.pixels.size() != expected) {
        error = formatString("image of %d x %d pixels holds %zu bytes instead of %zu", image.width,
                             image.height, image.pixels.size(), expected);
        return false;
    }
    return true;
}

bool checkUpdate(const Texture& texture, int x, int y, const Image& pixels, std::string& error) {
    if (!checkImage(pixels, error)) {
        return false;
    }
    // Compared in 64 bits so that x + width cannot overflow.
    if (x < 0 || y < 0 || static_cast<std::int64_t>(x) + pixels.width > texture.width() ||
        static_cast<std::int64_t>(y) + pixels.height > texture.height()) {
        error = formatString("update of %d x %d pixels at (%d, %d) leaves the %d x %d texture",
                             pixels.width, pixels.height, x, y, texture.width(), texture.height());
        return false;
    }
    return true;
}

int triangleCount(std::span<const Vertex> vertices, std::span<const int> indices,
                  std::string& error) {
    // SDL takes counts as int.
    constexpr std::size_t kMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
    if (vertices.size() > kMax || indices.size() > kMax) {
        error = "too many vertices or indices in one draw call";
        return -1;
    }
    // Without indices, 6 vertices give 2 triangles, 7 are refused, and none at all is a valid draw
    // of 0 triangles.
    if (indices.empty()) {
        if (vertices.size() % 3 != 0) {
            error = formatString("%zu vertices without indices are not whole triangles",
                                 vertices.size());
            return -1;
        }
        return static_cast<int>(vertices.size() / 3);
    }
    if (indices.size() % 3 != 0) {
        error = formatString("%zu indices are not whole triangles", indices.size());
        return -1;
    }
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            error = formatString("index %d is outside the %zu vertices", index, vertices.size());
            return -1;
        }
    }
    return static_cast<int>(indices.size() / 3);
}

void DrawCounter::beginFrame(RenderStats& stats) {
    stats = {};
    anyDraw_ = false;
    bound_ = 0;
}

void DrawCounter::countDraw(RenderStats& stats, const Texture* texture, int triangles) {
    std::uint64_t id = texture != nullptr ? texture->id() : 0;
    // bound_ is 0 both at the start of a frame and after an untextured draw, so anyDraw_ is needed
    // to tell them apart. Draws with textures A, A, B, none, B count 5 calls and 3 switches.
    if (anyDraw_ && id != bound_) {
        ++stats.textureSwitches;
    }
    anyDraw_ = true;
    bound_ = id;
    ++stats.drawCalls;
    stats.triangles += triangles;
}

}  // namespace engine::render_detail
