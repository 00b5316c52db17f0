// The conversation engine end to end: the built game on a book made for these runs
// (books/conversations), driven as the player drives it, by taps on what the screen
// shows.
//
// The book's follower 1 (gauge 30) holds, in order, a set that cools, warms and heats
// the gauge; a set with a pick that moves nothing, one answered on the next tick and a
// block; the release chain's set (one choice); and an ending. Followers 3, 4 and 5
// start at 54, 58 and 66, so that their one pick brings the gauge to 59, 60 and 61
// before their ending.
//
// The timeline, which leads into conversations in play, is not built yet: the runs
// reach the conversation and the conversation list with switch-screen. Where a run
// starts after the tutorial, it says so and writes the save keys the tutorial and the
// follower's first tmeet leave behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/headless/ConversationScript.h"

namespace headless::test {
namespace {

namespace fs = std::filesystem;

class Conversation : public ScriptTest {
  protected:
    LumoraRun play(const Script& script, std::vector<std::string> args = {}) {
        args.insert(args.begin(), {"--book", LUMORA_CONVERSATIONS_BOOK});
        return run(script, args);
    }
};

// The tutorial is over and follower f released, as after the chain released it and
// the player tapped its first tmeet.
void afterTutorial(Script& s, int f, long long seconds) {
    s("set tutorial_end bool true");
    steps::listed(s, f, seconds);
}

std::size_t countOf(const json& tree, const std::string& type) {
    std::size_t n = tree["type"] == type ? 1 : 0;
    for (const json& child : childrenOf(tree))
        n += countOf(child, type);
    return n;
}

// Whether the tree of a reply holds a child of node with the tag.
bool hasChildTagged(const json& node, int tag) {
    for (const json& child : childrenOf(node)) {
        if (child["tag"] == tag)
            return true;
    }
    return false;
}

TEST_F(Conversation, TheFirstOpeningOfTheBarEndsTheTutorialAndReleasesFollowerOneOnce) {
    Script s;
    steps::startTutorial(s);
    const auto before = s("get tutorial_end");
    const auto arrowBefore = s("tree #2003");
    s("tap btnOpen");
    const auto when = s("time");
    s("advance 0.5");
    const auto ended = s("get tutorial_end");
    const auto released = s("get follower_release1");
    const auto mobs = s("get mob_follower_release11");
    s("get mob_follower_release12");
    s("get mob_follower_release18");
    const auto otherMob = s("get mob_follower_release13");
    const auto posts = s("get time_line_index");
    const auto first = s("get time_line0");
    const auto second = s("get time_line1");
    const auto arrowAfter = s("tree #2003");
    s("tap btnOpen");  // closes the panel
    s("advance 0.5");
    s("tap btnOpen");
    s("advance 0.5");
    const auto postsAgain = s("get time_line_index");

    const LumoraRun r = play(s);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r[before]["value"], false);
    EXPECT_TRUE(hasChildTagged(r[arrowBefore]["tree"], 300)) << "the tutorial points at the bar";
    EXPECT_EQ(r[ended]["value"], true);
    EXPECT_EQ(r[released]["value"], true);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(r[mobs + i]["value"], true) << r[mobs + i]["key"];
    EXPECT_EQ(r[otherMob]["value"], false);
    // Follower 1's release group (its last special group, 2 of the book's 3) is posted.
    const long long now = r[when]["time"];
    EXPECT_EQ(r[posts]["value"], 2);
    EXPECT_EQ(fieldsOf(r[first]), recordFields(1, 4, 2, 0, now));
    EXPECT_EQ(fieldsOf(r[second]), recordFields(1, 4, 2, 1, now));
    EXPECT_FALSE(hasChildTagged(r[arrowAfter]["tree"], 300));
    EXPECT_EQ(r[postsAgain]["value"], 2) << "a later opening releases nothing more";
}

// Each kind of pick: the reply line it stores, the gauge once the effect has reached
// the bar and the bar has moved, the analytics event, the block flag.
TEST_F(Conversation, EachKindOfPickStoresItsReplyAndMovesTheGaugeOrNot) {
    struct Case {
        std::vector<std::string> before;  // picks on the way, each with its answer
        const char* pick;
        int set, index;
        int gauge;
        const char* label;  // "": no analytics event
        bool blocks;
    };
    const Case cases[] = {
        {{}, "F1 cool", 0, 0, 25, "フォロワー01:リプライ00", false},
        {{}, "F1 warm", 0, 1, 32, "フォロワー01:リプライ01", false},
        {{}, "F1 hot", 0, 2, 35, "フォロワー01:リプライ02", false},
        {{"F1 cool"}, "F1 neutral", 1, 0, 25, "", false},                       // no gauge move
        {{"F1 cool"}, "F1 quick", 1, 1, 27, "フォロワー01:リプライ01", false},  // no span
        {{"F1 cool"}, "F1 block", 1, 2, 25, "ブロック！フォロワー01 選択肢:02", true},
        {{"F1 cool", "F1 quick", "F1 chain"},
         "F1 end",
         2,
         0,
         22,
         "ノーマルエンド_フォロワー01",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        fs::remove_all(dir);
        Script s;
        steps::startTutorial(s);
        for (const std::string& text : c.before)
            steps::pickAndWait(s, text);
        s("events");
        const auto tapped = steps::pick(s, c.pick);
        const auto when = s("time");
        const int line = 1 + 2 * static_cast<int>(c.before.size());
        const auto stored = s("get reply_line1_" + std::to_string(line));
        const auto shown = s("find " + std::string(c.pick));
        s("advance 2.5");
        const auto bar = s("tree #2004");
        const auto gauge = s("get follower_fire_gauge1");
        const auto tracked = s("events");
        const auto blocked = s("get follower_block1");

        const LumoraRun r = play(s);
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        ASSERT_EQ(r[tapped]["ok"], true) << r[tapped];
        EXPECT_EQ(fieldsOf(r[stored]), recordFields(1, 3, c.set, c.index, r[when]["time"]));
        // The sent text is the button's: it shows in a row besides on the bar ("Reply").
        bool inList = false;
        for (const json& match : r[shown]["matches"])
            inList = inList || match["path"].get<std::string>().rfind("Reply/", 0) != 0;
        EXPECT_TRUE(inList) << r[shown];
        const json* progress =
            findIn(r[bar]["tree"], [](const json& n) { return n.contains("percentage"); });
        ASSERT_NE(progress, nullptr) << r[bar];
        EXPECT_EQ((*progress)["percentage"], c.gauge);
        EXPECT_EQ(r[gauge]["value"], c.gauge);
        const std::vector<std::string> labels = trackedLabels(r[tracked]);
        EXPECT_EQ(labels,
                  *c.label ? std::vector<std::string>{c.label} : std::vector<std::string>{});
        EXPECT_EQ(r[blocked]["value"], c.blocks);
    }
}

// A pick with a span sets a wait of 3 s, counted down once a tick: the answer comes on
// the third tick after the pick, more than 2 s and at most 3 s later, with the next
// choices. A pick without one keeps the wait as it was and is answered on the next tick.
TEST_F(Conversation, AnAnswerComesOnTheThirdTickAfterAPickWithASpanAndOnTheNextWithout) {
    Script s;
    steps::startTutorial(s);
    steps::pick(s, "F1 cool");
    const auto wait = s("get reply_time1");
    s("advance 2");
    const auto at2 = s("get reply_line_index1");
    s("advance 1");
    const auto at3 = s("get reply_line_index1");
    const auto answer = s("get reply_line1_2");
    const auto row = s("find 一号の答え（冷ました）");
    const auto bar = s("tree #2003");
    const auto waitBefore = s("get reply_time1");
    steps::pick(s, "F1 quick");
    const auto waitAfter = s("get reply_time1");
    const auto quickAt0 = s("get reply_line_index1");
    s("advance 1");
    const auto quickAt1 = s("get reply_line_index1");

    const LumoraRun r = play(s);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r[wait]["value"], 3);
    EXPECT_EQ(r[at2]["value"], 2) << "not before the third tick";
    EXPECT_EQ(r[at3]["value"], 3);
    EXPECT_EQ(fieldsOf(r[answer]).substr(0, 9), "010200001") << "the answer, reply 1";
    ASSERT_EQ(r[row]["matches"].size(), 1u) << r[row];
    EXPECT_EQ(r[row]["matches"][0]["visible"], true);
    const json* open = named(r[bar]["tree"], "btnOpen");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ((*open)["enabled"], true);
    EXPECT_EQ(
        visibleTexts(r[bar]["tree"], "label"),
        (std::vector<std::string>{"F1 neutral ふつう", "F1 quick すぐ", "F1 block ブロック"}));

    EXPECT_EQ(r[waitAfter]["value"], r[waitBefore]["value"]) << "no span, no new wait";
    EXPECT_EQ(r[quickAt0]["value"], 4);
    EXPECT_EQ(r[quickAt1]["value"], 5);
}

// A pick that moves nothing holds the screen until its answer; the next choices then
// take touches again (the blocker used to outlive the answer, locking the screen).
TEST_F(Conversation, APickThatMovesNothingGivesTheScreenBackWithTheNextChoices) {
    Script s;
    steps::startTutorial(s);
    steps::pickAndWait(s, "F1 cool");
    steps::pickAndWait(s, "F1 neutral");
    const auto open = s("tap btnOpen");

    const LumoraRun r = play(s);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r[open]["ok"], true) << r[open];
}

