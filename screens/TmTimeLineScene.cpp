/*
 * Shows the timeline, reloads it when an answer or a post arrives, and runs the events that wait
 * for the player to come back to it. init builds the bars and the list and restores the scroll
 * position; once the transition ends, onEnterTransitionDidFinish handles at most one event: the
 * tutorial's first tmeet, the release of the mail follower or the true-end dialog. Saved flags
 * mark which events are due. The scroll position lives in GameManager, so it outlasts the scene.
 */
#include "screens/TmTimeLineScene.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/ListView.h"
#include "game/BookRules.h"
#include "game/Calendar.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/TlLayout.h"

namespace {

constexpr const char* kTag = "timeline";
constexpr const char* kFooterFile = "res/Footer.csb";
constexpr int kTutorialFollower = 1;

std::string recordNow(int charaId, int classId) {
    // Reads the clock on each call, so a caller that needs the same record twice must keep the
    // string, as firstTmeet does.
    return record::build(calendar::getDateString(), charaId, classId, 0, 0, 1,
                         engine::Clock::get().unixSeconds());
}

}  // namespace

std::unique_ptr<engine::Scene> TmTimeLineScene::createScene() {
    return createScreenScene<TmTimeLineScene>();
}

bool TmTimeLineScene::init() {
    if (!Common::init()) {
        return false;
    }
    store->setBoolForKey(saveKey::kTimelineBadge, false);
    store->flush();
    createHeader();
    createFooter();
    createScreenListView(0);
    listView->setInnerContainerSize(listView->getContentSize());
    // Until the tutorial has ended the list stays empty here; firstTmeet adds its row after the
    // transition.
    if (store->getBoolForKey(saveKey::kTutorialEnd, false)) {
        reloadTimeLine();
    }
    // An answer posts its special tmeets; a post is the timeline's own.
    observeAnswers([this](const gameEvents::Answer&) { reloadTimeLine(); });
    observePosts([this](const gameEvents::Post&) { reloadTimeLine(); });

    // Back from a detail thread or a profile the timeline reopens where the player left
    // it; any other way in shows it from the top and remembers that instead.
    GameManager* gm = GameManager::getInstance();
    const bool returning =
        gm->previousScreenId == ScreenId::Detail || gm->previousScreenId == ScreenId::Home;
    // The value -1.0f marks that no position is saved. The exact comparison works because the
    // marker is assigned and not calculated.
    if (gm->savedTimelineScroll == -1.0f || !returning) {
        gm->savedTimelineScroll = listView->getInnerContainerPosition().y;
    } else {
        listView->jumpToPercentVertical(0);
        // Only the vertical position is restored; x keeps the list's own value.
        listView->setInnerContainerPosition(
            {listView->getInnerContainerPosition().x, gm->savedTimelineScroll});
    }
    return true;
}

void TmTimeLineScene::onEnterTransitionDidFinish() {
    Common::onEnterTransitionDidFinish();
    if (!store->getBoolForKey(saveKey::kTutorialEnd, false)) {
        firstTmeet();
        createTmeetNotice();
        return;
    }
    // Each case returns, so a true-end dialog that is due at the same time waits: its flags stay
    // untouched and the next entry finds them.
    if (store->getBoolForKey(saveKey::kFollowerMysteryNotice, false)) {
        releaseMailFollower();
        return;
    }
    if (store->getBoolForKey(saveKey::kShowTrueEnd, false) &&
        !store->getBoolForKey(saveKey::kShowTrueEndDialog, false)) {
        store->setBoolForKey(saveKey::kShowTrueEndDialog, true);
        store->flush();
        createTrueEndDialog();
    }
}

void TmTimeLineScene::releaseMailFollower() {
    constexpr int f = bookRules::kMailFollower;
    // Checked before anything is written. On failure kFollowerMysteryNotice stays set, so the next
    // entry tries again, and no reply line without choices is saved. The logged index is f - 1
    // because the book's list starts at 0: follower 6 is branch_tmeet[5].
    if (book->answer(f, 0) == nullptr) {
        engine::logError(kTag, "branch_tmeet[%d][0] is missing: follower %d cannot join", f - 1, f);
        return;
    }
    // The opening mail, the release and the badge are flushed together, and the notice flag is
    // cleared with them so that the follower joins once.
    record::appendReplyLine(*store, f, recordNow(f, record::kClassBranchTmeet));
    store->setBoolForKey(saveKey::followerRelease(f), true);
    store->setBoolForKey(saveKey::kFollowerMysteryNotice, false);
    store->setBoolForKey(saveKey::kMailNoticeBadge, true);
    store->flush();
    mobFollowerRelease(f);

    if (footer != nullptr) {
        if (std::unique_ptr<engine::LayoutTimeline> notice =
                engine::LayoutLoader::createTimeline(kFooterFile)) {
            // The raw pointer is taken before the move, which leaves notice null; the footer keeps
            // the timeline that play then starts. A missing footer or timeline skips only the
            // animation, and the badge below is still updated.
            engine::LayoutTimeline* animation = notice.get();
            footer->runAction(std::move(notice));
            animation->play("notice", false);
        }
    }
    updateFooterBadge(true);
}

void TmTimeLineScene::firstTmeet() {
    const std::string entry = recordNow(kTutorialFollower, record::kClassFirstTmeet);
    record::appendTimeLine(*store, entry);
    store->flush();
    // The entry is already saved at this point, so a cell that cannot be built costs only the row
    // on screen.
    if (std::unique_ptr<TlLayout> cell = getTimeLineCell(entry)) {
        listView->pushBackCustomItem(std::move(cell));
    }
}
