/*
 * Sets up what the screen layers share and runs the once-per-second tick that moves the game on.
 * Constructing a layer connects it to the book, the save store, the atlases and the announcements
 * it listens to, then schedules secCountDown; the destructor takes the registrations back. The
 * timers live in the save store rather than in the layer, so a countdown carries on when another
 * screen takes over. isShownScreen decides which layer may act while two exist, both for the tick
 * and for the handlers wrapped by whileShown. sceneWithLayer calls init on a finished layer and
 * attaches it only when that succeeds.
 */
#include "game/Common.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/scene/Transition.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/ListView.h"
#include "game/DataFault.h"
#include "game/DataFiles.h"
#include "game/GameManager.h"
#include "game/ReplyRules.h"
#include "game/Saturating.h"
#include "game/SaveKeys.h"
#include "game/ScenarioBook.h"
#include "platform/Config.h"

namespace {

constexpr int kFollowerCount = 7;
constexpr int kTouchListenerPriority = -100;
constexpr int kTimelinePostTicks = 30;

}  // namespace

Common::Common() {
    book = scenarioBook::model();
    store = &engine::KeyValueStore::getInstance();
    preloadSpriteCache();
    // Unlike the release handler below, this one is not wrapped in whileShown, so it runs even
    // when the layer is not the screen on show.
    engine::NotificationCenter::getInstance().addObserver(
        this, "movie_show", [this](const engine::Value&) { callbackMovieFinished(); });
    // A release raises the header's back badge and the footer's timeline badge.
    observeReleases([this](const gameEvents::Release&) {
        updateHeader();
        updateFooterBadge(true);
    });
    Adfurikun::ADFMovieReward::setDelegate(platform::Config::get().videoAppId, this);

    // The backdrop colour is fixed here, so currentScreenId must already name the new screen when
    // its layer is constructed.
    const int screen = GameManager::getInstance()->currentScreenId;
    const bool dark = screen == ScreenId::Loading || screen == ScreenId::Opening;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    auto background = engine::LayerColor::create(
        dark ? engine::Color4B(0, 0, 0, 255) : engine::Color4B(255, 255, 255, 255), window.width,
        window.height);
    background->setHeightFollow(engine::Node::HeightFollow::Stretch);
    addChild(std::move(background));

    schedule([this](float dt) { secCountDown(dt); }, 1.0f, engine::Scheduler::kRepeatForever, 0.1f,
             "secCountDown");
}

Common::~Common() {
    // The registered callbacks hold a plain this pointer, so they have to be gone before the
    // layer's memory is.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    removeTouchEvent();
    Adfurikun::ADFMovieReward::removeDelegate(this);
}

void Common::setContentSize(engine::Size size) {
    // The difference has to be taken before the base class stores the new size, or it would be 0.
    // Growing from 1136 to 1200 adds 64 to listViewHeight.
    const float dh = size.height - getContentSize().height;
    engine::Layer::setContentSize(size);
    // The list itself is stretched by its HeightFollow; this is the height the reply bar
    // measures it by.
    if (listView != nullptr)
        listViewHeight += dh;
}

bool Common::init() {
    return true;
}

// This and the next two wrap the handler in whileShown, so an event that arrives while another
// screen is on show is dropped for this layer, not kept for later.
void Common::observeAnswers(std::function<void(const gameEvents::Answer&)> handler) {
    gameEvents::onAnswer(this, whileShown(std::move(handler)));
}

void Common::observePosts(std::function<void(const gameEvents::Post&)> handler) {
    gameEvents::onPost(this, whileShown(std::move(handler)));
}

void Common::observeReleases(std::function<void(const gameEvents::Release&)> handler) {
    gameEvents::onRelease(this, whileShown(std::move(handler)));
}

bool Common::isShownScreen() const {
    engine::Scene* shown = engine::Director::getInstance()->getRunningScene();
    // During a transition the running scene is the transition itself, so the comparison has to use
    // the scene coming in.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(shown)) {
        shown = transition->getInScene();
    }
    // Climbs to the topmost ancestor. A layer not yet attached is its own root and therefore does
    // not count as shown.
    const engine::Node* root = this;
    while (root->getParent() != nullptr) {
        root = root->getParent();
    }
    return root == shown;
}