// An answer that arrives while the player is on another screen: on the conversation
// list it rebuilds the list and the tab's count; on another follower's conversation it
// only raises the back button's badge.
TEST_F(Conversation, AnAnswerArrivingElsewhereShowsInTheListOrAsTheBackBadge) {
    // After the tutorial, followers 1 and 2 are in the conversation list and follower 1
    // waits for its answer to the player's first reply, 3 s away. (In play the answer
    // would come before the player is elsewhere: a pick holds the screen for 2.1 s and
    // every screen ticks 0.1 s after it is built.)
    const long long start = 1780282800;
    for (bool onOtherConversation : {false, true}) {
        SCOPED_TRACE(onOtherConversation ? "another conversation" : "the conversation list");
        fs::remove_all(dir);
        Script s;
        afterTutorial(s, 1, start - 200);
        s("set reply_line_index1 int 2");
        s("set reply_line1_1 string 06/01" + recordFields(1, 3, 0, 0, start - 10));
        s("set reply_time1 int 3");
        steps::listed(s, 2, start - 100);
        s("wait-screen 0 5");
        s("switch-screen 9");
        s("wait-screen 9 2");
        const auto before = s("tree");
        if (onOtherConversation) {
            s("tap-text 二号のはじめての返信");
            s("wait-screen 7 2");
        }
        s("audio");
        s("advance 3");
        const auto delivered = s("get reply_line_index1");
        const auto sounds = s("audio");
        const auto after = s("tree");
        const auto answerShown = s("find 一号の答え");

        const LumoraRun r = play(s);
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        EXPECT_EQ(r[delivered]["value"], 3);
        const std::vector<int> effects = effectIds(r[sounds]);
        EXPECT_NE(std::find(effects.begin(), effects.end(), 28), effects.end()) << r[sounds];
        const json& tree = r[after]["tree"];
        if (onOtherConversation) {
            const json* header = findIn(tree, [](const json& n) { return n["tag"] == 2001; });
            ASSERT_NE(header, nullptr);
            EXPECT_TRUE(hasChildTagged(*header, 1000)) << "the back badge";
            EXPECT_TRUE(r[answerShown]["matches"].empty()) << r[answerShown];
        } else {
            const json& list = r[before]["tree"];
            EXPECT_EQ(visibleTexts(list, "name"),
                      (std::vector<std::string>{"テスト二号", "テスト一号"}));
            EXPECT_EQ(visibleTexts(*named(list, "btnTalk"), ""), std::vector<std::string>{"1"})
                << "follower 1 waits: only follower 2 awaits a reply";
            EXPECT_EQ(visibleTexts(tree, "name"),
                      (std::vector<std::string>{"テスト一号", "テスト二号"}));
            EXPECT_EQ(visibleTexts(tree, "text").front(), "一号の答え（冷ました）...");
            EXPECT_EQ(visibleTexts(*named(tree, "btnTalk"), ""), std::vector<std::string>{"2"});
        }
    }
}

