/*
 * Plays the opening story around pageCount, the number of the next page to show. The page timer
 * drives openingUpdate, which fades a page in and counts it when the fade has ended; a tap arrives
 * as "skip_opening" and reaches skipUpdate, which shows and counts the page at once. Both paths
 * run preparePage first, so background, taps and particles change the same way. Page 2 stops the
 * timer until "profile_setting_end" starts it again, and after page 5 the start button leads to
 * the timeline.
 */
#include "screens/OpeningScene.h"

#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/Sounds.h"

namespace {

constexpr const char* kTag = "opening";
constexpr const char* kLayoutFile = "res/OpScene.csb";
constexpr const char* kPageTimer = "openingUpdate";
// A timer name of its own, so that stopping the page timer on a tap leaves the end of the skip
// window scheduled.
constexpr const char* kSkipEnd = "skipOpeningEnd";
constexpr int kButtonSe = 20;
constexpr int kOkPage = 2;  // the page of the OK button, after which the profile is set up
constexpr int kParticleZ = 999;

// Page timer: the first page, the pages before the profile set-up, and after it.
constexpr float kFirstPageDelay = 0.5f;
// Both page intervals must be longer than the 1 s fade: a page is counted only after its fade, so
// a shorter interval would start the same page again.
constexpr float kPageInterval = 5.0f;
constexpr float kRestartDelay = 0.1f;
constexpr float kAfterProfileInterval = 3.0f;
constexpr float kTouchDelay = 0.8f;
// While taps skip the pages, a line where the buttons come says so.
constexpr const char* kTapHint = "タップで先へ進みます";
constexpr const char* kTapHintName = "labelTapHint";
constexpr float kTapHintY = 330;
constexpr float kAfterProfileTouchDelay = 0.1f;

constexpr float kPageFadeIn = 1.0f;
constexpr float kButtonFadeIn = 0.5f;
constexpr float kSkippedButtonFadeIn = 0.2f;

struct Particle {
    const char* file;
    float x, y;
};
constexpr Particle kParticles[] = {{"particles/fire_footer01_00.plist", 320, 0},
                                   {"particles/fire_footer01_01.plist", 320, 150}};

std::string pageName(int page) {
    // Room for any int: 10 letters, up to 11 characters of number and the final zero make 22.
    char name[24];
    std::snprintf(name, sizeof name, "spriteText%02d", page);
    return name;
}

}  // namespace

std::unique_ptr<engine::Scene> OpeningScene::createScene() {
    return createScreenScene<OpeningScene>();
}

// The observers are in place before init has loaded the layout, so both handlers check screenRoot
// before they touch a node.
OpeningScene::OpeningScene() {
    auto& center = engine::NotificationCenter::getInstance();
    center.addObserver(this, "profile_setting_end",
                       [this](const engine::Value&) { callOpeningUpdate(); });
    center.addObserver(this, "skip_opening", [this](const engine::Value&) { skipOpening(); });
}

