// The save-trouble notice in the game's own process: which screen it goes on, that it
// is told once per trouble and again for a later one, and that it survives screen
// changes until the player has closed it. The store's reports are delivered as the
// store's observer delivers them (through the main-thread queue), or made to fail for
// real with a file size limit.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Transition.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/SaveTrouble.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Node;
using ::testing::HasSubstr;
using ::testing::Not;

class SaveNoticeTest : public lumora::test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        layer = show(ScreenId::TimeLine);
        saveTrouble::watch(*store);
        takeLog();
    }
    void TearDown() override {
        saveTrouble::unwatch();
        GameFixture::TearDown();
    }

    // A plain screen layer as screen id, run at once (no transition).
    Common* show(int screenId) {
        GameManager::getInstance()->currentScreenId = screenId;
        auto scene = engine::Scene::create();
        Common* added = scene->addChild(std::make_unique<Common>());
        if (director->getRunningScene() == nullptr) {
            director->runWithScene(std::move(scene));
        } else {
            director->replaceScene(std::move(scene));
        }
        advance(0.1);
        return added;
    }

    // Delivers a flush outcome as the observer does: on the main thread, next frame.
    void report(bool ok, std::uint64_t sequence = 0) {
        engine::StoreFlushReport r;
        r.path = store->path();
        r.ok = ok;
        r.error = ok ? "" : "save file " + store->path() + ": cannot commit: disk is full";
        r.pending = ok ? 0 : 3;
        r.sequence = sequence != 0 ? sequence : ++sequence_;
        director->getScheduler().performFunctionInMainThread([r] { saveTrouble::onFlush(r); });
    }

    // The notices on the layer.
    static std::vector<Node*> notices(const Node* on) {
        std::vector<Node*> out;
        for (Node* child : on->getChildren()) {
            if (child->getTag() != nodeTag::kDialog)
                continue;
            for (Node* label : child->findDescendantByName("spriteDialog")->getChildren()) {
                auto* text = dynamic_cast<engine::Label*>(label);
                if (text != nullptr && text->getString() == saveTrouble::kNotice)
                    out.push_back(child);
            }
        }
        return out;
    }

    void close(Node* notice) {
        Node* button = notice->findDescendantByName("btnClose");
        ASSERT_NE(button, nullptr);
        const engine::Size size = button->getContentSize();
        tapAt(button->convertToWorldSpace({size.width / 2, size.height / 2}));
        advance(0.3);
    }

    Common* layer = nullptr;
    std::uint64_t sequence_ = 0;
};

TEST_F(SaveNoticeTest, ATroubleIsToldOnceAndALaterOneAgain) {
    report(false);
    advance(0.1);
    ASSERT_EQ(notices(layer).size(), 1u);
    EXPECT_TRUE(saveTrouble::inTrouble());
    const std::vector<std::string> log = takeLog();
    EXPECT_THAT(log, testing::Contains(HasSubstr("W save: save file " + store->path())));

    // The tick's next flushes fail too: still one notice, closed or not.
    report(false);
    advance(1);
    EXPECT_EQ(notices(layer).size(), 1u);
    close(notices(layer).front());
    EXPECT_EQ(notices(layer).size(), 0u);
    report(false);
    advance(2);
    EXPECT_EQ(notices(layer).size(), 0u);

    report(true);
    advance(0.1);
    EXPECT_FALSE(saveTrouble::inTrouble());
    EXPECT_TRUE(logged("saving works again"));
    report(false);
    advance(0.1);
    EXPECT_EQ(notices(layer).size(), 1u) << "a new trouble is told again";
}

// The notice waits for the end of a screen change and goes on the screen coming in; a
// screen that goes away before the player closed it hands it on to the next one.
TEST_F(SaveNoticeTest, TheNoticeFollowsTheScreensUntilThePlayerClosesIt) {
    GameManager::getInstance()->currentScreenId = ScreenId::Talk;
    auto scene = engine::Scene::create();
    Common* incoming = scene->addChild(std::make_unique<Common>());
    director->replaceScene(engine::TransitionFade::create(0.5f, std::move(scene)));
    advance(0.1);
    report(false);
    advance(0.2);
    EXPECT_EQ(notices(layer).size(), 0u) << "not on the screen going out";
    EXPECT_EQ(notices(incoming).size(), 0u) << "not during the change";
    advance(0.5);
    ASSERT_EQ(notices(incoming).size(), 1u);

    Common* next = show(ScreenId::Home);  // the notice was still up
    advance(0.1);
    EXPECT_EQ(notices(next).size(), 1u);
    close(notices(next).front());
    Common* last = show(ScreenId::News);
    advance(0.5);
    EXPECT_EQ(notices(last).size(), 0u) << "closed: told";
}

