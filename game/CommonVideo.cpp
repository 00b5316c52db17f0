// The rewarded video: the header's offer after a reply or a block, the offer dialog, the
// video itself (through the video layer, which pauses the game while it has the screen)
// and what its end does: the music comes back and the last reply is taken back so the
// player can choose again.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "game/Sounds.h"
#include "platform/AdManager.h"
#include "platform/HostCalls.h"

namespace {

constexpr const char* kTag = "video";
constexpr const char* kHeaderFile = "res/Header.csb";
constexpr const char* kOfferFile = "res/DialogMovie2.csb";
constexpr const char* kRetryFile = "res/DialogMovieRetry.csb";

constexpr int kSeTap = 20;
constexpr int kSeClose = 22;
constexpr int kSeChime = 28;
constexpr int kNotMovieSize = 23;
constexpr float kOfferRaise = 100;   // the offer button goes back behind the bar
constexpr float kCloseDelay = 0.3f;  // from the video's close to "movie_show"
// Tags the header's running timeline so that showHeaderMovie can stop the earlier one before it
// starts another.
constexpr int kHeaderMovieAction = 2001;

constexpr const char* kCategory = "広告";

// The analytics event of one step of the offer; the action tells a re-send after a
// reply from one after a block.
void track(unsigned char kind, const char* label) {
    // Only kind 1 counts as the offer after a block; every other value is reported as a reply.
    const char* action =
        kind == 1 ? "動画広告_ブロック後_リプライ再送信" : "動画広告_リプライ再送信";
    ext::GoogleAnalytics::trackEvent(kCategory, action, label, 0);
}

// A missing text is logged and becomes an empty string, so startMovie still opens its dialog.
std::string notMovieText(const book::Book& book) {
    if (!book.dialogs.notMovie) {
        engine::logError("book", "dialog.not_movie is missing: the dialog shows no text");
        return "";
    }
    return *book.dialogs.notMovie;
}

}  // namespace

// Does nothing unless a video can be shown at this moment; startMovie checks again, since that can
// change before the player answers.
void Common::showHeaderMovie() {
    if (!Ads::AdManager::canShowVideo()) {
        return;
    }
    auto* offer =
        header != nullptr ? header->getChildByName<engine::ui::Widget>("btnMovie") : nullptr;
    if (offer == nullptr) {
        engine::logError(kTag, "%s: no button \"btnMovie\"", kHeaderFile);
        return;
    }
    track(headerVideoKind, "送り直す？");
    if (std::unique_ptr<engine::LayoutTimeline> timeline =
            engine::LayoutLoader::createTimeline(kHeaderFile)) {
        // Keeps a plain pointer because runAction takes the ownership, and play is called after
        // that move.
        engine::LayoutTimeline* movie = timeline.get();
        timeline->setTag(kHeaderMovieAction);
        header->stopActionByTag(kHeaderMovieAction);
        header->runAction(std::move(timeline));
        movie->play("movie", false);
    }
    offer->setEnabled(true);
    offer->addClickEventListener([this](engine::ui::Widget* button) {
        Sounds::playSE(kSeTap);
        // Disabled at the first tap so a second one cannot open another dialog; the next
        // showHeaderMovie enables it again.
        button->setEnabled(false);
        button->setPositionY(button->getPositionY() + kOfferRaise);
        makeRoomForVideoOffer(false);
        createMovie2Dialog();
    });
    makeRoomForVideoOffer(true);
    Sounds::playSE(kSeChime);
}

// Shrinks the list while the offer hangs over it and gives the space back afterwards.
// videoOfferRoom holds the room already taken and only the difference is applied, so repeating a
// call with the same result changes nothing.
void Common::makeRoomForVideoOffer(bool shown) {
    if (listView == nullptr || header == nullptr) {
        return;
    }
    // The offer's lowest edge once it has dropped: 78 points below the header.
    const float offerBottom = header->getPositionY() - screenBars::kHeaderHeight - 78;
    // Six points of gap are kept below the offer: with listTop() at 1000 and offerBottom at 950
    // the room is 56. An offer that ends well above the list gives a negative value, which becomes
    // 0.
    const float wanted = shown ? std::max(0.0f, listTop() - offerBottom + 6) : 0.0f;
    const float change = wanted - videoOfferRoom;
    if (change == 0) {
        return;
    }
    engine::Size size = listView->getContentSize();
    size.height -= change;
    listView->setContentSize(size);
    // Height and y drop by the same amount, so a list anchored at its top edge keeps its bottom
    // edge: from y 1000 and height 800, a change of 56 gives 944 and 744, and the bottom stays at
    // 200.
    listView->setPosition(listView->getPositionX(), listView->getPositionY() - change);
    listViewHeight -= change;
    videoOfferRoom = wanted;
}

