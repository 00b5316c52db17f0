#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "game/Book.h"
#include "game/GameEvents.h"
#include "platform/Adfurikun.h"

namespace engine {
class DrawNode;
class KeyValueStore;
class Label;
class LayoutTimeline;
class ProgressTimer;
class TouchListener;
struct Touch;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

class TlLayout;

// Tags of the nodes the game finds again on a screen layer.
namespace nodeTag {
inline constexpr int kTutorialArrow = 300;
inline constexpr int kDialog = 1005;
inline constexpr int kListView = 2000;
inline constexpr int kHeader = 2001;
inline constexpr int kFooter = 2002;
inline constexpr int kReplyBar = 2003;
inline constexpr int kFireGauge = 2004;
inline constexpr int kHomeCover = 2005;
inline constexpr int kTouchBlocker = 5010;
}  // namespace nodeTag

// The bars above and below a screen's list, in points.
namespace screenBars {
inline constexpr float kHeaderHeight = 116;
inline constexpr float kFooterHeight = 75;
}  // namespace screenBars

// z-orders on a screen layer.
namespace nodeZ {
inline constexpr int kTutorialArrow = 6;
inline constexpr int kDialog = 15;
inline constexpr int kPictureViewer = 110;
}  // namespace nodeZ

// The layer every screen's layer derives from. It carries the game's rules as methods,
// so any screen can advance the game: a copy of the scenario book, the save store, the
// once-per-second tick that runs timers and delivers replies whatever screen is shown,
// the dialog kit and the cell builder. The methods are split over several source files
// by concern (Common.cpp: construction and the tick; CommonText.cpp, CommonDialogs.cpp;
// CommonCell.cpp; CommonSound.cpp ...).
class Common : public engine::Layer,
               public Adfurikun::ADFMovieRewardDelegate,
               public engine::ui::EditBoxDelegate {
  public:
    Common();
    ~Common() override;

    // Builds the screen; false leaves the screen's scene empty.
    virtual bool init();

    void onEnterTransitionDidFinish() override;
    // The layer follows the window's height, and its list's height with it.
    void setContentSize(engine::Size size) override;

    // The raw touch hooks of addTouchEvent.
    virtual bool onTouchBegan(const engine::Touch& touch);
    virtual void onTouchMoved(const engine::Touch& touch);
    virtual void onTouchEnded(const engine::Touch& touch);
    virtual void onTouchCancelled(const engine::Touch& touch);

    // Rewarded-video delegate (CommonVideo.cpp).
    void prepareSuccess(const std::string& appId) override;
    void startPlaying(const std::string& appId, const std::string& networkKey) override;
    void finishedPlaying(const std::string& appId) override;
    void failedPlaying(const std::string& appId) override;
    void adClose(const std::string& appId) override;

    // Edit-box delegate.
    void editBoxEditingDidBegin(engine::ui::EditBox* box) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* box) override;
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* box) override;

    // ---- base layer (Common.cpp) ----------------------------------------------------
    // The per-second game tick: timeline timer, reply countdowns, the foreground refresh.
    // It runs only on the shown screen (the incoming one during a transition).
    void secCountDown(float dt);
    bool isShownScreen() const;
    // Fades node out in 0.1 s, then removes it from its parent with cleanup.
    void hideDialog(engine::Node* node);
    // After delay seconds, listens to every touch (not swallowing) with fixed priority
    // -100, through the four touch hooks.
    void addTouchEvent(float delay);
    void removeTouchEvent();
    // The screen's scrolling list below the header: window width by window height -
    // header - footer, no scroll bar, bouncing, transparent, inner container of
    // innerHeight; added at z 5 with tag 2000 and kept in listView / listViewHeight.
    engine::ui::ListView* createScreenListView(float innerHeight);
    // The book as the file holds it now (a fresh copy).
    static engine::ValueMap getSettings();
    // Adds the sprite frames of the shared atlases to the sprite-frame cache.
    static void preloadSpriteCache();
    // A touch ended on the true-ending screen: its page logic.
    void trueEndingTouchEnded();

    // ---- sound (CommonSound.cpp) ----------------------------------------------------
    // Plays the current screen's music.
    void setBgm();

    // ---- answers and retries (CommonReply.cpp) --------------------------------------
    // The follower has been released, is neither cleared nor flamed, and the player's
    // reply (the last reply line) awaits an answer.
    bool isWaitReply(int followerId) const;
    // Replies the player has sent in the current run of the conversation.
    int getReplyNumber(int followerId) const;
    // The tmeet group the timeline draws the follower's ordinary tmeets from; -99: none.
    int getCurrentTmeetIndex(int followerId) const;
    // Delivers follower's answer (the reply countdown ran out) and announces it
    // (gameEvents::Answer); the screens showing it refresh, then the header and footer.
    void addReplyTmeet(int followerId);
    // Undoes the last exchange and offers the same choices again (after a video).
    void retryFollowerReply(int followerId);
    // The row of one reply line in this screen's conversation: a timeline cell, or the
    // mail screen's bubble.
    virtual std::unique_ptr<TlLayout> conversationRow(const std::string& entry);
    // Appends that row to the list and scrolls to the bottom.
    void appendConversationRow(const std::string& entry);
    // Restarts the conversation from the follower's first message.
    void retryFollower(int followerId);

    // ---- reply bar and choices (CommonReplyBar.cpp) ---------------------------------
    // The disabled bar, while the player must wait.
    void createReplyBar();
    // The live bar offering choice set `set` (its records copied).
    void createReplyBar(int set, const book::ChoiceSet& choices);
    // The live bar for the choice set that follows the follower's answer replyId, or the
    // disabled bar (logged) when the book has no such set.
    void offerChoicesAfter(int followerId, int replyId);
    // The reply choices are open (slid up above the bar).
    bool isChoicePanelOpen() const;
    // The release chain for the current follower after a reply from choice set `set`; a
    // release is announced (gameEvents::Release), and the header and footer badges of the
    // screen on show follow it.
    void followerRelease(int set);
    // Releases the follower's mobs and posts its release group.
    void mobFollowerRelease(int followerId);
    void releaseSpecialTmeet(int followerId);
    int getRamdomFollowerId() const;
    int getRamdomMobFollowerId() const;

    // ---- fire gauge and outcomes (CommonGauge.cpp, CommonOutcomes.cpp) --------------
    // The gauge strip under the header (conversation and mail); the list view, when
    // there is one, is shortened to start below it.
    void createFireGauge();
    // Where the screen's list starts: under the header, and under the gauge if shown.
    float listTop() const;
    // Stores the gauge move of a pick's fire flag, then shows it.
    void updateFireGauge(int fireFlag);
    // Moves the bar to the stored gauge. A pick stores its move with its reply line, in
    // one flush (exchange::pick), and shows it once the effect lands.
    void showFireGaugeMove();
    void updateFireGagueAnimation(float dt);
    // A post of a follower that is flamed now: hidden from the timeline.
    bool isLumora(const std::string& record) const;
    bool isBlocked(int followerId) const;
    void createGameOverDialog(int kind);
    void createNormalEndDialog(int followerId, bool retryAllowed);
    void createRetryDialog();
    void createClearDialog();
    void createTrueEndDialog();

    // ---- header, footer and badges (CommonHeader.cpp, CommonFooter.cpp) -------------
    void createHeader();
    void updateHeader();
    void createFooter();
    void updateFooterBadge(bool withSound);
    int getTalkMenuBadgeCount() const;
    int getNewsMenuBadgeCount() const;
    // Header reply status.
    void updateRemainingReply();
    void updateRecoveryTime();

    // ---- conversation list (CommonTalkList.cpp) -------------------------------------
    void reloadTalkList();

    // ---- mail (CommonMail.cpp) -------------------------------------------------------
    // The bubble row of one reply line of the mail conversation; also grows the list
    // view's inner container and the list content height, so call it for the rows of
    // that list in list order. The caller appends the row.
    std::unique_ptr<TlLayout> getMailCell(std::string entry);
    // Appends the grey last row of a cleared mail conversation (no more mail to this
    // follower) to the list view, growing the list content height and inner container.
    void appendMailClosingRow();

    // ---- rewarded video (CommonVideo.cpp) ---------------------------------------------
    // Offers the video in the header when one is ready (headerVideoKind set beforehand).
    void showHeaderMovie();
    // While the offer hangs below the header, the list starts below it, so that it
    // covers no row; the room is given back when the offer goes.
    void makeRoomForVideoOffer(bool shown);
    float videoOfferRoom = 0;  // how far the list's top is lowered for the offer
    // The offer dialog; left alone until its countdown ends, it starts the video.
    void createMovie2Dialog();
    // Plays the video to re-send the last reply, or tells the player none is ready.
    void startMovie();
    // The "movie_show" observer: the first after a video restarts the music and re-sends.
    void callbackMovieFinished();
    // Posts "movie_show": a video has closed.
    static void movieAdsCallBack();
    // Tells the player the last reply was taken back.
    void createMovieRetryDialog();

    // ---- timeline feed (CommonTimeline.cpp) -----------------------------------------
    // The automatic post of the post timer (or none), announced (gameEvents::Post), and
    // the first-tmeet re-post.
    void addTimeLineTmeet();
    void addThroughTmeet();
    // Rebuilds the timeline list (tag 2000) from the stored entries.
    void reloadTimeLine();

    // ---- home list (CommonHome.cpp) --------------------------------------------------
    // Empties the list view and fills it for the current follower id: the cover, the
    // profile, then the posts (sortHomeList), the block text or the no-posts row.
    void reloadHomePage();
    // Appends the follower's post cells, sorted newest first, to the list view.
    void sortHomeList();
    // What the home page's parts do; the home screen gives them their behaviour, on any
    // other layer they do nothing. An ending button that has been unlocked was tapped
    // (flamingEnd: the flaming-end one).
    virtual void homeEndingTapped(bool flamingEnd);
    // A scroll event of the list view of a page that lists posts: the list scrolled to
    // its top, its inner container moved, or anything else.
    enum class HomeScroll { ReachedTop, Moved, Other };
    virtual void homeListScrolled(HomeScroll event);
    bool homePageReady = false;  // the page is complete
    float homeBaseOffset = 0;    // the list's inner y at the first scroll (0: not yet)
    float homeLastOffset = 0;    // the inner y at the last move

    // ---- badges (CommonBadges.cpp) ----------------------------------------------------
    // The player owes followerId a reply on the conversation list.
    bool isMenuBadge(int followerId) const;

    // ---- text helpers (CommonText.cpp) ----------------------------------------------
    // Pins a full-window layout's top-left corner to the window's top-left corner.
    static void positionFillDefference(engine::Node* node);
    // Centres a full-window scene layout (opening, endings, credits) in the window, and
    // has its backdrops ("bg", "bg00", "bg01", "creditsShade") cover the whole height of
    // a taller one.
    static void centreSceneLayout(engine::Node* node);
    // A bitmap-font label of text, left-aligned, black, scaled by size / 50.
    static std::unique_ptr<engine::Label> createWithFont(const std::string& text,
                                                         const std::string& fontFile, int size);
    // Line height for a label of size: size * ((50 / size) * 1.2) in single precision,
    // truncated.
    static int getLineHeight(float size);
    // Scales the label's content height by size / 50, keeping its width.
    static void setLabelHeight(engine::Label* label, float size);
    // A filled rounded rectangle with its origin at the bottom-left corner, bordered 1
    // in the same colour.
    static std::unique_ptr<engine::DrawNode> getDrawBox(engine::Size size, double radius,
                                                        engine::Color4F color);
    // The outline getDrawBox draws: 36 vertices, 9 per corner, clockwise from (0, h - r).
    static std::vector<engine::Vec2> drawBoxVertices(engine::Size size, double radius);
    // The animated tutorial arrow turned by angle degrees, not attached.
    static std::unique_ptr<engine::Node> getArrow(float angle);
    // Every occurrence of pattern replaced; inserted text is not searched again.
    static std::string strReplace(std::string text, std::string pattern, std::string replacement);

    // ---- dialogs (CommonDialogs.cpp) ------------------------------------------------
    void createNormalDialog(const std::string& text, int size);
    void createHelpDialog();
    void createTutorial00();
    void createTutorial01();
    void createTmeetNotice();
    void createNotMailDialog();
    void createCreditDialog();
    void createUserReportDialog();
    void createProfileDialog(int followerId);

    // ---- profile (CommonProfile.cpp) -------------------------------------------------
    // Opens the profile editor: name, id and icon, saved by its OK button; fromMyPage:
    // the save rebuilds my page so that it shows the new profile.
    void createProfilePage(bool fromMyPage);
    // True when text is not empty and every character is one of the id alphabet's.
    static bool checkTextValidate(std::string text);
    // The stored user_icon, 1 when the stored value is outside 1..6 (logged).
    int getUserIcon() const;
    // The store's page of the application for a review; "" after an error saying what is
    // missing.
    static std::string getReviewPageUrl(const book::Book& book);

    // ---- endings (CommonEnding.cpp) -------------------------------------------------
    // Leaves an ending or the credits for the screen they were entered from (GameManager's
    // ending return screen) with a fade of `fade` seconds; the previous screen id is left
    // alone. A return screen that is not one of the client's screens is logged and the
    // timeline is shown instead.
    void leaveEnding(float fade);

    // ---- cells (CommonCell.cpp) -----------------------------------------------------
    // The row of one packed record; also grows the list view's inner container and the
    // list content height, so call it for the rows of that list in list order.
    std::unique_ptr<TlLayout> getTimeLineCell(std::string entry);

    // ---- fields ----------------------------------------------------------------------
    engine::Node* screenRoot = nullptr;  // root of the screen's layout file
    engine::KeyValueStore* store = nullptr;
    // The scenario book as typed records, shared by every layer (never null).
    std::shared_ptr<const book::Book> book;
    engine::ui::ListView* listView = nullptr;
    float listViewHeight = 0;
    float listContentHeight = 0;
    engine::Node* header = nullptr;
    engine::Node* footer = nullptr;
    std::array<engine::ui::Button*, 5> footerTabs{};  // timeline, talk, news, mail, my page
    engine::Node* replyBar = nullptr;
    engine::Node* choicePanel = nullptr;
    engine::ProgressTimer* fireGaugeBar = nullptr;
    engine::ProgressTimer* loadingBar = nullptr;  // the loading screen's own node
    unsigned char headerVideoKind = 0;            // 0 after an ordinary reply, 1 after a block
    bool videoHandled = false;                    // the end of the last video was handled
    bool videoResend = false;                     // the video started re-sends a reply
    int bgmBeforeVideo = 0;                       // play_bgm_id when the video started
    int trueEndPage = 0;
    std::string profileEditName = "zoz";
    std::string profileEditId = "homu_homu";
    int profileEditIcon = 1;
    int helpPage = 0;
    bool retryFromEnd = false;    // a normal-end dialog offering a retry was shown here
    bool endRollPending = false;  // the credits are due (follower 6 was just cleared)
    std::shared_ptr<engine::TouchListener> touchListener;

  protected:
    // Observers of the game's announcements that run only while this layer is the screen
    // on show (the incoming one during a transition); they go with the layer.
    void observeAnswers(std::function<void(const gameEvents::Answer&)> handler);
    void observePosts(std::function<void(const gameEvents::Post&)> handler);
    void observeReleases(std::function<void(const gameEvents::Release&)> handler);
    // What the open conversation of a screen shows of an answer: its row appended, then
    // the game over after a block's answer or the choices that follow.
    void showAnswer(const gameEvents::Answer& answer);

    // A dialog being built from its layout file: the root (pinned to the window), the
    // file's animation, and the panel "spriteDialog" inside "bg", to which the builder
    // adds its content before showDialog. Empty when the file or a node is missing.
    struct DialogParts {
        std::string file;
        std::unique_ptr<engine::Node> root;
        std::unique_ptr<engine::LayoutTimeline> timeline;
        engine::Node* panel = nullptr;

        DialogParts();
        DialogParts(DialogParts&&) noexcept;
        DialogParts& operator=(DialogParts&&) noexcept;
        ~DialogParts();
        explicit operator bool() const { return root != nullptr; }
    };
    // The parts of layoutFile; empty after an error naming the file (and the node) when
    // the file cannot be used or lacks "bg" or "bg"/"spriteDialog".
    static DialogParts loadDialog(const std::string& layoutFile);
    // Plays "show" once on the root and adds it to this layer at z 15, tag 1005 (nothing
    // for empty parts).
    engine::Node* showDialog(DialogParts parts);
    // Calls handler when the button name under node is clicked; a missing button is
    // logged with file.
    static void onButton(const std::string& file, engine::Node* node, const std::string& name,
                         std::function<void()> handler);
    // "btnClose" of the panel: effect 22, then hideDialog on the root.
    void onCloseButton(const DialogParts& parts);

  private:
    // handler, called only while this layer is the screen on show.
    template <class Event>
    std::function<void(const Event&)> whileShown(std::function<void(const Event&)> handler) {
        return [this, handler = std::move(handler)](const Event& event) {
            if (isShownScreen()) {
                handler(event);
            }
        };
    }
};

// Builds the scene of screen layer T: the layer is constructed, then initialised; when
// init fails the layer is dropped and the scene stays empty.
std::unique_ptr<engine::Scene> sceneWithLayer(std::unique_ptr<Common> layer);
template <class T>
std::unique_ptr<engine::Scene> createScreenScene() {
    return sceneWithLayer(std::make_unique<T>());
}