// A notice owed on the credits roll (whose message dialog leads on to the timeline)
// waits for the next screen.
TEST_F(SaveNoticeTest, TheCreditsRollIsNotInterrupted) {
    Common* credits = show(ScreenId::EndRoll);
    report(false);
    advance(1);
    EXPECT_EQ(notices(credits).size(), 0u);
    Common* timeline = show(ScreenId::TimeLine);
    advance(0.1);
    EXPECT_EQ(notices(timeline).size(), 1u);
}

// The texts of the message dialogs on a layer.
std::vector<std::string> dialogTexts(const Node* on) {
    std::vector<std::string> out;
    for (Node* child : on->getChildren()) {
        if (child->getTag() != nodeTag::kDialog)
            continue;
        for (Node* label : child->findDescendantByName("spriteDialog")->getChildren()) {
            if (auto* text = dynamic_cast<engine::Label*>(label))
                out.push_back(text->getString());
        }
    }
    return out;
}

// What the store found at launch (a damaged save moved aside, a save it could not read)
// is told once, on the first screen past the splash and the loading bar, and never
// mistaken for a disk that is full.
TEST_F(SaveNoticeTest, WhatTheLaunchFoundIsToldOnceOnTheFirstScreenThatCanCarryIt) {
    saveTrouble::unwatch();
    const std::string dir = ::testing::TempDir() + "/lumora-notice-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string damagedPath = dir + "/damaged.db";
    { std::ofstream(damagedPath) << std::string(4096, 'x'); }
    const std::string heldPath = dir + "/held.db";
    engine::KeyValueStore holder(heldPath);
    holder.setIntegerForKey("time_line_index", 0);
    ASSERT_TRUE(holder.flush());

    struct Case {
        const char* name;
        std::string path;
        std::string expected;  // a fragment of the notice
    };
    const Case cases[] = {{"damaged", damagedPath, "damaged.db.corrupt-"},
                          {"unreadable", heldPath, saveTrouble::kNotSavedNotice}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::KeyValueStore launched(c.path);
        saveTrouble::watch(launched);
        Common* splash = show(ScreenId::Splash);
        advance(1);
        EXPECT_TRUE(dialogTexts(splash).empty()) << "the splash moves on by itself";
        Common* loading = show(ScreenId::Loading);
        advance(1);
        EXPECT_TRUE(dialogTexts(loading).empty());
        Common* opening = show(ScreenId::Opening);
        advance(0.1);
        const std::vector<std::string> texts = dialogTexts(opening);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_THAT(texts.front(), HasSubstr(c.expected));
        EXPECT_THAT(texts.front(), Not(HasSubstr("空き容量")));
        EXPECT_FALSE(saveTrouble::inTrouble());
        launched.setIntegerForKey("time_line_index", 5);
        EXPECT_EQ(launched.flush(), std::string(c.name) == "damaged");
        advance(1.1);
        Node* dialog = nullptr;
        for (Node* child : opening->getChildren()) {
            if (child->getTag() == nodeTag::kDialog)
                dialog = child;
        }
        ASSERT_NE(dialog, nullptr);
        close(dialog);
        Common* timeline = show(ScreenId::TimeLine);
        advance(1);
        EXPECT_TRUE(dialogTexts(timeline).empty()) << "told once";
        saveTrouble::unwatch();
    }
    std::filesystem::remove_all(dir);
}

// Flushes on other threads may report out of order: the later flush's state counts.
TEST_F(SaveNoticeTest, AnEarlierReportArrivingLateIsIgnored) {
    report(false, 10);
    report(true, 12);
    report(false, 11);
    advance(0.1);
    EXPECT_FALSE(saveTrouble::inTrouble());
}

// Makes every write to a file fail, as a full disk does, for as long as it lives (a
// file size limit binds root too).
class FailingWrites {
  public:
    FailingWrites() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FailingWrites() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    sighandler_t previous_ = SIG_DFL;
};

// The store's own observer, as watch() installs it: a failing flush on this layer's
// tick shows the notice, the keys stay pending, and the first tick after the disk
// recovers writes them and ends the trouble.
TEST_F(SaveNoticeTest, TheTickRetriesAndARecoveredDiskEndsTheTrouble) {
    store->setIntegerForKey("reply_time1", 5);
    {
        FailingWrites disk;
        EXPECT_FALSE(store->flush());
        advance(1.1);  // the tick flushes again, and fails again
        EXPECT_GT(store->pendingWriteCount(), 0u);
    }
    ASSERT_EQ(notices(layer).size(), 1u);
    EXPECT_TRUE(saveTrouble::inTrouble());
    advance(1.1);
    EXPECT_EQ(store->pendingWriteCount(), 0u);
    EXPECT_FALSE(saveTrouble::inTrouble());
    EXPECT_EQ(store->lastError(), "");
}

}  // namespace