void Common::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    setBgm();
}

engine::ui::ListView* Common::createScreenListView(float innerHeight) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // A window 1136 high leaves 1136 - 116 - 75 = 945 for the list.
    listViewHeight = window.height - screenBars::kHeaderHeight - screenBars::kFooterHeight;
    auto list = engine::ui::ListView::create();
    list->setDirection(engine::ui::ScrollDirection::Vertical);
    list->setScrollBarEnabled(false);
    list->setBounceEnabled(true);
    list->setContentSize({window.width, listViewHeight});
    list->setInnerContainerSize({window.width, innerHeight});
    list->setBackGroundColorType(engine::ui::BackGroundColorType::Solid);
    list->setBackGroundColor({166, 166, 166});
    list->setBackGroundColorOpacity(0);
    // With the anchor at the top left, the position below is that of the list's top edge, right
    // under the header.
    list->setAnchorPoint({0, 1});
    list->setPosition(0, window.height - screenBars::kHeaderHeight);
    list->setHeightFollow(engine::Node::HeightFollow::Stretch);
    // Ownership moves to the layer here; listView is only a borrowed pointer to the added child.
    listView = addChild(std::move(list), 5, nodeTag::kListView);
    return listView;
}

engine::ValueMap Common::getSettings() {
    return scenarioBook::getSettings();
}

void Common::preloadSpriteCache() {
    auto& cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& atlas : dataFiles::preloadedAtlases()) {
        // Atlases already loaded are skipped, which keeps the call cheap for every later layer.
        // One that fails is reported and the loop goes on with the rest.
        if (!cache.isSpriteFramesWithFileLoaded(atlas) && !cache.addSpriteFramesWithFile(atlas)) {
            dataFault::report(atlas, atlas + ": the atlas cannot be loaded (the log says why)");
        }
    }
    // The pages the first screens need and those every main screen shares, named once for
    // the textures of each renderer.
    auto& textures = engine::TextureCache::getInstance();
    // The start value is meant to differ from a real generation, so the first call names the
    // pages; later calls do so again only when refresh returns another number.
    static std::uint64_t namedFor = std::numeric_limits<std::uint64_t>::max();
    if (const std::uint64_t generation = textures.refresh(); generation != namedFor) {
        namedFor = generation;
        const auto pagesOf = [&cache](const std::vector<std::string>& frames) {
            std::vector<std::shared_ptr<engine::Texture>> pages;
            for (const std::string& name : frames) {
                // A frame name the cache does not know is passed over, so the list may be shorter
                // than the names given.
                if (std::shared_ptr<engine::SpriteFrame> frame = cache.findSpriteFrame(name)) {
                    pages.push_back(frame->getTexture());
                }
            }
            return pages;
        };
        textures.setKeptResident(pagesOf(dataFiles::keptResidentFrames()));
        textures.setDecodeAhead(pagesOf(dataFiles::decodedAheadFrames()));
    }
}

void Common::secCountDown(float) {
    // While a transition shows two screens, both layers' ticks run: only the screen
    // coming in counts, or the timers would run twice that second.
    if (!isShownScreen()) {
        return;
    }
    // Until the tutorial has ended, neither the timeline timer nor the reply countdowns move.
    const bool tutorialEnd = store->getBoolForKey(saveKey::kTutorialEnd, false);
    if (tutorialEnd) {
        const int left = store->getIntegerForKey(saveKey::kTlTmeetTime, kTimelinePostTicks);
        // Starting from 30, 29 ticks bring the stored value down to 1 and the 30th posts, which
        // makes one round of 30 ticks. The timer is set back before the posts are made.
        if (left < 2) {
            store->setIntegerForKey(saveKey::kTlTmeetTime, kTimelinePostTicks);
            addTimeLineTmeet();
            addThroughTmeet();
        } else {
            store->setIntegerForKey(saveKey::kTlTmeetTime, left - 1);
        }
    }
    if (tutorialEnd) {
        // The countdown step: the decrement is read now; delivery or write-back runs
        // as a main-thread task after this tick, and is skipped if this layer is gone
        // by then (the next screen's tick repeats the step).
        for (int id = 1; id <= kFollowerCount; ++id) {
            if (!isWaitReply(id)) {
                continue;
            }
            const std::string key = saveKey::replyTime(id);
            // The subtraction is done in 64 bits so that the smallest int cannot overflow. A
            // stored 3 is written back as 2, then 1, and the third step delivers the answer; a
            // missing key reads as 0 and delivers at once.
            const int left = saturatedInt(std::int64_t{store->getIntegerForKey(key, 0)} - 1);
            store->flush();
            engine::Director::getInstance()->getScheduler().performFunctionInMainThread(
                [this, id, key, left] {
                    if (left < 1) {
                        addReplyTmeet(id);
                    } else {
                        store->setIntegerForKey(key, left);
                    }
                },
                lifeToken());
        }
    }
    if (store->getBoolForKey(saveKey::kWillEnterForeground, false)) {
        // A layer without a header has no reply status to refresh, but the flag is cleared all the
        // same, so the refresh is not made up for on a later screen.
        if (getChildByTag(nodeTag::kHeader) != nullptr) {
            updateRemainingReply();
            updateRecoveryTime();
        }
        store->setBoolForKey(saveKey::kWillEnterForeground, false);
    }
    store->flush();
}

