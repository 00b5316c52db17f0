#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/text/TextLayout.h"

namespace engine {

class Font;
class GlyphAtlas;

// Text in one of the game's font descriptors ("res/font.fnt"). Every measure is in
// points of the font's nominal size (50): a caller that wants a 25-point label sets
// the node's scale to 0.5. Glyphs come from the shared glyph atlas at the pixel size
// the label is drawn at, so text stays crisp at any scale.
//
// Letter number k is character number k of the text (walked by UTF-8 lead byte);
// getLetter(k) is nullptr for a character that draws nothing (space, line break).
class Label : public Node {
  public:
    // The per-letter state a caller may change; reset when the text changes. A letter
    // given a colour of its own draws in it instead of the label's colour (so links can
    // stand out of black text); its opacity multiplies the label's.
    struct Letter {
        Color3B color;
        bool ownColor = false;
        std::uint8_t opacity = 255;
        bool visible = true;

        void setColor(Color3B c) {
            color = c;
            ownColor = true;
        }
        void setOpacity(std::uint8_t o) { opacity = o; }
        void setVisible(bool v) { visible = v; }
    };

    Label();
    ~Label() override;

    // A label in fontFile, or one that draws nothing (after logging why) when the font
    // cannot be loaded.
    static std::unique_ptr<Label> createWithFont(const std::string& fontFile,
                                                 const std::string& text);

    bool setFont(const std::string& fontFile);
    const std::shared_ptr<Font>& getFont() const { return font_; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    // Wraps lines at width (0: no wrapping) and, with a height, aligns within that box.
    void setDimensions(float width, float height);
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return options_.maxLineWidth; }
    void setAlignment(TextHAlign h, TextVAlign v = TextVAlign::Top);
    void setHorizontalAlignment(TextHAlign h);
    void setVerticalAlignment(TextVAlign v);
    // Distance between baselines (0: the font's own).
    void setLineHeight(float height);
    float getLineHeight() const;

    void setTextColor(Color4B color);

    int getStringNumLines() const;
    int getStringLength() const;
    Letter* getLetter(int index);

    // The atlas every label draws its glyphs from (nullptr without a renderer).
    static GlyphAtlas* getGlyphAtlas();

    // The laid-out text (positions in the label's space).
    const TextLayout& getLayout() const;

    void setContentSize(Size size) override;
    void draw(RenderQueue& queue, const AffineTransform& transform,
              const VisitState& displayed) override;

  private:
    void relayout();

    std::shared_ptr<Font> font_;
    std::string text_;
    TextLayoutOptions options_;
    TextLayout layout_;
    std::vector<Letter> letters_;
    float resolvedScale_ = -1;
    std::uint64_t resolvedGeneration_ = 0;  // GlyphAtlas::generation() of the quads
    Rect glyphBox_;  // around every resolved glyph quad, in the label's space
};

}  // namespace engine
