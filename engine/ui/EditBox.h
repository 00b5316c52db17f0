#pragma once

#include <memory>
#include <string>

#include "engine/scene/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
struct WindowEvent;
}

namespace engine::ui {

class EditBox;

enum class EditBoxInputMode {
    Any,         // newlines in committed text are kept
    SingleLine,  // newlines in committed text are dropped
};

// What the return key is labelled on devices that have such a key; on desktop it is
// always the Return key, which submits.
enum class KeyboardReturnType { Default, Done, Send, Search, Go, Next };

// Told about an edit box's editing. Every method but editBoxReturn may be left out.
class EditBoxDelegate {
  public:
    virtual ~EditBoxDelegate() = default;
    // The box took focus (text input started).
    virtual void editBoxEditingDidBegin(EditBox*) {}
    // The box lost focus: after a submit, a tap outside, Escape or closeKeyboard().
    virtual void editBoxEditingDidEnd(EditBox*) {}
    // The text changed by typing: a committed input or a Backspace.
    virtual void editBoxTextChanged(EditBox*, const std::string& /*text*/) {}
    // Return was pressed with no composition in progress (the submit).
    virtual void editBoxReturn(EditBox* box) = 0;
};

// A one-line text field on a scale-9 background.
//
// Focus: a tap on the box focuses it; at most one box has focus. While focused it
// receives the window's keyboard text through Application::setTextHandler and asks
// for text input with its rectangle (Application::startTextInput), so SDL's text
// input runs only while a box has focus. A touch that begins outside the box, Escape,
// or a submit ends the focus (stopTextInput); an IME composition still open then is
// committed (cut to the maximum length), so the box keeps what it showed. A box that
// leaves the scene loses focus without telling its delegate.
//
// Input (handleTextEvent):
// - TextInput commits text: appended, cut at a character boundary where it would pass
//   the maximum length (counted in UTF-8 characters, walked by lead byte as
//   engine/base/Utf8.h does); newlines dropped in single-line mode.
// - TextEditing shows the IME composition after the text, underlined (the part being
//   converted more thickly), without changing the text; a commit replaces it. The
//   composition arrives whole however long it is (the window asks SDL for extended
//   composition events).
// - Backspace deletes the last character (not byte); while composing it belongs to the
//   IME and is ignored.
// - Return while composing only confirms the composition (the IME commits it, as a
//   TextInput); otherwise it submits: editBoxReturn, then the focus ends.
//
// The placeholder shows, in its own colour, while there is neither text nor a
// composition. setText is not cut to the maximum length, which only limits typing.
class EditBox : public Widget {
  public:
    EditBox(Size size, std::unique_ptr<Scale9Sprite> background);
    ~EditBox() override;

    static std::unique_ptr<EditBox> create(Size size, std::unique_ptr<Scale9Sprite> background);
    // A background from a picture file (Local) or a sprite frame (Plist).
    static std::unique_ptr<EditBox> create(Size size, const std::string& background,
                                           TextureResType type = TextureResType::Local);

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    // The IME composition being shown ("" when none).
    const std::string& getComposition() const { return composition_; }
    // Characters the box shows, the composition included: what a length counter shows.
    std::size_t getShownLength() const;

    // A font descriptor ("res/font.fnt") and a size in points (the font is drawn scaled
    // by size / 50). Default: "res/font.fnt" at 20.
    void setFont(const std::string& fontFile, float size);
    void setFontName(const std::string& fontFile);
    void setFontSize(float size);
    const std::string& getFontName() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }
    void setFontColor(Color3B color);
    void setFontColor(Color4B color);
    void setPlaceholderFontColor(Color3B color);
    void setPlaceholderFontColor(Color4B color);

    // In characters; 0 or less: no limit.
    void setMaxLength(int characters) { maxLength_ = characters; }
    int getMaxLength() const { return maxLength_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    void setInputMode(EditBoxInputMode mode) { inputMode_ = mode; }
    EditBoxInputMode getInputMode() const { return inputMode_; }
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    Scale9Sprite& getBackground() { return *background_; }

    // Takes focus (only while in the running scene) / gives it up.
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return editing_; }
    // The box that has focus, or nullptr.
    static EditBox* getFocused();

    // Keyboard text, IME composition and keys; ignored unless the box has focus. The
    // window's events reach it through the text handler; automation may call it too.
    void handleTextEvent(const WindowEvent& event);

    void setContentSize(Size size) override;
    void update(float dt) override;
    void onExit() override;
    void draw(RenderQueue& queue, const AffineTransform& transform,
              const VisitState& displayed) override;

  protected:
    void onTapped() override;

  private:
    void commit(const std::string& text);
    void backspace();
    void submit();
    // Ends the focus; notify: tell the delegate.
    void endEditing(bool notify);
    void refreshLabels();
    void drawDecorations(RenderQueue& queue, const AffineTransform& transform,
                         const VisitState& displayed, float textX, float textWidth);

    std::unique_ptr<Scale9Sprite> background_;
    std::unique_ptr<Label> textLabel_, placeholderLabel_, compositionLabel_;
    std::string text_, placeholder_, composition_;
    int compositionCursor_ = 0;     // in characters
    int compositionSelection_ = 0;  // characters from the cursor being converted
    std::string fontFile_ = "res/font.fnt";
    float fontSize_ = 20;
    Color4B fontColor_{0, 0, 0, 255};
    Color4B placeholderColor_{150, 150, 150, 255};
    int maxLength_ = 0;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    EditBoxInputMode inputMode_ = EditBoxInputMode::SingleLine;
    EditBoxDelegate* delegate_ = nullptr;
    bool editing_ = false;
    float blink_ = 0;
    std::shared_ptr<TouchListener> outsideListener_;
};

}  // namespace engine::ui
