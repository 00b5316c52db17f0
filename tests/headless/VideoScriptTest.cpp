// The rewarded video end to end: the built game, configured by a loopback ad service
// that sets the offer's chance, plays follower 1 of the small conversation book; the
// offer, its dialog, the video overlay and what the video's end re-sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/net/LoopbackServer.h"
#include "tests/headless/ConversationScript.h"

namespace headless::test {
namespace {

constexpr const char* kOffer = "送り直す？";
constexpr const char* kAfterReply = "動画広告_リプライ再送信";
constexpr const char* kAfterBlock = "動画広告_ブロック後_リプライ再送信";

// An ad service whose video slots (type "5": 0 after a reply, 1 after a block) have the
// given frequencies.
class AdService {
  public:
    AdService(int afterReply, int afterBlock)
        : body_(R"({"status":200,"5":[{"ad_network_id":"1","frequency":")" +
                std::to_string(afterReply) + R"("},{"ad_network_id":"1","frequency":")" +
                std::to_string(afterBlock) + R"("}]})"),
          server_([this](nettest::Connection& c) {
              c.send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                     std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
          }) {}
    std::string url() const { return server_.url(""); }

  private:
    std::string body_;
    nettest::LoopbackServer server_;
};

// The analytics events of an events reply as "action label".
std::vector<std::string> adEvents(const json& reply) {
    std::vector<std::string> out;
    for (const json& call : reply.value("events", json::array())) {
        if (call["name"] == "trackEvent" && call["args"][0] == "広告")
            out.push_back(call["args"][1].get<std::string>() + " " +
                          call["args"][2].get<std::string>());
    }
    return out;
}

// The replies of r that failed, but for those numbered in expected.
std::vector<std::string> failures(const LumoraRun& r,
                                  const std::vector<std::size_t>& expected = {}) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < r.replies.size(); ++i) {
        if (!r.replies[i].value("ok", false) &&
            std::find(expected.begin(), expected.end(), i) == expected.end())
            out.push_back(std::to_string(i) + ": " + r.replies[i].dump());
    }
    return out;
}