bool OpeningScene::init() {
    if (!Common::init()) {
        return false;
    }
    std::unique_ptr<engine::Node> layout = engine::LayoutLoader::createNode(kLayoutFile);
    if (!layout) {
        engine::logError(kTag, "%s cannot be loaded", kLayoutFile);
        return false;
    }
    centreSceneLayout(layout.get());
    screenRoot = addChild(std::move(layout));

    bool complete = true;
    // Logs a missing node and goes on, so that one run lists the absent nodes; init then fails
    // before a null pointer is used.
    auto find = [&](const std::string& name) {
        engine::Node* node = screenRoot->findDescendantByName(name);
        if (node == nullptr) {
            engine::logError(kTag, "%s: node \"%s\" is missing", kLayoutFile, name.c_str());
            complete = false;
        }
        return node;
    };
    auto findButton = [&](const std::string& name) {
        auto* button = dynamic_cast<engine::ui::Button*>(find(name));
        if (button == nullptr && complete) {
            engine::logError(kTag, "%s: node \"%s\" is not a button", kLayoutFile, name.c_str());
            complete = false;
        }
        return button;
    };
    bg00 = find("bg00");
    bg01 = find("bg01");
    for (int page = 0; page <= kLastPage; ++page) {
        pages[page] = find(pageName(page));
    }
    btnOk = findButton("btnOk");
    btnStart = findButton("btnStart");
    if (!complete) {
        return false;
    }
    btnOk->addClickEventListener([this](engine::ui::Widget*) { okTapped(); });
    btnStart->addClickEventListener([this](engine::ui::Widget*) { startTapped(); });

    auto hint = createWithFont(kTapHint, "res/font.fnt", 22);
    hint->setColor({120, 128, 138});
    hint->setAnchorPoint({0.5f, 0.5f});
    hint->setPosition(screenRoot->getContentSize().width * 0.5f, kTapHintY);
    hint->setVisible(false);
    screenRoot->addChild(std::move(hint), 1, kTapHintName);
    return true;
}

void OpeningScene::showTapHint(bool shown, float delay) {
    engine::Node* hint = screenRoot != nullptr ? screenRoot->getChildByName(kTapHintName) : nullptr;
    if (hint == nullptr) {
        return;
    }
    // Ends a pending delay as well as a running fade, so a hint hidden during its delay cannot
    // appear later.
    hint->stopAllActions();
    if (!shown) {
        hint->setVisible(false);
        return;
    }
    // It comes when taps are taken, then breathes gently.
    hint->setVisible(false);
    hint->setOpacity(0);
    hint->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([hint] {
            hint->setVisible(true);
            hint->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::FadeTo::create(0.8f, 255), engine::FadeTo::create(0.8f, 110))));
        })));
}

void OpeningScene::onEnterTransitionDidFinish() {
    Common::onEnterTransitionDidFinish();
    if (screenRoot == nullptr) {
        return;  // init failed: nothing to play
    }
    startPageTimer(kFirstPageDelay, kPageInterval);
    addTouchEvent(kTouchDelay);
    showTapHint(true, kTouchDelay);
}

void OpeningScene::startPageTimer(float delay, float interval) {
    schedule([this](float dt) { openingUpdate(dt); }, interval, engine::Scheduler::kRepeatForever,
             delay, kPageTimer);
}

void OpeningScene::stopPageTimer() {
    unschedule(kPageTimer);
}

void OpeningScene::preparePage(int page) {
    if (page == 0) {
        bg00->setVisible(false);
        bg01->setVisible(true);
    }
    // A button leads on from these pages. With taps still on, one could bring page 3 while the OK
    // button waits.
    if (page == kOkPage || page == kLastPage) {
        removeTouchEvent();
        showTapHint(false, 0);
    }
    if (page == kLastPage) {
        addParticles();
    }
}

// Without taps, page 0 comes at 0.5 s, page 1 at 5.5 s and page 2 at 10.5 s. Page 2 stops the
// timer, and its callback at 11.5 s brings in the OK button and sets pageCount to 3.
void OpeningScene::openingUpdate(float) {
    const int page = pageCount;
    // After a skipped page 5 the end of the window starts the timer again with pageCount at 6;
    // those ticks stop here, before pages is indexed out of range.
    if (skipping || page > kLastPage) {
        return;
    }
    if (page == kOkPage || page == kLastPage) {
        stopPageTimer();
    }
    preparePage(page);

    engine::Node* text = pages[page];
    text->setVisible(true);
    text->setOpacity(0);
    text->runAction(engine::Sequence::create(
        engine::FadeIn::create(kPageFadeIn), engine::CallFunc::create([this, page] {
            if (page == kOkPage) {
                fadeInButton(btnOk, kButtonFadeIn);
            } else if (page == kLastPage) {
                fadeInButton(btnStart, kButtonFadeIn);
            }
            if (!skipping) {
                ++pageCount;
                engine::logInfo(kTag, "progress:%d", pageCount);
            }
        })));
}

