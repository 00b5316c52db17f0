// The whole shipped story played from a fresh save through the built game, the way a
// player who wants to see everything goes: every follower of the chain to both endings,
// with each of the ways back into a conversation (the normal-end dialog's retry, the
// game-over dialog's retry, the header's retry) and a block; follower 6's mail flamed
// and then cleared, which rolls the credits, and cleared once more, which rolls them a
// second time; follower 7 flamed (it has no flaming ending: its normal end comes) and
// cleared to the true ending.
// On the way the screens, the save keys and the timeline entries the rules promise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "game/BookRules.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "tests/acceptance/StoryPlayer.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/headless/ConversationScript.h"
#include "tests/headless/LumoraRun.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;
using headless::test::LumoraSession;

// Where the tmeet numbers of run stand in entries, one after the other and shown (view
// flag 1); npos when they are not there like that.
std::size_t findRun(const std::vector<std::string>& entries, const std::vector<std::string>& run) {
    if (run.empty() || run.size() > entries.size()) {
        return std::string::npos;
    }
    for (std::size_t at = 0; at + run.size() <= entries.size(); ++at) {
        bool all = true;
        for (std::size_t i = 0; i < run.size() && all; ++i) {
            all = record::getTmeetNo(entries[at + i]) == run[i] &&
                  record::getViewFlag(entries[at + i]) == 1;
        }
        if (all) {
            return at;
        }
    }
    return std::string::npos;
}

// Tmeet numbers ("%02d%02d%02d%03d") of index 0 .. count - 1 of one list.
std::vector<std::string> numbers(int chara, int classId, int branch, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        char text[48];
        std::snprintf(text, sizeof text, "%02d%02d%02d%03d", chara, classId, branch, i);
        out.emplace_back(text);
    }
    return out;
}