void Common::hideDialog(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    // The removal has to come second in the sequence, otherwise the node would be gone before its
    // fade could be seen.
    node->runAction(
        engine::Sequence::create(engine::FadeOut::create(0.1f), engine::RemoveSelf::create()));
}

void Common::addTouchEvent(float delay) {
    // The listener is created inside the delayed callback, so removeTouchEvent called during the
    // delay finds nothing to remove and does not cancel the pending one.
    scheduleOnce(
        [this](float) {
            // A second call replaces the listener rather than adding one more, so a
            // touch never reaches the hooks twice.
            removeTouchEvent();
            touchListener = engine::TouchListener::create();
            // Touches still reach the buttons beneath, since this listener only watches them.
            touchListener->setSwallowTouches(false);
            touchListener->onTouchBegan = [this](const engine::Touch& t) {
                return onTouchBegan(t);
            };
            touchListener->onTouchMoved = [this](const engine::Touch& t) { onTouchMoved(t); };
            touchListener->onTouchEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
            touchListener->onTouchCancelled = [this](const engine::Touch& t) {
                onTouchCancelled(t);
            };
            engine::Director::getInstance()->getTouchDispatcher().addListenerWithFixedPriority(
                touchListener, kTouchListenerPriority);
        },
        delay, "addTouchEvent");
}

void Common::removeTouchEvent() {
    // Does nothing without a listener, so both the destructor and addTouchEvent can call it
    // unconditionally.
    if (touchListener) {
        engine::Director::getInstance()->getTouchDispatcher().removeListener(touchListener.get());
        touchListener.reset();
    }
}

bool Common::onTouchBegan(const engine::Touch&) {
    return true;
}
void Common::onTouchMoved(const engine::Touch&) {}
void Common::onTouchCancelled(const engine::Touch&) {}

void Common::onTouchEnded(const engine::Touch&) {
    // The screen is looked up when the touch ends, not when the listener was added; screens other
    // than these two ignore the touch unless they override the hook.
    switch (GameManager::getInstance()->currentScreenId) {
        case ScreenId::Opening:
            engine::NotificationCenter::getInstance().postNotification("skip_opening");
            break;
        case ScreenId::TrueEnding:
            trueEndingTouchEnded();
            break;
        default:
            break;
    }
}

bool Common::isWaitReply(int followerId) const {
    return replyRules::isWaitReply(*store, followerId);
}

std::unique_ptr<engine::Scene> sceneWithLayer(std::unique_ptr<Common> layer) {
    auto scene = engine::Scene::create();
    // init runs before the layer has a parent, so isShownScreen is false throughout it. On failure
    // the layer is destroyed when this function returns, and the caller still receives a valid,
    // empty scene.
    if (layer->init()) {
        scene->addChild(std::move(layer));
    } else {
        const char* screen = ScreenId::className(GameManager::getInstance()->currentScreenId);
        engine::logError("screen", "screen %s did not build; its scene stays empty", screen);
        dataFault::report(screen, std::string(screen) +
                                      ": the screen cannot be built from its files (the log "
                                      "names the file at fault)");
    }
    return scene;
}
