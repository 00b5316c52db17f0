// The rewarded-video layer on desktop: preparing, the video overlay's course, the
// callbacks in order to the delegate registered at the time, and a play that cannot
// happen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/AdManager.h"
#include "platform/Adfurikun.h"
#include "platform/Config.h"

namespace {

using Adfurikun::ADFMovieReward;

// The five callbacks append to one list, so a comparison also checks their order against each
// other.
class RecordingDelegate : public Adfurikun::ADFMovieRewardDelegate {
  public:
    void prepareSuccess(const std::string& id) override { calls.push_back("prepared " + id); }
    void startPlaying(const std::string& id, const std::string& key) override {
        calls.push_back("start " + id + " " + key);
    }
    void finishedPlaying(const std::string& id) override { calls.push_back("finished " + id); }
    void failedPlaying(const std::string& id) override { calls.push_back("failed " + id); }
    void adClose(const std::string& id) override { calls.push_back("close " + id); }
    // Hands over the calls and leaves the list empty, so each check sees just what came in since
    // the one before.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
};

class VideoLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Taken before a test changes the settings; TearDown writes it back, since the settings
        // are shared by the whole process.
        saved = platform::Config::get();
        director = engine::Director::getInstance();
        director->reset();
        director->setRenderer(std::make_unique<engine::NullRenderer>(engine::Size(640, 1136)));
        director->runWithScene(engine::Scene::create());
        ADFMovieReward::reset();
        ADFMovieReward::setDelegate(appId(), &delegate);
    }
    void TearDown() override {
        ADFMovieReward::reset();
        director->reset();
        platform::Config::set(saved);
    }
    static std::string appId() { return platform::Config::get().videoAppId; }
    void advance(float seconds) {
        // Whole frames of 1/60 s: 0.1 s is 6 frames and 0.2 s is 12. Rounding to the nearest keeps
        // a product that falls just under a whole number from losing a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i)
            director->mainLoop(1.0f / 60.0f);
    }
    void tapClose() {
        // To be called while an overlay is open, since its close button is used straight away. The
        // point is the button's centre, turned from its own coordinates into the world's, and one
        // touch that begins and ends there makes a tap.
        engine::Node* close = director->getOverlay()->getChildByName("btnClose");
        const engine::Vec2 at = close->convertToWorldSpace(
            {close->getContentSize().width / 2, close->getContentSize().height / 2});
        director->getTouchDispatcher().touchBegan(1, at);
        director->getTouchDispatcher().touchEnded(1, at);
    }

    platform::Config saved;
    engine::Director* director = nullptr;
    RecordingDelegate delegate;
};

TEST_F(VideoLayerTest, AVideoIsPreparedPlaysForItsLengthAndClosesOnlyWhenItHasEnded) {
    EXPECT_FALSE(Ads::AdManager::canShowVideo()) << "not before initialisation";
    ADFMovieReward::initializeWithAppID(appId());
    // Stops about 6 frames short of the preparing time; the 12 frames after the check carry it
    // past.
    advance(ADFMovieReward::kPrepareSeconds - 0.1f);
    EXPECT_FALSE(Ads::AdManager::canShowVideo());
    advance(0.2f);
    EXPECT_TRUE(Ads::AdManager::canShowVideo());
    EXPECT_EQ(delegate.take(), std::vector<std::string>{"prepared " + appId()});

    Ads::AdManager::showVideo();
    ASSERT_NE(director->getOverlay(), nullptr);
    EXPECT_EQ(delegate.take(), std::vector<std::string>{"start " + appId() + " lumora_house"});
    EXPECT_FALSE(Ads::AdManager::canShowVideo()) << "one video at a time";
    tapClose();
    // The early tap came at the start of the video. Half a second remains after this step, and the
    // 0.6 s that follow cross the end while the game's animation is stopped.
    advance(ADFMovieReward::kVideoSeconds - 0.5f);
    EXPECT_TRUE(delegate.take().empty()) << "no close before the end";
    director->stopAnimation();  // the game stands still; the video goes on
    advance(0.6f);
    EXPECT_EQ(delegate.take(), std::vector<std::string>{"finished " + appId()});
    director->startAnimation();
    tapClose();
    EXPECT_EQ(director->getOverlay(), nullptr);
    EXPECT_EQ(delegate.take(), std::vector<std::string>{"close " + appId()});

    advance(ADFMovieReward::kPrepareSeconds + 0.1f);
    EXPECT_TRUE(Ads::AdManager::canShowVideo()) << "the next one is prepared";
    EXPECT_EQ(delegate.take(), std::vector<std::string>{"prepared " + appId()});
}

TEST_F(VideoLayerTest, SwitchedOffInTheSettingsNoVideoIsReadyAndAPlayFailsThenCloses) {
    platform::Config config = platform::Config::get();
    config.videoReady = false;
    platform::Config::set(config);
    ADFMovieReward::initializeWithAppID(appId());
    advance(ADFMovieReward::kPrepareSeconds + 0.5f);
    EXPECT_FALSE(Ads::AdManager::canShowVideo());
    EXPECT_TRUE(delegate.take().empty());

    // A play that cannot start reports its failure on a later frame and not from inside showVideo,
    // so the delegate is not entered while the caller is still at work. The close follows the
    // failure, so a game that waits for adClose gets one here too.
    Ads::AdManager::showVideo();
    EXPECT_EQ(director->getOverlay(), nullptr);
    EXPECT_TRUE(delegate.take().empty()) << "after the caller has returned";
    advance(0.1f);
    EXPECT_EQ(delegate.take(), (std::vector<std::string>{"failed " + appId(), "close " + appId()}));

    // Switched on again, the next try prepares one.
    config.videoReady = true;
    platform::Config::set(config);
    // There is no second initializeWithAppID here: the layer takes up the changed setting by
    // itself within these ten seconds.
    advance(10.0f);
    EXPECT_TRUE(Ads::AdManager::canShowVideo());
}

TEST_F(VideoLayerTest, TheLatestDelegateHearsTheCallbacks) {
    RecordingDelegate later;
    ADFMovieReward::initializeWithAppID(appId());
    // The app id is the same, so this replaces the fixture's delegate; with both kept, the
    // prepared call would reach two.
    ADFMovieReward::setDelegate(appId(), &later);
    advance(ADFMovieReward::kPrepareSeconds + 0.1f);
    EXPECT_TRUE(delegate.take().empty());
    EXPECT_EQ(later.take().size(), 1u);
    // The delegate is a local of this test, so it has to be taken out before it goes out of scope.
    ADFMovieReward::removeDelegate(&later);
    Ads::AdManager::showVideo();
    EXPECT_TRUE(later.take().empty()) << "nobody is told, and nothing breaks";
}

}  // namespace
