/*
 * Edits text that grows and shrinks only at its end, with an input method's composition shown
 * behind it. Focus is one file-wide pointer: openKeyboard takes it over, installs the text
 * handler, starts text input and adds a touch listener, and endEditing undoes these steps. Events
 * enter through handleTextEvent, which changes text_ or composition_ and then has refreshLabels
 * copy both into the labels. draw measures those labels to place text, underline and caret, while
 * update moves the caret's blink phase.
 */
#include "engine/ui/EditBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Utf8.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Window.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"

namespace engine::ui {

namespace {

constexpr float kPadding = 8;  // points between the box's edges and the text
constexpr float kCaretWidth = 2;
constexpr float kBlinkPeriod = 1;  // seconds: shown for the first half
constexpr float kUnderline = 1.5f;
constexpr float kUnderlineSelected = 3;
// Before every listener bound to a node, so a tap anywhere is seen (and not claimed).
constexpr int kOutsideTapPriority = -100;

// Does not own the box. The destructor and onExit both go through endEditing, which clears the
// pointer when it names that box.
EditBox* focusedBox = nullptr;

void quad(RenderQueue& queue, const AffineTransform& t, Rect r, Color4B color) {
    // The corners are transformed one by one, so the quad follows a rotated or scaled box. The two
    // triangles share the edge from point 1 to point 2.
    const Vec2 points[4] = {
        t.apply({r.getMinX(), r.getMinY()}), t.apply({r.getMaxX(), r.getMinY()}),
        t.apply({r.getMinX(), r.getMaxY()}), t.apply({r.getMaxX(), r.getMaxY()})};
    static const int kQuad[6] = {0, 1, 2, 2, 1, 3};
    queue.addTriangles(points, kQuad, color);
}

// x of the left edge of character index in a label's layout, in font points.
float charX(const Label& label, int index) {
    const TextLayout& layout = label.getLayout();
    if (index <= 0 || layout.chars.empty())
        return 0;
    // An index past the end gives the right edge of the last character, e.g. 30 + 12 = 42, which
    // lets a caret stand behind the text. Callers multiply the result by the font scale.
    if (static_cast<std::size_t>(index) >= layout.chars.size()) {
        const LaidOutChar& last = layout.chars.back();
        return last.x + last.advance;
    }
    return layout.chars[static_cast<std::size_t>(index)].x;
}

}  // namespace

// A null background is replaced by a new sprite, since draw and getBackground dereference it
// unchecked. The labels have to exist before the colour and size setters run, as those write
// straight into them.
EditBox::EditBox(Size size, std::unique_ptr<Scale9Sprite> background)
    : background_(background ? std::move(background) : Scale9Sprite::create()) {
    textLabel_ = Label::createWithFont(fontFile_, "");
    placeholderLabel_ = Label::createWithFont(fontFile_, "");
    compositionLabel_ = Label::createWithFont(fontFile_, "");
    for (Label* l : {textLabel_.get(), placeholderLabel_.get(), compositionLabel_.get()})
        l->setAnchorPoint(Vec2(0, 0.5f));
    setFontColor(fontColor_);
    setPlaceholderFontColor(placeholderColor_);
    setFontSize(fontSize_);
    Widget::setContentSize(size);
    setTouchEnabled(true);
    // Needed for update, which drives the caret's blinking.
    scheduleUpdate();
}

EditBox::~EditBox() {
    // Removes the touch listener, which holds a raw pointer to this box. The delegate is not
    // called during destruction.
    endEditing(false);
}

std::unique_ptr<EditBox> EditBox::create(Size size, std::unique_ptr<Scale9Sprite> background) {
    return std::make_unique<EditBox>(size, std::move(background));
}

std::unique_ptr<EditBox> EditBox::create(Size size, const std::string& background,
                                         TextureResType type) {
    auto sprite = Scale9Sprite::create();
    if (!background.empty()) {
        if (type == TextureResType::Plist) {
            sprite->setSpriteFrame(background);
        } else {
            sprite->setTexture(background);
        }
    }
    return create(size, std::move(sprite));
}

EditBox* EditBox::getFocused() {
    return focusedBox;
}

// ---- appearance ----------------------------------------------------------------------

void EditBox::setText(const std::string& text) {
    // Sends no editBoxTextChanged; only commit and backspace do. A composition in progress stays
    // and is shown after the new text.
    text_ = text;
    refreshLabels();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    placeholderLabel_->setString(text);
}

void EditBox::setFont(const std::string& fontFile, float size) {
    setFontName(fontFile);
    setFontSize(size);
}

void EditBox::setFontName(const std::string& fontFile) {
    fontFile_ = fontFile;
    for (Label* l : {textLabel_.get(), placeholderLabel_.get(), compositionLabel_.get()})
        l->setFont(fontFile);
}

void EditBox::setFontSize(float size) {
    fontSize_ = size;
    for (Label* l : {textLabel_.get(), placeholderLabel_.get(), compositionLabel_.get()})
        l->setScale(size / 50.0f);
}

void EditBox::setFontColor(Color3B color) {
    setFontColor(Color4B(color, 255));
}

void EditBox::setFontColor(Color4B color) {
    fontColor_ = color;
    for (Label* l : {textLabel_.get(), compositionLabel_.get()})
        l->setTextColor(color);
}

void EditBox::setPlaceholderFontColor(Color3B color) {
    setPlaceholderFontColor(Color4B(color, 255));
}

void EditBox::setPlaceholderFontColor(Color4B color) {
    placeholderColor_ = color;
    placeholderLabel_->setTextColor(color);
}

void EditBox::setContentSize(Size size) {
    Widget::setContentSize(size);
    if (editing_) {
        // Starting text input again hands over the box's new rectangle in world coordinates.
        const Rect world =
            getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
        Application::startTextInput(world.origin.x, world.origin.y, world.size.width,
                                    world.size.height);
    }
}

// Call after changing text_ or composition_: draw tests the strings for emptiness but takes the
// widths from the labels.
void EditBox::refreshLabels() {
    textLabel_->setString(text_);
    compositionLabel_->setString(composition_);
}

// ---- focus ---------------------------------------------------------------------------

void EditBox::onTapped() {
    Widget::onTapped();
    openKeyboard();
}

void EditBox::openKeyboard() {
    if (editing_ || !isRunning())
        return;
    // The previous box has to close while focusedBox still names it, because only then does its
    // endEditing stop text input and clear the handler. It also commits its composition and tells
    // its delegate before this box begins.
    if (focusedBox)
        focusedBox->closeKeyboard();
    focusedBox = this;
    editing_ = true;
    blink_ = 0;
    composition_.clear();
    refreshLabels();

    // Looks up the focused box at each event instead of capturing this, so the handler holds no
    // pointer to a particular box.
    Application::setTextHandler([](const WindowEvent& event) {
        if (EditBox* box = EditBox::getFocused())
            box->handleTextEvent(event);
    });
    const Size size = getContentSize();
    const Rect world = getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
    Application::startTextInput(world.origin.x, world.origin.y, world.size.width,
                                world.size.height);

    outsideListener_ = TouchListener::create();
    outsideListener_->onTouchBegan = [this](const Touch& touch) {
        // Focus ends before the touch reaches its target, so a button tapped in the middle of a
        // composition already finds the confirmed text in getText.
        if (!hitTest(touch.location))
            closeKeyboard();
        return false;  // the touch goes on to whatever it began on
    };
    Director::getInstance()->getTouchDispatcher().addListenerWithFixedPriority(outsideListener_,
                                                                               kOutsideTapPriority);

    // Called last, when the box is fully in its editing state and the delegate may close it again.
    if (delegate_)
        delegate_->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    endEditing(true);
}

void EditBox::endEditing(bool notify) {
    if (!editing_)
        return;
    // Cleared before any delegate call, so a closeKeyboard from inside one returns at once and
    // editBoxEditingDidEnd is not sent twice.
    editing_ = false;
    if (focusedBox == this) {
        focusedBox = nullptr;
        Application::stopTextInput();
        Application::setTextHandler(nullptr);
    }
    if (outsideListener_) {
        Director::getInstance()->getTouchDispatcher().removeListener(outsideListener_.get());
        outsideListener_.reset();
    }
    // What the box shows is what it holds once the editing ends: a composition still
    // open (a tap elsewhere, a button pressed mid-word) is confirmed, as Return would.
    if (notify && !composition_.empty()) {
        const std::string open = composition_;  // commit clears the composition first
        commit(open);
    }
    // Without notify nothing was committed above, so a box that leaves the scene or is destroyed
    // drops its open composition here.
    composition_.clear();
    refreshLabels();
    if (notify && delegate_)
        delegate_->editBoxEditingDidEnd(this);
}

void EditBox::onExit() {
    endEditing(false);
    Widget::onExit();
}

// ---- input ---------------------------------------------------------------------------

void EditBox::handleTextEvent(const WindowEvent& event) {
    // The handler reaches only the focused box, but this method is public and may be called
    // directly on another.
    if (!editing_)
        return;
    switch (event.type) {
        case WindowEventType::TextInput:
            commit(event.text);
            break;
        case WindowEventType::TextEditing:
            // Each event replaces the whole composition, and an empty text removes it.
            composition_ = event.text;
            compositionCursor_ = event.editStart;
            compositionSelection_ = event.editLength;
            // Restarts the blink in its visible half, so the caret shows right after an edit.
            blink_ = 0;
            refreshLabels();
            break;
        case WindowEventType::KeyDown: {
            // Either sign is enough: the flag on the key event or a composition still on show. The
            // key then belongs to the input method, and acting on it too would submit, delete or
            // close by mistake.
            const bool composing = event.composing || !composition_.empty();
            if (event.key == WindowKey::Return) {
                if (!composing)
                    submit();
            } else if (event.key == WindowKey::Backspace) {
                if (!composing)
                    backspace();
            } else if (event.key == WindowKey::Escape) {
                if (!composing)
                    closeKeyboard();
            }
            break;
        }
        default:
            break;
    }
}

void EditBox::commit(const std::string& text) {
    composition_.clear();
    std::string accepted;
    std::size_t room = std::numeric_limits<std::size_t>::max();
    if (maxLength_ > 0) {
        const std::size_t have = utf8::length(text_);
        const auto most = static_cast<std::size_t>(maxLength_);
        // With a limit of 5 and "abcd" present, room is 1. Text set by setText may already exceed
        // the limit; the comparison then gives 0 where the unsigned subtraction would wrap round.
        room = most > have ? most - have : 0;
    }
    for (std::string_view c : utf8::characters(text)) {
        if (room == 0)
            break;
        // Tested before room is reduced, so dropped newlines cost nothing: with room for 2,
        // "a\nbc" adds "ab".
        if (inputMode_ == EditBoxInputMode::SingleLine && (c == "\n" || c == "\r"))
            continue;
        accepted.append(c);
        --room;
    }
    blink_ = 0;
    // The labels still need refreshing because the composition was cleared, but text_ is unchanged
    // and the delegate is not told.
    if (accepted.empty()) {
        refreshLabels();
        return;
    }
    text_ += accepted;
    refreshLabels();
    if (delegate_)
        delegate_->editBoxTextChanged(this, text_);
}

std::size_t EditBox::getShownLength() const {
    // May exceed the maximum length, which applies only on commit: "abcd" with the composition
    // "xyz" gives 7 under a limit of 5.
    return utf8::length(text_) + utf8::length(composition_);
}

void EditBox::backspace() {
    if (text_.empty())
        return;
    const std::vector<std::string_view> chars = utf8::characters(text_);
    // The views point into text_, so the start of the last one is the new length in bytes. For
    // "aé", 3 bytes long, it starts at 1 and "a" remains.
    text_.resize(static_cast<std::size_t>(chars.back().data() - text_.data()));
    blink_ = 0;
    refreshLabels();
    if (delegate_)
        delegate_->editBoxTextChanged(this, text_);
}

void EditBox::submit() {
    // The delegate runs while the box is still editing and can read or replace the text. It must
    // not destroy the box, as closeKeyboard follows; if it closed the box itself, that call does
    // nothing.
    if (delegate_)
        delegate_->editBoxReturn(this);
    closeKeyboard();
}

// ---- drawing -------------------------------------------------------------------------

void EditBox::update(float dt) {
    // Keeps the remainder when the period wraps: 0.9 + 0.2 becomes 0.1.
    if (editing_)
        blink_ = std::fmod(blink_ + dt, kBlinkPeriod);
}

void EditBox::draw(RenderQueue& queue, const AffineTransform& transform,
                   const VisitState& displayed) {
    const Size size = getContentSize();
    background_->drawFilling(queue, transform, Color4B(displayed.color, displayed.opacity), size);

    VisitState state;
    state.parentToWorld = transform;
    state.opacity = displayed.opacity;
    state.color = displayed.color;

    // Needed because long text is placed partly outside the box. Both branches below run on to
    // popClip; an early return between them would leave the clip in force.
    queue.pushClip(transform.applyToRect(Rect(0, 0, size.width, size.height)));
    // A label's content size does not include its own scale, so widths and heights are multiplied
    // by the factor setFontSize gave it.
    const float scale = fontSize_ / 50.0f;
    const float midY = size.height / 2;
    if (text_.empty() && composition_.empty()) {
        placeholderLabel_->setPosition(kPadding, midY);
        placeholderLabel_->visit(queue, state);
        // A focused empty box shows its caret at the left padding, together with the placeholder.
        drawDecorations(queue, transform, displayed, kPadding, 0);
    } else {
        const float textWidth = text_.empty() ? 0 : textLabel_->getContentSize().width * scale;
        const float compWidth =
            composition_.empty() ? 0 : compositionLabel_->getContentSize().width * scale;
        // Keep the end of what is typed in view: shift left when it does not fit.
        const float room = size.width - 2 * kPadding - kCaretWidth;
        // For width 200, room is 200 - 16 - 2 = 182. Contents 230 wide start at 8 - 48 = -40 and
        // end at 190, and the 2-point caret ends at 192, just inside the right padding. Shorter
        // contents start at 8.
        const float x = kPadding - std::max(0.0f, textWidth + compWidth - room);
        textLabel_->setPosition(x, midY);
        textLabel_->visit(queue, state);
        compositionLabel_->setPosition(x + textWidth, midY);
        compositionLabel_->visit(queue, state);
        drawDecorations(queue, transform, displayed, x, textWidth);
    }
    queue.popClip();
}

void EditBox::drawDecorations(RenderQueue& queue, const AffineTransform& transform,
                              const VisitState& displayed, float textX, float textWidth) {
    const float scale = fontSize_ / 50.0f;
    const float midY = getContentSize().height / 2;
    // Combines the font's own alpha with the displayed opacity: 128 and 128 give 16384 / 255, cut
    // to 64.
    const auto alpha = static_cast<std::uint8_t>(fontColor_.a * displayed.opacity / 255);
    const Color4B ink(fontColor_.r, fontColor_.g, fontColor_.b, alpha);
    const float compX = textX + textWidth;
    if (!composition_.empty()) {
        // Half the scaled height is taken from midY because the labels are anchored at their
        // vertical middle.
        const float lineBottom = midY - compositionLabel_->getContentSize().height * scale / 2;
        const float compWidth = compositionLabel_->getContentSize().width * scale;
        quad(queue, transform, Rect(compX, lineBottom, compWidth, kUnderline), ink);
        if (compositionSelection_ > 0) {
            const float x0 = charX(*compositionLabel_, compositionCursor_) * scale;
            // Cursor 2 with 3 selected characters spans from the left edge of character 2 to that
            // of character 5, or to the end of the composition if it is shorter.
            const float x1 =
                charX(*compositionLabel_, compositionCursor_ + compositionSelection_) * scale;
            quad(queue, transform, Rect(compX + x0, lineBottom, x1 - x0, kUnderlineSelected), ink);
        }
    }
    if (editing_ && blink_ < kBlinkPeriod / 2) {
        // Without a composition the caret stands behind the text; with one it follows the input
        // method's cursor inside it.
        float caretX = compX;
        if (!composition_.empty())
            caretX += charX(*compositionLabel_, compositionCursor_) * scale;
        // At size 20 the caret is 24 high and reaches 12 to either side of the middle.
        const float height = fontSize_ * 1.2f;
        quad(queue, transform, Rect(caretX, midY - height / 2, kCaretWidth, height), ink);
    }
}

}  // namespace engine::ui