// A block: the follower answers, and 3 s after the answer the game-over dialog opens;
// the conversation, opened again, shows everything, the blocked dialog and no choices.
TEST_F(Conversation, ABlockIsAnsweredThenEndsInTheGameOverDialog) {
    Script s;
    steps::startTutorial(s);
    steps::pickAndWait(s, "F1 cool");
    steps::pick(s, "F1 block");
    const auto blocker = s("tree #5010");
    s("advance 3");
    const auto answer = s("get reply_line1_4");
    const auto bar = s("tree #2003");
    s("advance 2");
    const auto at5 = s("find ブロックされました。");
    s("audio");
    s("advance 1");
    const auto at6 = s("find ブロックされました。");
    const auto sounds = s("audio");
    const auto blockerGone = s("tree");
    steps::closeDialog(s);
    s("switch-screen 7 1");
    s("wait-screen 7 2");
    s("advance 0.5");
    const auto reopened = s("tree");

    const LumoraRun r = play(s);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r[blocker]["ok"], true) << "nothing can be touched until the dialog";
    EXPECT_EQ(fieldsOf(r[answer]).substr(0, 9), "010200006") << "the block's answer, reply 6";
    const json* open = named(r[bar]["tree"], "btnOpen");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ((*open)["enabled"], false) << "no choices after a block's answer";
    EXPECT_TRUE(r[at5]["matches"].empty()) << "the dialog waits 3 s after the answer";
    ASSERT_EQ(r[at6]["matches"].size(), 1u) << r[at6];
    EXPECT_EQ(effectIds(r[sounds]), std::vector<int>{29});
    EXPECT_EQ(findIn(r[blockerGone]["tree"], [](const json& n) { return n["tag"] == 5010; }),
              nullptr);

    const json& again = r[reopened]["tree"];
    EXPECT_EQ(countOf(again, "TlLayout"), 5u) << "the whole conversation";
    const json* dialog = named(again, "DialogGameOver");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(visibleTexts(*dialog, "text").at(0).find("ブロックしています"), std::string::npos);
    const json* reopenedBar = named(again, "btnOpen");
    ASSERT_NE(reopenedBar, nullptr);
    EXPECT_EQ((*reopenedBar)["enabled"], false);
}

