#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Pixels in memory: 8-bit RGBA, straight (not premultiplied) alpha, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }

    // The largest picture decoded: a picture whose header claims more is refused before
    // the decoder sees it, so that a damaged or hostile header cannot make it allocate
    // gigabytes. Four times the side and the pixels of the largest picture the game
    // ships (an atlas page of 2048 x 2046).
    static constexpr int kMaxSide = 8192;
    static constexpr std::int64_t kMaxPixels = std::int64_t{4096} * 4096;

    // Reads a PNG or JPEG picture; other formats are refused, since their size cannot be
    // checked before decoding. On failure returns false and sets error to a message that
    // names the file and what is wrong.
    static bool load(const std::string& path, Image& out, std::string& error);
    static bool decode(const void* data, std::size_t size, Image& out, std::string& error);
    // Reads only the size a PNG or JPEG file's header gives, without decoding anything;
    // false with error naming the file when it cannot be read, is neither format, or its
    // size is empty or beyond the limits above. A true answer does not promise that the
    // pixels decode.
    static bool readSize(const std::string& path, int& width, int& height, std::string& error);
    // As readSize, for PNG files only.
    static bool readPngSize(const std::string& path, int& width, int& height);
    bool savePng(const std::string& path, std::string& error) const;
};

}  // namespace engine