void OpeningScene::skipOpening() {
    if (screenRoot == nullptr) {
        return;
    }
    skipping = true;
    stopPageTimer();
    skipUpdate();
    scheduleOnce(
        [this](float) {
            skipping = false;
            // With 3 next, the OK button is waiting and the end of the profile set-up starts the
            // timer. With 2 next, page 1 stays until another tap. A tap that completes page 0
            // leaves 1 next, so without further taps page 1 comes 2.6 s later: the window of 2.5 s
            // plus the delay of 0.1 s.
            if (pageCount != kOkPage && pageCount != kOkPage + 1) {
                startPageTimer(kRestartDelay, kPageInterval);
            }
        },
        kSkipWindow, kSkipEnd);
}

// A tap at 1 s finds page 0 still fading and pageCount at 0, so it completes page 0; a tap at 2 s
// finds 1 and shows page 1.
void OpeningScene::skipUpdate() {
    const int page = pageCount;
    if (page > kLastPage) {
        return;  // every page is shown already
    }
    preparePage(page);
    if (page == kOkPage) {
        fadeInButton(btnOk, kSkippedButtonFadeIn);
    } else if (page == kLastPage) {
        fadeInButton(btnStart, kSkippedButtonFadeIn);
    }
    // A page caught in its fade-in is finished at once; its fade no longer counts it.
    engine::Node* text = pages[page];
    text->stopAllActions();
    text->setVisible(true);
    text->setOpacity(255);
    ++pageCount;
    engine::logInfo(kTag, "progress:%d", pageCount);
}

// When the OK button has led here, pageCount is 3, because the button appears in the same step
// that counts page 2. Page 3 follows after 0.1 s, page 4 at 3.1 s and page 5 at 6.1 s, unless taps
// come first.
void OpeningScene::callOpeningUpdate() {
    if (screenRoot == nullptr) {
        return;
    }
    startPageTimer(kRestartDelay, kAfterProfileInterval);
    addTouchEvent(kAfterProfileTouchDelay);
    showTapHint(true, kAfterProfileTouchDelay);
}

void OpeningScene::addParticles() {
    for (const Particle& p : kParticles) {
        // A file that cannot be read is reported by the engine; its system stays empty.
        std::unique_ptr<engine::ParticleSystem> particles = engine::ParticleSystem::create(p.file);
        particles->resetSystem();
        particles->setAutoRemoveOnFinish(true);
        particles->setPosition(p.x, p.y);
        addChild(std::move(particles), kParticleZ);
    }
}

void OpeningScene::fadeInButton(engine::ui::Button* button, float duration) {
    button->stopAllActions();
    button->setVisible(true);
    button->setOpacity(0);
    button->runAction(engine::FadeIn::create(duration));
}

void OpeningScene::okTapped() {
    Sounds::playSE(kButtonSe);
    openProfileSetup();
    btnOk->setVisible(false);
    // Pages 0 to 2 make room for the later pages, which are separate nodes on the same background.
    for (int page = 0; page <= kOkPage; ++page) {
        pages[page]->setVisible(false);
    }
}

void OpeningScene::openProfileSetup() {
    createProfilePage(false);  // posts "profile_setting_end" when the player is done
}

void OpeningScene::startTapped() {
    btnStart->setEnabled(false);  // one switch, however often it is tapped
    Sounds::playSE(kButtonSe);
    // LoadingScene reads this key and goes straight to the timeline once it is true. It is set at
    // the button, so leaving the story earlier does not mark it as seen.
    store->setBoolForKey(saveKey::kShowOpening, true);
    store->flush();
    GameManager::getInstance()->previousScreenId = ScreenId::Opening;
    screenSwitch::switchTo(screenSwitch::to(
        ScreenId::TimeLine, screenSwitch::Transition::fade(1.5f, engine::Color3B::WHITE)));
}
