// The keyboard through the same path as the window's keys: Enter and Space press the
// main buttons, Esc and Backspace go back and close, 1-3 pick a reply, the arrows turn
// the help pages and scroll lists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/headless/DirectoryTest.h"
#include "tests/headless/LumoraRun.h"

namespace headless::test {
namespace {

namespace fs = std::filesystem;

class KeyControls : public SessionTest {
  protected:
    // Runs the lines, each of which must succeed.
    void play(std::initializer_list<std::string> lines) {
        for (const std::string& line : lines)
            ASSERT_EQ((*this)(line)["ok"], true) << line << "\n" << game->transcript();
    }
    std::size_t shown(const std::string& text) {
        std::size_t n = 0;
        const nlohmann::json found = (*this)("find " + text);
        for (const auto& m : found["matches"])
            n += m["visible"] == true ? 1 : 0;
        return n;
    }
};

TEST_F(KeyControls, TheOpeningAndTheFirstConversationPlayWithTheKeyboardAlone) {
    play({"wait-screen 2 20", "advance 12"});
    EXPECT_EQ((*this)("key return")["handled"], true) << "the opening's OK";
    play({"advance 0.5"});
    ASSERT_EQ(shown("プロフィール設定"), 1u) << game->transcript();
    // The name field has focus after a tap: Backspace then edits it, Esc ends the edit.
    play({"tap ProfileLayer/bg/@EditBox[0]"});
    EXPECT_EQ((*this)("key backspace")["text"], "zo");
    play({"key escape"});
    EXPECT_EQ((*this)("key space")["handled"], true) << "決定";
    play({"advance 7.5"});
    EXPECT_EQ((*this)("get user_name")["value"], "zo");
    play({"key return", "wait-screen 6 10", "advance 3"});
    ASSERT_EQ(shown("DialogTmeetNotice"), 0u);
    EXPECT_EQ((*this)("key escape")["handled"], true) << "closes the notice";
    play({"advance 0.5", "tap-text 開店一周年", "wait-screen 7 5", "advance 0.5"});
    // The profile card and the two tutorial pages close with Esc, Backspace and Enter.
    for (const char* key : {"escape", "backspace", "return"}) {
        EXPECT_EQ((*this)(std::string("key ") + key)["handled"], true) << key;
        play({"advance 0.5"});
    }
    EXPECT_EQ((*this)("key 1")["handled"], false) << "the choices are not open yet";
    EXPECT_EQ((*this)("key return")["handled"], true) << "opens the reply bar";
    play({"advance 0.5"});
    // A tap beside the open choices closes them; then the digits pick nothing.
    play({"tap-at 320 1000", "advance 0.5"});
    EXPECT_EQ((*this)("key 1")["handled"], false) << "the tap outside closed the choices";
    EXPECT_EQ((*this)("key space")["handled"], true) << "opens them again";
    play({"advance 0.5"});
    const int before = (*this)("get reply_line_index1")["value"].get<int>();
    EXPECT_EQ((*this)("key 2")["handled"], true);
    play({"advance 0.3"});
    EXPECT_GT((*this)("get reply_line_index1")["value"].get<int>(), before) << "a reply went";
    // While its mark still flies to the gauge, back works, and the gauge's change is kept.
    const double gauge = (*this)("get follower_fire_gauge1")["value"].get<double>();
    ASSERT_EQ((*this)("tap btnBack")["ok"], true) << game->transcript();
    play({"wait-screen 6 5", "advance 3"});
    EXPECT_EQ((*this)("get follower_fire_gauge1")["value"].get<double>(), gauge);
    EXPECT_NE(gauge, 0) << "the pick had moved the gauge";
}

TEST_F(KeyControls, ArrowsTurnTheHelpPagesAndScrollTheList) {
    play({"set tutorial_end bool true", "set follower_release1 bool true", "switch-screen 6",
          "wait-screen 6 5", "advance 900", "switch-screen 9", "wait-screen 9 5", "switch-screen 6",
          "wait-screen 6 5", "advance 0.5"});
    play({"key end", "advance 0.5"});
    EXPECT_EQ((*this)("tree #2000")["tree"]["scrolled_percent"], 100);
    play({"key pageup", "advance 0.5"});
    const double paged = (*this)("tree #2000")["tree"]["scrolled_percent"].get<double>();
    EXPECT_LT(paged, 100);
    play({"key up", "advance 0.5"});
    EXPECT_LT((*this)("tree #2000")["tree"]["scrolled_percent"].get<double>(), paged);
    play({"key home", "advance 0.5"});
    EXPECT_EQ((*this)("tree #2000")["tree"]["scrolled_percent"], 0);
    play({"key down", "advance 0.5"});
    EXPECT_GT((*this)("tree #2000")["tree"]["scrolled_percent"].get<double>(), 0);

    play({"switch-screen 13", "wait-screen 13 5", "advance 0.5", "tap btnHowTo", "advance 0.5"});
    // Whether help page i shows (a hidden page's tree is refused, naming it hidden).
    auto page = [&](int i) {
        return (*this)("tree DialogHelp/spriteHelp0" + std::to_string(i))["ok"] == true;
    };
    ASSERT_TRUE(page(0)) << game->transcript();
    EXPECT_EQ((*this)("key right")["handled"], true);
    play({"advance 0.5"});
    EXPECT_TRUE(page(1));
    EXPECT_FALSE(page(0));
    EXPECT_EQ((*this)("key left")["handled"], true);
    play({"advance 0.5"});
    EXPECT_TRUE(page(0));
    EXPECT_EQ((*this)("key escape")["handled"], true);
    play({"advance 0.5"});
    EXPECT_EQ((*this)("find DialogHelp")["matches"].size(), 0u);
    EXPECT_EQ((*this)("key escape")["handled"], false) << "my page has no back button";
    EXPECT_EQ((*this)("key 7")["ok"], false);
}

}  // namespace
}  // namespace headless::test
