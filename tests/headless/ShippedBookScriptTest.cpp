// The shipped book played end to end: the tutorial, then follower 1's conversation to a
// clearing and, after a retry, to a flaming; and the whole story, from the tutorial
// through five flamings, follower 6's mail, the credits and follower 7 to the true ending.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include "tests/headless/ConversationScript.h"

namespace headless::test {
namespace {

class ShippedBook : public ScriptTest {};

// Follower 1's choices by button (0 to 2), set by set from the opening message, as
// assets/story/01_hinata.story holds them. Always the first, the gentlest, reply (the
// quiet way after the critics): the gauge falls from 25 to 0 and the ending clears.
const std::vector<int> kGentlest(21, 0);
// The hottest reply of each set but the block in set 16 (the second answers
// "アンチでしょ、スルーでいいよ" and takes the spreading way), then the first ending: the
// gauge climbs to 100.
const std::vector<int> kHottest = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 0};

TEST_F(ShippedBook, FollowerOneClearsThenAfterARetryFlames) {
    Script s;
    steps::startTutorial(s);
    s("tap btnOpen");  // the first opening ends the tutorial
    s("advance 0.5");
    const auto tutorial = s("get tutorial_end");
    steps::pickButtons(s, kGentlest, true);
    const auto cleared = s("get follower_clear_now1");
    const auto dialog = s("tree #1005");
    s("tap btnRetry");
    s("advance 0.5");
    s("tap btnYes");
    s("advance 0.1");
    s("wait-screen 7 3");
    const auto restarted = s("get reply_line_index1");
    const auto gauge = s("get follower_fire_gauge1");
    steps::pickButtons(s, kHottest, false);
    const auto flamed = s("get follower_fire_now1");
    const auto ending = s("wait-screen 3 3");

    const auto started = std::chrono::steady_clock::now();
    const LumoraRun r = run(s);
    const std::chrono::duration<double> real = std::chrono::steady_clock::now() - started;
    std::string failed;
    for (std::size_t i = 0; i < r.replies.size(); ++i) {
        if (!r.replies[i].value("ok", false))
            failed += "\n  command " + std::to_string(i) + ": " + r.replies[i].dump();
    }
    EXPECT_EQ(r.exitCode, 0) << r.errors << failed;
    EXPECT_EQ(r[tutorial]["value"], true);
    EXPECT_EQ(r[cleared]["value"], true);
    EXPECT_EQ(r[dialog]["tree"]["name"], "DialogEnd") << r[dialog];
    EXPECT_EQ(r[restarted]["value"], 1);
    EXPECT_EQ(r[gauge]["value"], 25);
    EXPECT_EQ(r[flamed]["value"], true);
    ASSERT_EQ(r[ending]["ok"], true) << r[ending];
    EXPECT_EQ(r[ending]["screen"], 3);

    const long long simulated =
        r[ending]["time"].get<long long>() - r.ready["time"].get<long long>();
    std::cout << "shipped book run: " << simulated << " s simulated, " << real.count()
              << " s real\n";
    RecordProperty("simulated_seconds", static_cast<int>(simulated));
}

// The hottest path of followers 2 to 5 as their books hold them: the hot reply of every
// set but a block trap on the way (the warm one there), then the first ending choice.
constexpr std::size_t kNoTrap = static_cast<std::size_t>(-1);
std::vector<int> hottest(std::size_t sets, std::size_t trap) {
    std::vector<int> buttons(sets, 2);
    if (trap != kNoTrap) {
        buttons[trap] = 1;
    }
    buttons.back() = 0;
    return buttons;
}

// The fire ending, then its game-over dialog closed and back to the timeline.
std::size_t afterFlaming(Script& s) {
    const std::size_t ending = s("wait-screen 3 3");
    s("advance 20");
    s("tap DialogGameOver/bg/spriteDialog/btnClose");
    s("advance 0.5");
    s("tap btnBack");
    s("advance 1");
    return ending;
}

// From the timeline, the conversation a follower's first tmeet (found by text) opens:
// the list wheeled to its top, then notches down to the tmeet (the seeded timeline holds
// the same posts on every run), the profile card closed.
void openFirstTmeet(Script& s, const std::string& text, int notches) {
    s("wheel 320 500 200");
    s("advance 0.5");
    if (notches != 0) {
        s("wheel 320 500 " + std::to_string(notches));
        s("advance 0.5");
    }
    s("tap-text " + text);
    s("advance 1");
    steps::closeDialog(s);
}

TEST_F(ShippedBook, WholeStoryFlamesFiveThenClearsTheMailAndTheLastFollower) {
    struct Flaming {
        std::string firstTmeet;
        int notches;
        std::vector<int> buttons;
    };
    const Flaming rest[] = {
        {"一緒に数えてくれる人", -34, hottest(24, 16)},
        {"愚痴しか言いませんが", -36, hottest(22, kNoTrap)},  // the hot way skips his trap
        {"選択を、毎日しているから", -26, hottest(23, 14)},
        {"俺は、引用する側だ", -31, hottest(23, 14)},
    };
    Script s;
    steps::startTutorial(s);
    s("tap btnOpen");
    s("advance 0.5");
    steps::pickButtons(s, kHottest, true);
    std::vector<std::size_t> fire, release, endings;
    fire.push_back(s("get follower_fire1"));
    endings.push_back(afterFlaming(s));
    for (std::size_t i = 0; i < std::size(rest); ++i) {
        release.push_back(s("get follower_release" + std::to_string(i + 2)));
        openFirstTmeet(s, rest[i].firstTmeet, rest[i].notches);
        steps::pickButtons(s, rest[i].buttons, false);
        fire.push_back(s("get follower_fire" + std::to_string(i + 2)));
        endings.push_back(afterFlaming(s));
    }
    // Back on the timeline after the fifth flaming: follower 6 writes.
    const auto release6 = s("get follower_release6");
    s("tap btnMail");
    s("advance 1");
    const auto mail = s("screen");
    steps::closeDialog(s);
    // The gentlest replies; in set 9 (the drafts, all harsh) the warm one.
    std::vector<int> gentle6(15, 0);
    gentle6[9] = 2;
    steps::pickButtons(s, gentle6, false);
    const auto cleared6 = s("get follower_clear_now6");
    s("tap DialogEnd/bg/spriteDialog/btnClose");
    s("advance 0.5");
    const auto credits = s("wait-screen 4 10");
    s("advance 120");
    const auto release7 = s("get follower_release7");
    s("tap DialogNormal/bg/spriteDialog/btnClose");
    s("advance 2");
    const auto rolled = s("get show_end_roll");
    const auto timeline = s("screen");
    openFirstTmeet(s, "空がすごく近い", 0);
    steps::pickButtons(s, std::vector<int>(14, 0), false);
    const auto cleared7 = s("get follower_clear_now7");
    const auto trueEnding = s("wait-screen 5 10");
    // Three taps page through the text; the last page fades in over about 3 s, then a
    // fourth tap leaves for the timeline the first time.
    s("advance 1");
    for (int page = 1; page <= 3; ++page) {
        s("tap-at 320 568");
        s("advance 0.5");
    }
    s("advance 3.5");
    s("tap-at 320 568");
    s("advance 2");
    const auto trueEnded = s("get show_true_end");
    const auto afterTrueEnding = s("screen");
    const auto last = s("time");

    const auto started = std::chrono::steady_clock::now();
    const LumoraRun r = run(s);
    const std::chrono::duration<double> real = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    for (std::size_t i = 0; i < fire.size(); ++i) {
        EXPECT_EQ(r[fire[i]]["value"], true) << "follower " << i + 1;
        EXPECT_EQ(r[endings[i]]["screen"], 3) << "follower " << i + 1 << ": " << r[endings[i]];
    }
    for (std::size_t i = 0; i < release.size(); ++i)
        EXPECT_EQ(r[release[i]]["value"], true) << "follower " << i + 2;
    EXPECT_EQ(r[release6]["value"], true);
    EXPECT_EQ(r[mail]["screen"], 12) << r[mail];
    EXPECT_EQ(r[mail]["follower"], 6);
    EXPECT_EQ(r[cleared6]["value"], true);
    EXPECT_EQ(r[credits]["screen"], 4) << r[credits];
    EXPECT_EQ(r[release7]["value"], true);
    EXPECT_EQ(r[rolled]["value"], true);
    EXPECT_EQ(r[timeline]["screen"], 6) << r[timeline];
    EXPECT_EQ(r[cleared7]["value"], true);
    EXPECT_EQ(r[trueEnding]["screen"], 5) << r[trueEnding];
    EXPECT_EQ(r[trueEnded]["value"], true);
    EXPECT_EQ(r[afterTrueEnding]["screen"], 6) << r[afterTrueEnding];

    const long long simulated = r[last]["time"].get<long long>() - r.ready["time"].get<long long>();
    std::cout << "whole story run: " << simulated << " s simulated, " << real.count()
              << " s real\n";
    RecordProperty("simulated_seconds", static_cast<int>(simulated));
}

}  // namespace
}  // namespace headless::test
