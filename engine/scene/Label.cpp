#include "engine/scene/Label.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Director.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

namespace {

// One glyph atlas for the renderer frames are drawn with; made again when the
// director's renderer changes.
GlyphAtlas* sharedAtlas() {
    static std::unique_ptr<GlyphAtlas> atlas;
    static const Renderer* owner = nullptr;
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer)
        return nullptr;
    if (!atlas || owner != renderer) {
        atlas = std::make_unique<GlyphAtlas>(*renderer);
        owner = renderer;
    }
    // A reset is taken in the event loop, between frames, so the first label drawn
    // after it starts the atlas over before any glyph quad of the frame is queued.
    atlas->startOverIfLost();
    return atlas.get();
}

}  // namespace

GlyphAtlas* Label::getGlyphAtlas() {
    return sharedAtlas();
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

Label::~Label() = default;

std::unique_ptr<Label> Label::createWithFont(const std::string& fontFile, const std::string& text) {
    auto label = std::make_unique<Label>();
    label->setFont(fontFile);
    label->setString(text);
    return label;
}

bool Label::setFont(const std::string& fontFile) {
    std::string error;
    // On failure font_ becomes null and relayout empties the layout and the letters. The text and
    // options stay, so a later setFont that succeeds brings the text back.
    font_ = FontCache::getInstance().get(fontFile, error);
    if (!font_)
        logError("Label", "%s", error.c_str());
    relayout();
    return font_ != nullptr;
}

void Label::setString(const std::string& text) {
    // Setting the same text again skips the relayout and so keeps the colours, opacity and
    // visibility given to single letters.
    if (text == text_)
        return;
    text_ = text;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // The width serves both as the wrapping limit and as the box to align in, while
    // setMaxLineWidth changes only the limit.
    options_.maxLineWidth = width;
    options_.boxWidth = width;
    options_.boxHeight = height;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    options_.maxLineWidth = width;
    relayout();
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    options_.hAlign = h;
    options_.vAlign = v;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlign h) {
    setAlignment(h, options_.vAlign);
}
void Label::setVerticalAlignment(TextVAlign v) {
    setAlignment(options_.hAlign, v);
}

void Label::setLineHeight(float height) {
    options_.lineHeight = height;
    relayout();
}

float Label::getLineHeight() const {
    if (options_.lineHeight > 0)
        return options_.lineHeight;
    return font_ ? font_->lineHeight() : 0.0f;
}

void Label::setTextColor(Color4B color) {
    // Colour and alpha go to the node's own colour and opacity, so this replaces an opacity set
    // earlier.
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
}

// Every call resets the letters, so a change of font, alignment, width or line height also drops
// per-letter changes. The scale of -1 marks the quads as unresolved for the next draw. Calling
// this class's own setContentSize from here would lead back through setDimensions and never end.
void Label::relayout() {
    layout_ = font_ ? TextLayout::build(*font_, text_, options_) : TextLayout{};
    resolvedScale_ = -1;
    // The node is as large as its text (the base setter: this class's own sets the box).
    Node::setContentSize(layout_.contentSize);
    letters_.assign(layout_.charCount(), Letter{});
}

void Label::setContentSize(Size size) {
    // A label is as large as its text; an explicit size only sets the box.
    setDimensions(size.width, size.height);
}

int Label::getStringNumLines() const {
    return static_cast<int>(layout_.lineCount());
}

int Label::getStringLength() const {
    return static_cast<int>(layout_.charCount());
}

Label::Letter* Label::getLetter(int index) {
    // The sign is checked before the cast, which would turn -1 into a huge index. The pointer
    // returned goes into letters_, so fetch it again after a relayout.
    if (index < 0 || !layout_.letter(static_cast<std::size_t>(index)))
        return nullptr;
    return &letters_[static_cast<std::size_t>(index)];
}

const TextLayout& Label::getLayout() const {
    return layout_;
}

namespace {

// The box around the quads that draw (those of letters with a page).
Rect glyphBoxOf(const TextLayout& layout) {
    // The first drawn quad sets the box, since starting from zeros would always stretch it to the
    // origin. With nothing to draw it stays empty at the origin. Letters hidden through
    // Letter::visible still count, so hiding or showing one does not make the box out of date.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const LaidOutChar& c : layout.chars) {
        if (!c.letter || c.quad.page < 0)
            continue;
        const Rect& r = c.quad.rect;
        if (!any) {
            x0 = r.getMinX(), x1 = r.getMaxX(), y0 = r.getMinY(), y1 = r.getMaxY();
            any = true;
        } else {
            x0 = std::min(x0, r.getMinX()), x1 = std::max(x1, r.getMaxX());
            y0 = std::min(y0, r.getMinY()), y1 = std::max(y1, r.getMaxY());
        }
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

void Label::draw(RenderQueue& queue, const AffineTransform& transform,
                 const VisitState& displayed) {
    if (!font_ || layout_.chars.empty())
        return;
    GlyphAtlas* atlas = sharedAtlas();
    if (!atlas)
        return;
    // Output pixels per font point: the node's world scale times the view's.
    const float worldScale = std::sqrt(transform.a * transform.a + transform.b * transform.b);
    const float scale = worldScale * Director::getInstance()->getContentScale();
    if (std::abs(scale - resolvedScale_) > 1e-4f || resolvedGeneration_ != atlas->generation()) {
        atlas->resolve(*font_, layout_, scale);
        resolvedScale_ = scale;
        resolvedGeneration_ = atlas->generation();
        glyphBox_ = glyphBoxOf(layout_);
    }
    // A label scrolled out of its list's clip draws nothing: skip its glyphs at once.
    if (queue.currentClip()) {
        const Rect& r = glyphBox_;
        const Vec2 corners[4] = {transform.apply({r.getMinX(), r.getMinY()}),
                                 transform.apply({r.getMaxX(), r.getMinY()}),
                                 transform.apply({r.getMinX(), r.getMaxY()}),
                                 transform.apply({r.getMaxX(), r.getMaxY()})};
        if (queue.isClippedAway(corners))
            return;
    }
    for (std::size_t i = 0; i < layout_.chars.size(); ++i) {
        const LaidOutChar& c = layout_.chars[i];
        const Letter& letter = letters_[i];
        if (!c.letter || c.quad.page < 0 || !letter.visible)
            continue;
        const Rect& r = c.quad.rect;
        const Vec2 corners[4] = {transform.apply({r.getMinX(), r.getMinY()}),
                                 transform.apply({r.getMaxX(), r.getMinY()}),
                                 transform.apply({r.getMinX(), r.getMaxY()}),
                                 transform.apply({r.getMaxX(), r.getMaxY()})};
        const Color3B tint = letter.ownColor ? letter.color : displayed.color;
        const auto alpha = static_cast<std::uint8_t>(letter.opacity * displayed.opacity / 255);
        queue.addQuad(atlas->pageTexture(c.quad.page), corners, c.quad.uv, Color4B(tint, alpha));
    }
}

}  // namespace engine