// The offer can end in three ways: the movie button, the close button, or the timeline reaching
// its last frame. All three share one flag, and the first to set it wins.
void Common::createMovie2Dialog() {
    track(headerVideoKind, "ダイアログ表示");
    DialogParts parts = loadDialog(kOfferFile);
    if (!parts) {
        return;
    }
    // Taken before parts is moved into showDialog, because the callbacks need the root later to
    // hide the dialog.
    engine::Node* root = parts.root.get();
    // A button answered the offer; the end of the countdown then does nothing.
    auto answered = std::make_shared<bool>(false);
    onButton(parts.file, parts.panel, "btnMovie", [this, root, answered] {
        if (*answered) {
            return;
        }
        *answered = true;
        Sounds::playSE(kSeTap);
        startMovie();
        root->stopAllActions();
        hideDialog(root);
    });
    onButton(parts.file, parts.panel, "btnClose", [this, root, answered] {
        if (*answered) {
            return;
        }
        *answered = true;
        Sounds::playSE(kSeClose);
        track(headerVideoKind, "閉じた");
        hideDialog(root);
    });
    if (parts.timeline) {
        parts.timeline->setFrameEventCallback(
            [](const std::string&, engine::Node*) { Sounds::playSE(kSeChime); });
        // Letting the countdown run out counts as accepting: the video starts just as it does from
        // the movie button.
        parts.timeline->setLastFrameCallback([this, root, answered] {
            if (*answered) {
                return;
            }
            *answered = true;
            startMovie();
            hideDialog(root);
        });
    }
    // Comes last because the handlers above are attached through parts, which is given away here.
    showDialog(std::move(parts));
}

// Ends in a plain text dialog when no video is available, leaving the music and the video flags
// untouched.
void Common::startMovie() {
    if (!Ads::AdManager::canShowVideo()) {
        createNormalDialog(notMovieText(*book), kNotMovieSize);
        return;
    }
    videoResend = true;
    // Cleared before showVideo so that the end of this video is acted on once by
    // callbackMovieFinished.
    videoHandled = false;
    bgmBeforeVideo = store->getIntegerForKey(saveKey::kPlayBgmId, 0);
    // The music's id, or 0 if none is stored, is kept both in the field and in the store, and
    // flushed before the music stops and the video takes over.
    store->setIntegerForKey(saveKey::kBeforeBgmId, bgmBeforeVideo);
    store->flush();
    Sounds::stopBgm();
    Ads::AdManager::showVideo();
    track(headerVideoKind, "視聴した");
}

void Common::callbackMovieFinished() {
    engine::logInfo(kTag, "movie callBack");
    if (videoHandled) {
        return;
    }
    // Set before the work below, so a repeated call for the same video returns early and the reply
    // is not taken back twice.
    videoHandled = true;
    setBgm();
    if (videoResend) {
        // The follower is read when the video ends, not when the offer was made.
        retryFollowerReply(GameManager::getInstance()->currentFollowerId);
    }
}

// Uses no member, which lets the lambda in adClose call it without capturing the layer; the work
// is left to whoever observes "movie_show".
void Common::movieAdsCallBack() {
    engine::logInfo(kTag, "android movie callback");
    engine::NotificationCenter::getInstance().postNotification("movie_show");
}

void Common::createMovieRetryDialog() {
    DialogParts parts = loadDialog(kRetryFile);
    if (!parts) {
        return;
    }
    onCloseButton(parts);
    showDialog(std::move(parts));
}

void Common::prepareSuccess(const std::string& appId) {
    engine::logInfo(kTag, "AdfurikunMovie prepareSuccess %s", appId.c_str());
}

void Common::startPlaying(const std::string& appId, const std::string& networkKey) {
    engine::logInfo(kTag, "AdfurikunMovie startPlaying %s %s", appId.c_str(), networkKey.c_str());
    engine::Director* director = engine::Director::getInstance();
    // Both calls must be undone by finishedPlaying or failedPlaying, or the game stays halted
    // after the video.
    director->pause();
    director->stopAnimation();
}

void Common::finishedPlaying(const std::string& appId) {
    engine::logInfo(kTag, "AdfurikunMovie finishedPlaying %s", appId.c_str());
    engine::Director* director = engine::Director::getInstance();
    director->resume();
    director->startAnimation();
}

// A failed video has to restart the director just as a finished one does, but the reply is not
// taken back here.
void Common::failedPlaying(const std::string& appId) {
    engine::logInfo(kTag, "AdfurikunMovie failedPlaying %s", appId.c_str());
    engine::Director* director = engine::Director::getInstance();
    director->resume();
    director->startAnimation();
}

void Common::adClose(const std::string& appId) {
    engine::logInfo(kTag, "AdfurikunMovie adClose %s", appId.c_str());
    // The notification is posted 0.3 seconds later through an action on this node, not from inside
    // the close call.
    runAction(engine::Sequence::create(engine::DelayTime::create(kCloseDelay),
                                       engine::CallFunc::create([] { movieAdsCallBack(); })));
}