class Playthrough : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("lumora-playthrough-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        if (session) {
            // The player's probes (is there a dialog?) fail when the answer is no, so the
            // program ends with 1; a crash would end it with a signal.
            const int exitCode = session->finish();
            EXPECT_TRUE(exitCode == 0 || exitCode == 1) << exitCode << "\n" << session->errors();
        }
        if (!HasFailure()) {
            fs::remove_all(dir);
        }
    }
    // Starts the game on a fresh save.
    void start() {
        session = std::make_unique<LumoraSession>(
            dir, std::vector<std::string>{"--save-dir", (dir / "save").string()});
        player = std::make_unique<StoryPlayer>(
            [this](const std::string& command) { return (*session)(command); });
    }
    // Simulated and real time of the run so far, on standard output and as properties.
    void report(const char* what, std::chrono::steady_clock::time_point started) {
        const std::chrono::duration<double> real = std::chrono::steady_clock::now() - started;
        const json last = (*session)("time");
        const long long simulated = last.value("time", 0LL) - session->ready().value("time", 0LL);
        std::cout << what << ": " << player->commands() << " commands, " << simulated
                  << " s simulated, " << real.count() << " s real\n";
        RecordProperty("simulated_seconds", static_cast<int>(simulated));
    }

    // The follower's reply lines read as a conversation of the book, `count` of them.
    void expectConversation(int follower, std::size_t count) {
        const std::vector<std::string> lines = player->replyLines(follower);
        EXPECT_EQ(lines.size(), count) << "follower " << follower;
        for (const std::string& line : lines) {
            EXPECT_EQ(StoryBook::shipped().checkReplyLine(follower, line), "")
                << "follower " << follower;
        }
        EXPECT_EQ(StoryBook::shipped().checkConversation(follower, lines), "")
            << "follower " << follower;
    }

    // After a retry from the start: the opening message alone, the book's gauge, no
    // block and no current outcome; what happened before stays.
    void expectRestarted(int follower, int screen) {
        const std::string f = std::to_string(follower);
        player->waitScreen(screen, 3);
        EXPECT_EQ(player->number(saveKey::replyLineIndex(follower)), 1) << f;
        EXPECT_FLOAT_EQ(player->gauge(follower),
                        static_cast<float>(StoryBook::shipped().startGauge(follower)))
            << f;
        EXPECT_FALSE(player->flag(saveKey::followerBlock(follower))) << f;
        EXPECT_FALSE(player->flag(saveKey::followerClearNow(follower))) << f;
        EXPECT_FALSE(player->flag(saveKey::followerFireNow(follower))) << f;
        EXPECT_GT(player->number(saveKey::followerInitTime(follower)), 0) << f;
    }

    // Plays plan to its ending; checks the outcome keys, the gauge, the conversation and
    // what the ending posts on the timeline (the clearing's special group, the flaming's
    // mob reactions; follower 7's special group when it is flamed).
    void playToEnding(const Plan& plan, bool barOpen = false) {
        const int f = plan.follower;
        const std::string name = "follower " + std::to_string(f) + " " + goalName(plan.goal);
        const int before = player->timelineIndex();
        player->play(plan, barOpen);
        const bool cleared = plan.goal == Goal::Clear;
        EXPECT_EQ(player->flag(saveKey::followerClearNow(f)), cleared) << name;
        EXPECT_EQ(player->flag(saveKey::followerFireNow(f)), !cleared) << name;
        EXPECT_TRUE(player->flag(cleared ? saveKey::followerClear(f) : saveKey::followerFire(f)))
            << name;
        EXPECT_FLOAT_EQ(player->gauge(f), static_cast<float>(plan.endGauge)) << name;
        expectConversation(f, 2 * plan.picks.size());
        // Followers 1 to 6 post their ending's special group when cleared and the mobs'
        // reactions when flamed; follower 7 posts its special group when flamed.
        std::vector<std::string> expected;
        if (cleared == bookRules::endGroupPostedOnClear(f) && plan.endGroup >= 0) {
            expected = numbers(f, record::kClassSpecialTmeet, plan.endGroup, plan.endCount);
        } else if (!cleared && f != bookRules::kPastFollower) {
            expected =
                numbers(f, record::kClassEndTmeetMob, 0, StoryBook::shipped().endMobCount(f));
        }
        if (!expected.empty()) {
            EXPECT_NE(findRun(player->timelineFrom(before), expected), std::string::npos)
                << name << ": the timeline since the ending does not show " << expected.front()
                << " .. " << expected.back() << " in a row";
        }
    }

    // The flaming's ending, which returns to the conversation it was played from.
    void watchFlaming(int conversationScreen) {
        player->waitScreen(ScreenId::FireEnding, 5);
        EXPECT_EQ(player->screen()["ending_return"], conversationScreen);
        player->watchFlaming(conversationScreen);
    }

    // A pick and a block: the block's answer, then the game-over dialog.
    void playToBlock(const Plan& plan, bool barOpen) {
        const int f = plan.follower;
        player->play(plan, barOpen);
        (*player)("advance 3");
        EXPECT_TRUE(player->flag(saveKey::followerBlock(f)));
        EXPECT_FALSE(player->flag(saveKey::followerClearNow(f)));
        EXPECT_FALSE(player->flag(saveKey::followerFireNow(f)));
        EXPECT_EQ(player->dialog(), "DialogGameOver");
        expectConversation(f, 2 * plan.picks.size() + 1);
    }

    fs::path dir;
    std::unique_ptr<LumoraSession> session;
    std::unique_ptr<StoryPlayer> player;
};

