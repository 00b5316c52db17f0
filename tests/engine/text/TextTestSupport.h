/*
 * Supplies two shared fonts, a helper that turns a finished layout back into strings, and a
 * renderer whose textures live in plain memory. A texture made by the renderer starts as a copy of
 * the image it was given, and later updates are written over that copy after a bounds and size
 * check. Tests then compare the stored pixels, the update count of a texture or the number of
 * textures created with what they expect.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

namespace text_test {

// The game's fonts, loaded once for the whole program.
inline const engine::Font& regularFont() {
    // The static pointer holds the loaded font until the program exits, so the returned reference
    // can be kept across tests.
    static std::shared_ptr<engine::Font> font = [] {
        std::string error;
        auto f = engine::Font::load(LUMORA_FONT_ASSETS "/font.fnt", error);
        if (!f)
            ADD_FAILURE() << error;
        return f;
    }();
    return *font;
}

inline const engine::Font& boldFont() {
    static std::shared_ptr<engine::Font> font = [] {
        std::string error;
        auto f = engine::Font::load(LUMORA_FONT_ASSETS "/font_bold.fnt", error);
        if (!f)
            ADD_FAILURE() << error;
        return f;
    }();
    return *font;
}

// The text of each line, trailing white space and "\n" included.
inline std::vector<std::string> lineTexts(const engine::TextLayout& layout, std::string_view text) {
    std::vector<std::string> out;
    for (const engine::TextLine& line : layout.lines) {
        // An empty line has no last character: endChar - 1 would name a character of the line
        // before, or index -1 on the first line.
        if (line.firstChar == line.endChar) {
            out.emplace_back();
            continue;
        }
        const auto& first = layout.chars[line.firstChar];
        const auto& last = layout.chars[line.endChar - 1];
        // Offsets count bytes, not characters. With the first character at byte 3 and the last at
        // byte 9, three bytes long, the slice is substr(3, 9).
        out.emplace_back(
            text.substr(first.byteOffset, last.byteOffset + last.byteLength - first.byteOffset));
    }
    return out;
}

// A renderer that keeps the pixels of its textures, so tests can read what the atlas
// uploaded. It draws nothing.
class FakeRenderer final : public engine::Renderer {
  public:
    class FakeTexture final : public engine::Texture {
      public:
        FakeTexture(const engine::Image& image, std::uint64_t id)
            : Texture(image.width, image.height, id), pixels(image) {}
        engine::Image pixels;
        int updates = 0;
    };

    engine::Size outputSize() const override { return {640, 1136}; }
    std::shared_ptr<engine::Texture> createTexture(const engine::Image& image) override {
        // Incremented before use, so ids start at 1 and created equals the number of textures made
        // so far.
        auto texture = std::make_shared<FakeTexture>(image, ++created);
        return texture;
    }
    void updateTexture(engine::Texture& texture, int x, int y,
                       const engine::Image& image) override {
        // The cast holds because createTexture makes nothing but FakeTexture; a texture from
        // another renderer must not be passed here.
        auto& fake = static_cast<FakeTexture&>(texture);
        // A failed ASSERT returns from this function before the copy, but the calling test runs
        // on.
        ASSERT_TRUE(x >= 0 && y >= 0 && x + image.width <= fake.width() &&
                    y + image.height <= fake.height())
            << "update outside the texture";
        ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width * image.height * 4));
        for (int row = 0; row < image.height; ++row) {
            // Rows are copied singly because the two widths may differ. In a texture 8 wide, row 0
            // of an update at (2, 1) starts at byte (1 * 8 + 2) * 4 = 40.
            std::copy_n(image.pixels.begin() + row * image.width * 4, image.width * 4,
                        fake.pixels.pixels.begin() + ((y + row) * fake.width() + x) * 4);
        }
        ++fake.updates;
    }
    void beginFrame(engine::Color4B) override {}
    void drawTriangles(const engine::Texture*, std::span<const engine::Vertex>,
                       std::span<const int>) override {}
    void setClipRect(const std::optional<engine::Rect>&) override {}
    void endFrame() override {}
    bool readPixels(engine::Image&, std::string& error) override {
        error = "no pixels";
        return false;
    }

    std::uint64_t resetCount() const override { return resets; }

    std::uint64_t created = 0;
    std::uint64_t resets = 0;
};

}  // namespace text_test
