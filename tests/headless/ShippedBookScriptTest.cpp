// The shipped book played end to end: the tutorial, then follower 1's conversation to a
// clearing and, after a retry, to a flaming.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include "tests/headless/ConversationScript.h"

namespace headless::test {
namespace {

class ShippedBook : public ScriptTest {};

// Follower 1's choices by button (0 to 2), set by set from the opening message, as
// assets/story/01_hinata.story holds them. Always the first, the gentlest, reply: the
// gauge falls from 25 to 0 and the ending clears.
const std::vector<int> kGentlest(19, 0);
// The hottest reply of each set but the block in set 14 (the second answers
// "アンチでしょ、スルーでいいよ"), then the first ending: the gauge climbs to 100.
const std::vector<int> kHottest = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 0};

// Picks the buttons in turn, each after opening the bar (the first when the bar is open
// already), and waits for each answer.
void play(Script& s, const std::vector<int>& buttons, bool barOpen) {
    for (int button : buttons) {
        if (!barOpen) {
            s("tap btnOpen");
            s("advance 0.5");
        }
        barOpen = false;
        s("tap Reply/spriteChoice/spriteBg/btnChoice0" + std::to_string(button));
        s("advance 3.5");
    }
}

TEST_F(ShippedBook, FollowerOneClearsThenAfterARetryFlames) {
    Script s;
    steps::startTutorial(s);
    s("tap btnOpen");  // the first opening ends the tutorial
    s("advance 0.5");
    const auto tutorial = s("get tutorial_end");
    play(s, kGentlest, true);
    const auto cleared = s("get follower_clear_now1");
    const auto dialog = s("tree #1005");
    s("tap btnRetry");
    s("advance 0.5");
    s("tap btnYes");
    s("advance 0.1");
    s("wait-screen 7 3");
    const auto restarted = s("get reply_line_index1");
    const auto gauge = s("get follower_fire_gauge1");
    play(s, kHottest, false);
    const auto flamed = s("get follower_fire_now1");
    const auto ending = s("wait-screen 3 3");

    const auto started = std::chrono::steady_clock::now();
    const LumoraRun r = run(s);
    const std::chrono::duration<double> real = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(r.exitCode, 0) << r.errors;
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

}  // namespace
}  // namespace headless::test