TEST_F(Playthrough, EveryEndingOfTheStoryFromAFreshSave) {
    const auto started = std::chrono::steady_clock::now();
    start();
    StoryPlayer& p = *player;
    try {
        p.firstStart();
        EXPECT_EQ(p.screen()["follower"], 1);
        EXPECT_FALSE(p.flag(saveKey::kTutorialEnd));
        for (int f = 1; f <= bookRules::kFollowers; ++f) {
            EXPECT_FLOAT_EQ(p.gauge(f), static_cast<float>(p.book().startGauge(f))) << f;
        }

        // Follower 1: opening the bar ends the tutorial. A block first, retried from the
        // game-over dialog; then cleared and retried from the normal-end dialog; then
        // flamed.
        p(std::string("tap ") + nodes::kOpenBar);
        p("advance 0.5");
        EXPECT_TRUE(p.flag(saveKey::kTutorialEnd));
        EXPECT_TRUE(p.flag(saveKey::followerRelease(1)));
        playToBlock(planFor(1, Goal::Block), true);
        EXPECT_TRUE(p.flag(saveKey::followerRelease(2))) << "follower 1's chain set";
        p.tapDialog("DialogGameOver", "btnRetry");
        p.tapDialog("DialogRetry", "btnYes");
        expectRestarted(1, ScreenId::Reply);

        playToEnding(planFor(1, Goal::Clear));
        p("advance 1");
        p.tapDialog("DialogEnd", "btnRetry");
        p.tapDialog("DialogRetry", "btnYes");
        expectRestarted(1, ScreenId::Reply);
        EXPECT_TRUE(p.flag(saveKey::followerClear(1))) << "a retry keeps what happened";

        playToEnding(planFor(1, Goal::Flame));
        watchFlaming(ScreenId::Reply);
        p.tapDialog("DialogGameOver", "btnClose");
        p.backToTimeline();

        // Follower 2: flamed, then retried from the game-over dialog of the flaming and
        // cleared; the normal end's close shows the clear dialog the first time.
        p.openFromTimeline(2);
        playToEnding(planFor(2, Goal::Flame));
        watchFlaming(ScreenId::Reply);
        EXPECT_TRUE(p.flag(saveKey::followerRelease(3)));
        p.tapDialog("DialogGameOver", "btnRetry");
        p.tapDialog("DialogRetry", "btnYes");
        expectRestarted(2, ScreenId::Reply);
        playToEnding(planFor(2, Goal::Clear));
        p("advance 1");
        p.tapDialog("DialogEnd", "btnClose");
        EXPECT_TRUE(p.flag(saveKey::showNormalEndDialog(2)));
        p.tapDialog("DialogClear", "btnClose");
        p.backToTimeline();

        // Follower 3: cleared, then retried from the header and flamed.
        p.openFromTimeline(3);
        playToEnding(planFor(3, Goal::Clear));
        p("advance 1");
        p.tapDialog("DialogEnd", "btnClose");
        p.tapDialog("DialogClear", "btnClose");
        EXPECT_TRUE(p.flag(saveKey::followerRelease(4)));
        p(std::string("tap ") + nodes::kHeaderRetry);
        p("advance 0.5");
        p.tapDialog("DialogRetry", "btnYes");
        expectRestarted(3, ScreenId::Reply);
        playToEnding(planFor(3, Goal::Flame));
        watchFlaming(ScreenId::Reply);
        p.tapDialog("DialogGameOver", "btnClose");
        p.backToTimeline();

        // Follower 4: flamed, retried from the header and cleared; the retry the normal
        // end offers declined, which shows the clear dialog.
        p.openFromTimeline(4);
        playToEnding(planFor(4, Goal::Flame));
        watchFlaming(ScreenId::Reply);
        EXPECT_TRUE(p.flag(saveKey::followerRelease(5)));
        p.tapDialog("DialogGameOver", "btnClose");
        p(std::string("tap ") + nodes::kHeaderRetry);
        p("advance 0.5");
        p.tapDialog("DialogRetry", "btnYes");
        expectRestarted(4, ScreenId::Reply);
        playToEnding(planFor(4, Goal::Clear));
        p("advance 1");
        p.tapDialog("DialogEnd", "btnRetry");
        p.tapDialog("DialogRetry", "btnNo");
        EXPECT_TRUE(p.flag(saveKey::showNormalEndDialog(4)));
        p.tapDialog("DialogClear", "btnClose");
        p.backToTimeline();

        // Follower 5: cleared, retried from the normal end and flamed, the fifth
        // flaming: follower 6 writes once the timeline is on show again.
        p.openFromTimeline(5);
        playToEnding(planFor(5, Goal::Clear));
        p("advance 1");
        p.tapDialog("DialogEnd", "btnRetry");
        p.tapDialog("DialogRetry", "btnYes");
        expectRestarted(5, ScreenId::Reply);
        EXPECT_FALSE(p.flag(saveKey::followerRelease(6)));
        playToEnding(planFor(5, Goal::Flame));
        EXPECT_TRUE(p.flag(saveKey::kFollowerMysteryNotice));
        watchFlaming(ScreenId::Reply);
        p.tapDialog("DialogGameOver", "btnClose");
        p.backToTimeline();
        EXPECT_TRUE(p.flag(saveKey::followerRelease(6)));
        EXPECT_FALSE(p.flag(saveKey::kFollowerMysteryNotice));
        EXPECT_EQ(p.number(saveKey::replyLineIndex(6)), 1);
        for (int f = 1; f <= 5; ++f) {
            EXPECT_TRUE(p.flag(saveKey::followerFire(f))) << f;
            EXPECT_TRUE(p.flag(saveKey::followerClear(f))) << f;
        }

        // Follower 6's mail: flamed (the news is about the player), retried from the
        // game-over dialog and cleared, which rolls the credits; they release follower 7.
        p("tap btnMail");
        p.waitScreen(ScreenId::Mail, 3);
        EXPECT_EQ(p.screen()["follower"], 6);
        p("advance 0.5");
        p.tapDialog("DialogProfile", "btnClose");
        playToEnding(planFor(6, Goal::Flame));
        watchFlaming(ScreenId::Mail);
        p.tapDialog("DialogGameOver", "btnRetry");
        p.tapDialog("DialogRetry", "btnYes");
        expectRestarted(6, ScreenId::Mail);
        playToEnding(planFor(6, Goal::Clear));
        EXPECT_TRUE(p.flag(saveKey::followerBlock(6))) << "a cleared mail takes no more mail";
        p("advance 1");
        const json end = p("tree DialogEnd");
        const json* retry = headless::test::named(end["tree"], "btnRetry");
        EXPECT_TRUE(retry != nullptr && !retry->value("visible", true))
            << "the mail's normal end offers no retry";
        p.tapDialog("DialogEnd", "btnClose");
        p.waitScreen(ScreenId::EndRoll, 5);
        EXPECT_FALSE(p.flag(saveKey::kShowEndRoll));
        p.watchCredits(true, ScreenId::TimeLine);
        EXPECT_TRUE(p.flag(saveKey::kShowEndRoll));
        EXPECT_TRUE(p.flag(saveKey::followerRelease(7)));
        const std::vector<std::string> opening7 = p.replyLines(7);
        ASSERT_EQ(opening7.size(), 1u);
        EXPECT_EQ(record::getTmeetNo(opening7[0]), "070200000");
        p.tapDialog("DialogNormal", "btnClose");
        p.waitScreen(ScreenId::TimeLine, 3);

        // The mail once more, from the header's retry: a second clearing rolls the credits
        // a second time, which go back to the mail without a message and release nobody.
        p("advance 0.5");
        p("tap btnMail");
        p.waitScreen(ScreenId::Mail, 3);
        p("advance 0.5");
        p(std::string("tap ") + nodes::kHeaderRetry);
        p("advance 0.5");
        const json retryDialog = p("tree DialogRetry");
        const json* wording = headless::test::named(retryDialog["tree"], "labelDialog02");
        EXPECT_TRUE(wording != nullptr && wording->value("visible", false))
            << "the mail follower's wording";
        p.tapDialog("DialogRetry", "btnYes");
        expectRestarted(6, ScreenId::Mail);
        playToEnding(planFor(6, Goal::Clear));
        p("advance 1");
        p.tapDialog("DialogEnd", "btnClose");
        p.watchCredits(false, ScreenId::Mail);
        p("advance 0.5");
        EXPECT_EQ(p.dialog(), "") << "the second credits end without their message";
        EXPECT_EQ(p.number(saveKey::replyLineIndex(7)), 1);
        p.backToTimeline();

        // Follower 7 flamed: the normal end, with a retry; then cleared to the true ending,
        // whose fourth tap leads to the timeline and its dialog.
        p.openFromTimeline(7);
        playToEnding(planFor(7, Goal::Flame));
        p("advance 1");
        EXPECT_EQ(p.screenId(), ScreenId::Reply) << "follower 7 has no flaming ending";
        p.tapDialog("DialogEnd", "btnRetry");
        p.tapDialog("DialogRetry", "btnYes");
        expectRestarted(7, ScreenId::Reply);
        playToEnding(planFor(7, Goal::Clear));
        p.waitScreen(ScreenId::TrueEnding, 5);
        EXPECT_FALSE(p.flag(saveKey::kShowTrueEnd));
        p.readTrueEnding(ScreenId::TimeLine);
        EXPECT_TRUE(p.flag(saveKey::kShowTrueEnd));
        p("advance 0.5");
        p.tapDialog("DialogTrueEnd", "btnClose");
        EXPECT_TRUE(p.flag(saveKey::kShowTrueEndDialog));

        // Everything the timeline holds names a post of the book.
        for (const std::string& entry : p.timelineFrom(0)) {
            EXPECT_EQ(p.book().checkTimelineEntry(entry), "") << entry;
        }
    } catch (const std::exception& e) {
        // A PlayError, or a reply without the field the player reads.
        ADD_FAILURE() << e.what() << "\nlast commands:\n" << session->transcript();
    }
    report("playthrough", started);
}