// The ending decides by what the gauge's bar shows: below 60 clears (the normal-end
// dialog a second later, its special group posted), 60 and above flame (the crowd's
// reactions posted, the flaming ending a second later).
TEST_F(Conversation, AnEndingAt59ClearsAndAt60Or61Flames) {
    struct Case {
        int follower;
        const char* pick;
        int shown;
        bool cleared;
        int posts;  // timeline entries the ending adds
    };
    const Case cases[] = {
        {3, "F3 hot", 59, true, 2},
        {4, "F4 warm", 60, false, 2},
        {5, "F5 cool", 61, false, 1},
    };
    for (const Case& c : cases) {
        const std::string f = std::to_string(c.follower);
        SCOPED_TRACE("follower " + f);
        fs::remove_all(dir);
        // After the tutorial, the follower released and listed.
        Script s;
        afterTutorial(s, c.follower, 1780282700);
        s("wait-screen 0 5");
        s("switch-screen 7 " + f);
        s("wait-screen 7 2");
        steps::closeDialog(s);
        steps::pickAndWait(s, c.pick);
        const auto bar = s("tree #2004");
        s("events");
        steps::pick(s, "F" + f + " end");
        const auto when = s("time");
        const auto tracked = s("events");
        const auto clear = s("get follower_clear_now" + f);
        const auto fire = s("get follower_fire_now" + f);
        const auto posts = s("get time_line_index");
        const auto firstPost = s("get time_line0");
        const auto lastPost = s("get time_line" + std::to_string(c.posts - 1));
        std::size_t dialog = 0, afterClose = 0, shown = 0;
        if (c.cleared) {
            s("advance 1.2");
            dialog = s("tree #1005");
            steps::closeDialog(s);
            afterClose = s("tree #1005");
        } else {
            shown = s("wait-screen 3 3");
        }
        const auto screen = s("screen");

        const LumoraRun r = play(s);
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        const json* progress =
            findIn(r[bar]["tree"], [](const json& n) { return n.contains("percentage"); });
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ((*progress)["percentage"], c.shown);
        char expected[64];
        if (c.cleared)
            std::snprintf(expected, sizeof expected, "ノーマルエンド_フォロワー%02d", c.follower);
        else
            std::snprintf(expected, sizeof expected, "炎上_フォロワー%02d", c.follower);
        EXPECT_EQ(trackedLabels(r[tracked]), std::vector<std::string>{expected});
        EXPECT_EQ(r[clear]["value"], c.cleared);
        EXPECT_EQ(r[fire]["value"], !c.cleared);
        EXPECT_EQ(r[posts]["value"], c.posts);
        const long long now = r[when]["time"];
        // Cleared: special group 0 of the follower (class 4); flamed: its reactions
        // (class 6), each in order.
        const int postClass = c.cleared ? 4 : 6;
        EXPECT_EQ(fieldsOf(r[firstPost]), recordFields(c.follower, postClass, 0, 0, now));
        EXPECT_EQ(fieldsOf(r[lastPost]), recordFields(c.follower, postClass, 0, c.posts - 1, now));
        if (c.cleared) {
            EXPECT_EQ(r[dialog]["tree"]["name"], "DialogEnd") << r[dialog];
            EXPECT_EQ(visibleTexts(r[dialog]["tree"], "text"),
                      std::vector<std::string>{"三号とのお話は、59で終わりました。"});
            EXPECT_EQ(r[afterClose]["tree"]["name"], "DialogClear") << "the first time only";
            EXPECT_EQ(r[screen]["screen"], 7);
        } else {
            EXPECT_EQ(r[shown]["ok"], true) << r[shown];
            EXPECT_EQ(r[screen]["ending_return"], 7);
        }
    }
}

