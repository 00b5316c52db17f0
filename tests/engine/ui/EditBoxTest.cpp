/*
 * Drives a text box with made-up window events and taps, and checks its text, its focus and the
 * exact sequence of delegate calls. The fixture puts one box limited to seven characters into a
 * running scene and attaches a delegate that writes its calls down as strings. Most tests first
 * focus the box with a tap, then send committed text, compositions or keys straight to it. The
 * expected lists therefore show the order of reports as well as their content.
 */
#include "engine/ui/EditBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Window.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::test::UiFixture;

namespace {

using Calls = std::vector<std::string>;

// All four callbacks write to one list, so a single comparison proves both what was reported and
// in which order.
class RecordingDelegate : public EditBoxDelegate {
  public:
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("began"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("ended"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        calls.push_back("changed:" + text);
    }
    // The text is read from the box during the call, so the entry shows what a delegate would see
    // at that moment.
    void editBoxReturn(EditBox* box) override { calls.push_back("return:" + box->getText()); }
    Calls calls;
};

WindowEvent textInput(const std::string& text) {
    WindowEvent e;
    e.type = WindowEventType::TextInput;
    e.text = text;
    return e;
}
// Builds the event for text still being composed, as opposed to textInput, which commits. Start
// and length go into the event unchanged.
WindowEvent composition(const std::string& text, int start, int length = 0) {
    WindowEvent e;
    e.type = WindowEventType::TextEditing;
    e.text = text;
    e.editStart = start;
    e.editLength = length;
    return e;
}
// The composing flag is the window's claim that an IME has text open; it is separate from the
// composition the box itself holds.
WindowEvent key(WindowKey k, bool composing = false) {
    WindowEvent e;
    e.type = WindowEventType::KeyDown;
    e.key = k;
    e.composing = composing;
    return e;
}

class EditBoxTest : public UiFixture {
  protected:
    // The base SetUp must run first, since it creates the scene the box is added to. The picture
    // is registered before the box that names it is created.
    void SetUp() override {
        UiFixture::SetUp();
        picture("test:textbox", 30, 30);
        // The profile name field: 270 x 56 centred at (320, 568), at most 7 characters.
        box = scene->addChild(EditBox::create({270, 56}, "test:textbox"));
        box->setPosition(320, 568);
        box->setFont("res/font.fnt", 23);
        box->setFontColor(Color3B{30, 30, 30});
        box->setPlaceHolder("名前");
        box->setMaxLength(7);
        box->setReturnType(KeyboardReturnType::Done);
        box->setInputMode(EditBoxInputMode::SingleLine);
        box->setDelegate(&delegate);
    }
    // Clears the log at the end, so "began" is missing from the lists expected by tests that call
    // this. The ASSERT leaves only this helper, not the test that called it.
    void focus() {
        tap({320, 568});
        ASSERT_TRUE(box->isEditing());
        delegate.calls.clear();
    }

    EditBox* box = nullptr;
    RecordingDelegate delegate;
};

}  // namespace

TEST_F(EditBoxTest, TapFocusesAndTapOutsideEndsEditing) {
    box->handleTextEvent(textInput("a"));
    EXPECT_EQ(box->getText(), "") << "no input before focus";

    tap({320, 568});
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(EditBox::getFocused(), box);
    tap({320, 568});  // a tap inside keeps the focus
    // Two taps but one "began": the second tap does not restart the editing.
    EXPECT_EQ(delegate.calls, Calls{"began"});

    tap({320, 200});
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(EditBox::getFocused(), nullptr);
    EXPECT_EQ(delegate.calls, (Calls{"began", "ended"}));
    box->handleTextEvent(textInput("a"));
    EXPECT_EQ(box->getText(), "");
}

TEST_F(EditBoxTest, FocusMovesBetweenBoxes) {
    EditBox* other = scene->addChild(EditBox::create({270, 56}, "test:textbox"));
    other->setPosition(320, 400);
    // The second box spans y 372..428 and the first 540..596, so the tap at y 400 lies outside the
    // first and inside the second.
    focus();
    tap({320, 400});
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(other->isEditing());
    EXPECT_EQ(EditBox::getFocused(), other);
    // The second box was given no delegate, so only the end of the first one's editing shows up
    // here.
    EXPECT_EQ(delegate.calls, Calls{"ended"});
}

TEST_F(EditBoxTest, MaximumLengthCountsCharactersNotBytes) {
    struct Case {
        const char* name;
        int max;
        std::vector<std::string> commits;
        std::string text;
        int changes;
    };
    // Each case lists the commits, the final text and how many change reports they cause. In the
    // first, five characters plus four make nine, so only two of the second commit fit. A commit
    // that adds nothing reports nothing, which is why the full box counts 1. A maximum of 0 means
    // no limit.
    const std::vector<Case> cases = {
        {"kana cut at seven", 7, {"こんにちは", "世界です"}, "こんにちは世界", 2},
        {"full box takes nothing", 2, {"あい", "う"}, "あい", 1},
        {"mixed widths", 3, {"ab", "あい"}, "abあ", 2},
        {"four-byte characters", 2, {"😀😀😀"}, "😀😀", 1},
        {"no limit", 0, {"ひらがなカタカナ漢字", "abc"}, "ひらがなカタカナ漢字abc", 2},
        {"newlines dropped", 0, {"一\n二"}, "一二", 1},
    };
    // One focus serves the whole table; text, limit and log are reset for each case instead.
    focus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->setText("");
        box->setMaxLength(c.max);
        delegate.calls.clear();
        for (const std::string& commit : c.commits)
            box->handleTextEvent(textInput(commit));
        EXPECT_EQ(box->getText(), c.text);
        EXPECT_EQ(static_cast<int>(delegate.calls.size()), c.changes);
    }
}