class Video : public ScriptTest {
  protected:
    // The settings file the run reads from its XDG_CONFIG_HOME.
    void configure(const AdService& service, bool videoReady = true) {
        std::filesystem::create_directories(dir / "config" / "lumora");
        std::ofstream(dir / "config" / "lumora" / "lumora.conf")
            << "ad_server_url = " << service.url() << "\n"
            << "ad_credential = dGVzdDp0ZXN0\n"
            << "video_ready = " << (videoReady ? "true" : "false") << "\n";
        // The file holds the credential: private, as the game asks of it.
        std::filesystem::permissions(
            dir / "config" / "lumora" / "lumora.conf",
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    // The tutorial through, the service's answer in and a video prepared; the bar is open.
    static void start(Script& s) {
        s("wait-log 10 loadPravonCallBack");
        steps::startTutorial(s);
        s("tap btnOpen");  // the first opening ends the tutorial
        s("advance 1.5");  // the video layer has prepared its first video
    }
};

TEST_F(Video, AnOfferAfterEveryReplyTheVideoUndoesTheReplyBeforeItsAnswerOrBothAfterIt) {
    AdService service(100, 100);
    configure(service);
    Script s;
    start(s);
    s("tap-text F1 hot");
    s("advance 2.3");  // the effect has reached the gauge: the offer
    const auto offerShown = s("tree Header/btnMovie");
    const auto offerShot = s("screenshot video_header_offer.png");
    s("advance 1.0");  // the answer is in
    const auto beforeVideo = s("get reply_line_index1");
    s("audio");
    s("tap Header/btnMovie");
    s("advance 0.5");
    const auto dialog = s("tree #1005");
    const auto dialogShot = s("screenshot video_offer_dialog.png");
    s("advance 5.0");  // the countdown runs out untouched: the video starts
    const auto playing = s("screen");
    const auto music = s("audio");
    const auto stoppedBgm = s("get play_bgm_id");
    const auto beforeBgm = s("get before_bgm_id");
    s("advance 2.5");
    const auto overlayShot = s("screenshot video_overlay.png");
    const auto early = s("tap btnClose");  // not yet: it appears when the video has played
    s("advance 3.0");
    s("tap btnClose");
    s("advance 0.5");
    const auto afterVideo = s("get reply_line_index1");
    const auto retryDialog = s("tree #1005");
    const auto musicBack = s("audio");
    s("tap btnClose");
    s("advance 0.5");

    // An ordinary reply again: the offer again; this time the video starts at once from
    // the dialog's button, before the answer (the game stands still while it plays).
    s("tap btnOpen");
    s("advance 0.5");
    s("tap-text F1 warm");
    s("advance 2.15");  // the offer came at 2.1 s; the answer is due at the third tick
    s("tap Header/btnMovie");
    s("advance 0.1");
    const auto noAnswerYet = s("get reply_line_index1");
    s("tap DialogMovie2/bg/spriteDialog/btnMovie");
    s("advance 4.0");
    const auto waitingAnswer = s("get reply_line_index1");
    s("advance 1.1");
    const auto closedByKey = s("key escape");  // the keyboard closes the played video too
    s("advance 0.5");
    const auto undoneReply = s("get reply_line_index1");
    s("advance 4.0");
    const auto afterWait = s("get reply_line_index1");
    const auto events = s("events");

    const LumoraRun r =
        run(s, {"--book", LUMORA_CONVERSATIONS_BOOK, "--screenshots", LUMORA_SCREENSHOT_DIR});
    EXPECT_EQ(failures(r, {early}), std::vector<std::string>{}) << r.errors;
    EXPECT_TRUE(r[offerShown]["tree"]["enabled"].get<bool>());
    EXPECT_TRUE(r[offerShot]["ok"].get<bool>());
    EXPECT_EQ(r[beforeVideo]["value"], 3) << "opening, reply, answer";
    EXPECT_EQ(r[dialog]["tree"]["name"], "DialogMovie2");
    EXPECT_TRUE(r[dialogShot]["ok"].get<bool>());
    EXPECT_TRUE(r[playing]["overlay"].get<bool>());
    EXPECT_FALSE(r[music]["music"]["playing"].get<bool>()) << r[music];
    EXPECT_EQ(r[stoppedBgm]["value"], 0);
    EXPECT_EQ(r[beforeBgm]["value"], 2);
    EXPECT_TRUE(r[overlayShot]["ok"].get<bool>());
    EXPECT_FALSE(r[early]["ok"].get<bool>()) << r[early];
    EXPECT_EQ(r[afterVideo]["value"], 1) << "the answer and the reply taken back";
    EXPECT_EQ(r[retryDialog]["tree"]["name"], "DialogMovieRetry");
    EXPECT_TRUE(r[musicBack]["music"]["playing"].get<bool>()) << r[musicBack];
    ASSERT_EQ(r[noAnswerYet]["value"], 2) << "the video starts before the answer";
    EXPECT_EQ(r[waitingAnswer]["value"], 2) << "no answer while the video plays";
    EXPECT_EQ(r[closedByKey]["handled"], true) << r[closedByKey];
    EXPECT_EQ(r[undoneReply]["value"], 1) << "the reply taken back before its answer";
    EXPECT_EQ(r[afterWait]["value"], 1) << "and no answer comes for it";
    const std::string after = std::string(kAfterReply) + " ";
    EXPECT_EQ(
        adEvents(r[events]),
        (std::vector<std::string>{after + kOffer, after + "ダイアログ表示", after + "視聴した",
                                  after + kOffer, after + "ダイアログ表示", after + "視聴した"}));
}

TEST_F(Video, AfterABlockTheOfferHasItsOwnChanceAndClosingTheDialogSendsNothingAgain) {
    AdService service(0, 100);  // 0: the fallback chance of 10 %; seed 1 draws above it
    configure(service);
    Script s;
    start(s);
    s("tap-text F1 cool");
    s("advance 3.5");
    s("tap btnOpen");
    s("advance 0.5");
    s("tap-text F1 block");
    s("advance 2.3");
    const auto covered = s("tap Header/btnMovie");  // the block keeps the screen's touches
    s("advance 4.5");                               // until its game over has been shown
    s("tap DialogGameOver/bg/spriteDialog/btnClose");
    s("advance 0.5");
    s("tap Header/btnMovie");
    s("advance 0.5");
    s("tap DialogMovie2/bg/spriteDialog/btnClose");
    s("advance 5.5");  // the countdown would have ended by now
    const auto screen = s("screen");
    const auto lines = s("get reply_line_index1");
    const auto music = s("audio");
    const auto events = s("events");

    const LumoraRun r = run(s, {"--book", LUMORA_CONVERSATIONS_BOOK});
    EXPECT_EQ(failures(r, {covered}), std::vector<std::string>{}) << r.errors;
    EXPECT_FALSE(r[covered]["ok"].get<bool>());
    EXPECT_FALSE(r[screen]["overlay"].get<bool>());
    EXPECT_EQ(r[lines]["value"], 5) << "nothing taken back";
    EXPECT_TRUE(r[music]["music"]["playing"].get<bool>());
    const std::string after = std::string(kAfterBlock) + " ";
    EXPECT_EQ(
        adEvents(r[events]),
        (std::vector<std::string>{after + kOffer, after + "ダイアログ表示", after + "閉じた"}));
}

TEST_F(Video, WithVideosSwitchedOffNoOfferIsMade) {
    AdService service(100, 100);
    configure(service, false);
    Script s;
    start(s);
    s("tap-text F1 hot");
    s("advance 3.0");
    const auto offer = s("tree Header/btnMovie");
    const auto events = s("events");

    const LumoraRun r = run(s, {"--book", LUMORA_CONVERSATIONS_BOOK});
    EXPECT_EQ(failures(r), std::vector<std::string>{}) << r.errors;
    EXPECT_FALSE(r[offer]["tree"]["enabled"].get<bool>());
    EXPECT_TRUE(adEvents(r[events]).empty());
}

}  // namespace
}  // namespace headless::test