// A reply from follower 1's chain set releases follower 2 with its opening message,
// first tmeet and release group; replies from other sets release nobody, and after a
// retry (the header's retry button, then yes) the same set releases nothing again.
TEST_F(Conversation, TheChainSetReleasesFollowerTwoOnceAndARetryStartsAgain) {
    Script s;
    // The timeline's own post, due every 30 ticks, is put off for this longer run, so
    // that the timeline holds only the posts under test.
    s("set tl_tmeet_time int 1000");
    steps::startTutorial(s);
    steps::pickAndWait(s, "F1 cool");
    steps::pickAndWait(s, "F1 quick");
    const auto notYet = s("get follower_release2");
    steps::pick(s, "F1 chain");
    const auto when = s("time");
    const auto released = s("get follower_release2");
    const auto opening = s("get reply_line2_0");
    const auto lines = s("get reply_line_index2");
    const auto mob = s("get mob_follower_release13");
    const auto posts = s("get time_line_index");
    const auto firstTmeet = s("get time_line2");
    const auto welcome = s("get time_line3");
    s("advance 3.5");
    const auto answered = s("get time_line_index");  // the answer's special group
    steps::pick(s, "F1 end");
    s("advance 1.2");
    steps::closeDialog(s);  // the normal end
    steps::closeDialog(s);  // the clear dialog
    s("tap spriteRetry/btnRetry");
    s("advance 0.5");
    const auto retry = s("tree #1005");
    s("tap btnYes");
    s("advance 0.1");  // the new screen's fade starts
    s("wait-screen 7 3");
    const auto restarted = s("get reply_line_index1");
    const auto gauge = s("get follower_fire_gauge1");
    const auto bar = s("tree #2003");
    const auto cleared = s("get follower_clear1");
    steps::pickAndWait(s, "F1 cool");
    steps::pickAndWait(s, "F1 quick");
    const auto postsBefore = s("get time_line_index");
    steps::pick(s, "F1 chain");
    const auto postsAfter = s("get time_line_index");
    const auto linesAfter = s("get reply_line_index2");

    const LumoraRun r = play(s);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r[notYet]["value"], false);
    EXPECT_EQ(r[released]["value"], true);
    const long long now = r[when]["time"];
    EXPECT_EQ(fieldsOf(r[opening]), recordFields(2, 2, 0, 0, now));
    EXPECT_EQ(r[lines]["value"], 1);
    EXPECT_EQ(r[mob]["value"], true);
    // After follower 1's two release tmeets: follower 2's first tmeet, then its group.
    EXPECT_EQ(r[posts]["value"], 4);
    EXPECT_EQ(fieldsOf(r[firstTmeet]), recordFields(2, 7, 0, 0, now));
    EXPECT_EQ(fieldsOf(r[welcome]), recordFields(2, 4, 0, 0, now));
    EXPECT_EQ(r[answered]["value"], 6) << "2 of the answer group's 3 tmeets";

    EXPECT_EQ(r[retry]["tree"]["name"], "DialogRetry") << r[retry];
    EXPECT_EQ(r[restarted]["value"], 1) << "the opening message stays";
    EXPECT_EQ(r[gauge]["value"], 30) << "the book's starting gauge";
    EXPECT_EQ(visibleTexts(r[bar]["tree"], "label"),
              (std::vector<std::string>{"F1 cool 冷ます", "F1 warm あおる", "F1 hot 油を注ぐ"}));
    EXPECT_EQ(r[cleared]["value"], true) << "a retry keeps what was reached";
    EXPECT_EQ(r[postsAfter]["value"], r[postsBefore]["value"]);
    EXPECT_EQ(r[linesAfter]["value"], 1);
}