// An ad service whose rewarded-video slots (ad type "5": slot 0 after an ordinary reply,
// slot 1 after a block) are offered every time.
class AlwaysOfferingAdService {
  public:
    AlwaysOfferingAdService()
        : server_([this](nettest::Connection& c) {
              c.send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                     std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
          }) {}
    // The settings file a run in dir reads (its XDG_CONFIG_HOME is dir/config).
    void configure(const fs::path& dir) const {
        const fs::path file = dir / "config" / "lumora" / "lumora.conf";
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "ad_server_url = " << server_.url("") << "\n"
                            << "ad_credential = dGVzdDp0ZXN0\n"
                            << "video_ready = true\n";
        // It holds the credential: private, as the game asks of it.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    }

  private:
    const std::string body_ = R"({"status":200,"5":[{"ad_network_id":"1","frequency":"100"},)"
                              R"({"ad_network_id":"1","frequency":"100"}]})";
    nettest::LoopbackServer server_;
};

// The re-send of the last reply, which only the rewarded video offers: after an answer
// that posted special tmeets it takes the reply and the answer back and withdraws those
// posts; after a block it takes the block back. Either way the same choices come again
// and the conversation goes on from there.
TEST_F(Playthrough, TheVideoTakesBackTheLastReplyWithItsAnswerAndItsPostsOrABlock) {
    const auto started = std::chrono::steady_clock::now();
    AlwaysOfferingAdService service;
    service.configure(dir);
    start();
    StoryPlayer& p = *player;
    const StoryBook& book = p.book();
    // The video, from the header's offer: its dialog's button, then the overlay's close
    // button once the video has played; the retry's result dialog closed.
    const auto watchVideo = [&] {
        p("tap Header/btnMovie");
        p("advance 0.5");
        p.tapDialog("DialogMovie2", "btnMovie");
        if (!p.screen().value("overlay", false)) {
            throw PlayError("the video did not start");
        }
        // The overlay takes every touch; its close button comes when the video has played.
        for (int waited = 0; p.screen().value("overlay", false); ++waited) {
            if (waited > 20) {
                throw PlayError("the video did not end");
            }
            p("advance 1");
            p.attempt("tap btnClose");
        }
        p("advance 0.5");
        EXPECT_EQ(p.dialog(), "DialogMovieRetry");
        p.tapDialog("DialogMovieRetry", "btnClose");
    };
    const auto offeredAgain = [&](const bookPaths::Step& pick) {
        p(std::string("tap ") + nodes::kOpenBar);
        p("advance 0.5");
        const json bar = p("tree Reply/spriteChoice/spriteBg");
        const std::vector<std::string> texts = headless::test::visibleTexts(bar["tree"], "label");
        EXPECT_FALSE(texts.empty());
        if (!texts.empty()) {
            EXPECT_EQ(texts.front(), book.choiceText(1, {pick.set, 0})) << "set " << pick.set;
        }
    };
    try {
        p("wait-log 10 loadPravonCallBack");
        p.firstStart();
        p(std::string("tap ") + nodes::kOpenBar);
        p("advance 1.5");  // the video layer has a video ready

        // Follower 1's way to a clearing, up to the first answer that posts specials.
        Plan clear = planFor(1, Goal::Clear);
        std::size_t posting = 0;
        while (posting < clear.picks.size() &&
               book.answerPosts(1, clear.picks[posting]).group < 0) {
            ++posting;
        }
        ASSERT_LT(posting, clear.picks.size()) << "no answer of the way posts special tmeets";
        const StoryBook::Posts posts = book.answerPosts(1, clear.picks[posting]);
        Plan before = clear;
        before.picks.resize(posting + 1);
        p.play(before, true);
        const int lines = p.number(saveKey::replyLineIndex(1));
        EXPECT_EQ(lines, static_cast<int>(1 + 2 * (posting + 1)));
        const int timeline = p.timelineIndex();
        const std::vector<std::string> special =
            numbers(1, record::kClassSpecialTmeet, posts.group, posts.count);
        const std::vector<std::string> shown = p.timelineFrom(timeline - posts.count);
        EXPECT_EQ(findRun(shown, special), 0u) << "the answer's posts are the newest";

        watchVideo();
        EXPECT_EQ(p.number(saveKey::replyLineIndex(1)), lines - 2);
        std::vector<std::string> withdrawn = p.timelineFrom(timeline - posts.count);
        withdrawn.resize(static_cast<std::size_t>(posts.count));
        for (const std::string& entry : withdrawn) {
            EXPECT_EQ(record::getViewFlag(entry), 0) << entry << " is withdrawn";
        }
        offeredAgain(clear.picks[posting]);
        // The same pick again, and the rest of the way: the taken-back lines are written
        // over.
        Plan rest = clear;
        rest.picks.erase(rest.picks.begin(),
                         rest.picks.begin() + static_cast<std::ptrdiff_t>(posting));
        p.play(rest, true);
        EXPECT_TRUE(p.flag(saveKey::followerClearNow(1)));
        expectConversation(1, 2 * clear.picks.size());

        // Again from the start, to the block: the video takes the block back.
        p("advance 1");
        p.tapDialog("DialogEnd", "btnRetry");
        p.tapDialog("DialogRetry", "btnYes");
        expectRestarted(1, ScreenId::Reply);
        const Plan block = planFor(1, Goal::Block);
        playToBlock(block, false);
        p.tapDialog("DialogGameOver", "btnClose");
        watchVideo();
        EXPECT_FALSE(p.flag(saveKey::followerBlock(1)));
        EXPECT_EQ(p.number(saveKey::replyLineIndex(1)),
                  static_cast<int>(2 * block.picks.size() - 1));
        offeredAgain(block.picks.back());
        // Another choice of the set than the block.
        const bookPaths::Step trap = block.picks.back();
        p("tap " + nodes::choice(trap.choice == 0 ? 1 : 0));
        p("advance 3.5");
        EXPECT_FALSE(p.flag(saveKey::followerBlock(1)));
        expectConversation(1, 2 * block.picks.size() + 1);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << "\nlast commands:\n" << session->transcript();
    }
    report("video re-sends", started);
}

}  // namespace
}  // namespace acceptance