TEST_F(EditBoxTest, CompositionIsShownUntilCommittedAndReturnConfirmsIt) {
    focus();
    box->handleTextEvent(textInput("ゆ"));
    box->handleTextEvent(composition("に", 1));
    box->handleTextEvent(composition("にほんご", 4));
    EXPECT_EQ(box->getComposition(), "にほんご");
    EXPECT_EQ(box->getText(), "ゆ") << "a composition does not change the text";

    // A long composition (63 bytes) arrives whole and is shown whole.
    const std::string longer = "にほんごのへんかんちゅうのながいぶんしょう";
    box->handleTextEvent(composition(longer, 0, 3));
    EXPECT_EQ(box->getComposition(), longer);
    frames();  // drawn with its underline, inside the box

    // Backspace and Return while composing belong to the IME.
    box->handleTextEvent(key(WindowKey::Backspace, true));
    // Neither key may touch the committed text or end the editing: with the flag set, Return only
    // confirms the composition.
    box->handleTextEvent(key(WindowKey::Return, true));
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(box->getText(), "ゆ");

    // The commit replaces the composition. One character is already there, so six of the new ones
    // fit: 1 + 6 = 7.
    box->handleTextEvent(textInput("日本語の変換中の長い文章"));
    EXPECT_EQ(box->getComposition(), "");
    EXPECT_EQ(box->getText(), "ゆ日本語の変換") << "cut to seven characters";
    // With the composition empty and the flag off, the next Return counts as a submit.
    box->handleTextEvent(composition("", 0));

    box->handleTextEvent(key(WindowKey::Return));
    EXPECT_FALSE(box->isEditing());
    // Compositions and the two keys sent while composing left no entry. Return reports before the
    // end of editing does.
    EXPECT_EQ(delegate.calls,
              (Calls{"changed:ゆ", "changed:ゆ日本語の変換", "return:ゆ日本語の変換", "ended"}));
}

TEST_F(EditBoxTest, ReturnWithAPendingCompositionDoesNotSubmit) {
    // The window's composing flag may lag behind; the box's own composition counts too.
    focus();
    box->handleTextEvent(composition("かな", 2));
    box->handleTextEvent(key(WindowKey::Return, false));
    EXPECT_TRUE(box->isEditing());
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(EditBoxTest, BackspaceDeletesWholeCharacters) {
    focus();
    // Lifts the limit so that the mixed string is taken whole: three characters of 1, 3 and 4
    // bytes.
    box->setMaxLength(0);
    box->handleTextEvent(textInput("aあ😀"));
    delegate.calls.clear();
    // One press more than there are characters: the fourth meets an empty box and must not report
    // a change.
    for (int i = 0; i < 4; ++i)
        box->handleTextEvent(key(WindowKey::Backspace));
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(delegate.calls, (Calls{"changed:aあ", "changed:a", "changed:"}));
}

TEST_F(EditBoxTest, EscapeEndsEditingWithoutSubmitting) {
    focus();
    box->handleTextEvent(textInput("名"));
    box->handleTextEvent(key(WindowKey::Escape));
    EXPECT_FALSE(box->isEditing());
    // What was typed stays reported as a change, but there is no "return:" entry, which is how a
    // delegate tells giving up from submitting.
    EXPECT_EQ(delegate.calls, (Calls{"changed:名", "ended"}));
}

TEST_F(EditBoxTest, EndingTheEditingKeepsWhatTheBoxShowed) {
    // A tap elsewhere (a button pressed mid-word) confirms the open composition, cut to
    // the maximum length as typing is; the shown length counts the composition.
    focus();
    box->handleTextEvent(textInput("東京"));
    box->handleTextEvent(composition("特許許可聞く", 6));
    // Two committed characters plus six composed ones make 8. The limit of 7 is applied only when
    // the composition is confirmed, which drops the last one.
    EXPECT_EQ(box->getShownLength(), 8u) << "one past the limit, before it is cut";
    tap({320, 200});
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(box->getText(), "東京特許許可聞");
    EXPECT_EQ(box->getComposition(), "");
    // The confirmed text is reported before "ended", so a delegate that reads the box at the end
    // finds the final text.
    EXPECT_EQ(delegate.calls, (Calls{"changed:東京", "changed:東京特許許可聞", "ended"}));
}

TEST_F(EditBoxTest, LeavingTheSceneEndsEditingQuietly) {
    focus();
    // Unlike a tap outside, removal reports no "ended". From here on the test asks only the static
    // focus and the delegate, not the box.
    box->removeFromParent();
    EXPECT_EQ(EditBox::getFocused(), nullptr);
    EXPECT_TRUE(delegate.calls.empty());
    frames();
    // There is nothing to compare here; the tap must simply find no listener that still refers to
    // the removed box.
    tap({320, 200});  // the outside-tap listener went with the box
}