// The conversation list: newest message first by an exchange sort (rows of the same
// second keep no order of their own), and the tab counts the followers who await a
// reply: not one waiting for its answer, blocked, cleared or flamed.
TEST_F(Conversation, TheListIsNewestFirstAndTheTabCountsWhoAwaitsAReply) {
    // After the tutorial, all seven followers listed; 1, 2 and 3 await a reply.
    const long long start = 1780282800;
    Script s;
    s("set tutorial_end bool true");
    const std::pair<int, long long> posted[] = {{1, 5}, {2, 5}, {3, 7}, {4, 1},
                                                {5, 1}, {6, 1}, {7, 1}};
    for (const auto& [f, seconds] : posted)
        steps::listed(s, f, start - 100 + seconds);
    // 4 waits for its answer, 5 has blocked the player, 6 flamed, 7 cleared.
    s("set reply_line_index4 int 2");
    s("set reply_line4_1 string 06/01" + recordFields(4, 3, 0, 0, start - 90));
    s("set reply_time4 int 100");
    s("set follower_block5 bool true");
    s("set follower_fire_now6 bool true");
    s("set follower_clear_now7 bool true");
    s("wait-screen 0 5");
    s("switch-screen 9");
    s("wait-screen 9 2");
    const auto list = s("tree");

    const LumoraRun r = play(s);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    const json& tree = r[list]["tree"];
    EXPECT_EQ(visibleTexts(tree, "name"),
              (std::vector<std::string>{"テスト三号", "テスト二号", "テスト一号", "テスト四号",
                                        "テスト五号", "テスト六号", "テスト七号"}));
    const json* talk = named(tree, "btnTalk");
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(visibleTexts(*talk, ""), std::vector<std::string>{"3"});
}

// The way into a screen for a run's starting situation records what a tap leading
// there records.
TEST_F(Conversation, SwitchScreenRecordsWhereItCameFromAndTheFollower) {
    Script s;
    s("set tutorial_end bool true");  // the tutorial makes follower 1 current
    s("wait-screen 0 5");
    s("switch-screen 9");
    s("wait-screen 9 2");
    s("switch-screen 7 2");
    s("wait-screen 7 2");
    const auto screen = s("screen");
    const auto bad = s("switch-screen 7 8");

    const LumoraRun r = play(s);
    EXPECT_EQ(r[screen]["class"], "TmReplyScene");
    EXPECT_EQ(r[screen]["previous"], 9);
    EXPECT_EQ(r[screen]["back_target"], 9);
    EXPECT_EQ(r[screen]["follower"], 2);
    EXPECT_EQ(r[bad]["error"], "FOLLOWER must be a whole number from 0 to 7: 8");
}

// A book named on the command line that cannot be played stops the game before it
// starts, naming the file.
TEST_F(Conversation, ABookThatCannotBeUsedStopsTheGameWithExitCode2) {
    fs::create_directories(dir / "named" / "settings.plist");
    const std::pair<std::string, std::string> cases[] = {
        {(dir / "missing" / "settings.plist").string(), "--book: no such file: "},
        {(dir / "named" / "settings.plist").string(), "--book: no such file: "},
        {(dir / "book.plist").string(), "--book: the file must be named settings.plist: "},
        {LUMORA_BROKEN_BOOK, "scenario book cannot be used: "},
    };
    for (const auto& [book, error] : cases) {
        SCOPED_TRACE(book);
        Script s;
        s("screen");
        const LumoraRun r = run(s, {"--book", book});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.errors.find(error + book), std::string::npos) << r.errors;
        EXPECT_TRUE(r.replies.empty());
    }
}

}  // namespace
}  // namespace headless::test
