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

    // Reads a PNG (or any format the image library knows). On failure returns false and
    // sets error to a message that names the file and what is wrong.
    static bool load(const std::string& path, Image& out, std::string& error);
    static bool decode(const void* data, std::size_t size, Image& out, std::string& error);
    // Reads only the size a PNG file's header gives, without decoding anything; false
    // when the file cannot be read, is no PNG or its size is out of range. A true answer
    // does not promise that the pixels decode.
    static bool readPngSize(const std::string& path, int& width, int& height);
    bool savePng(const std::string& path, std::string& error) const;
};

}  // namespace engine
