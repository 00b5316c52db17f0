// Music and effects through the silent back end: which calls reach the audio engine
// and what the save store remembers.
#include <gtest/gtest.h>

#include "engine/audio/SilentAudioEngine.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "game/Sounds.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::AudioCall;
using Kind = engine::AudioCall::Kind;

class SoundsTest : public lumora::test::GameFixture {
  protected:
    // Counts what the audio engine has recorded since the last clearCalls, or since the start of a
    // test that does not clear.
    int count(Kind kind) const {
        int n = 0;
        for (const AudioCall& call : audio->calls()) {
            n += call.kind == kind ? 1 : 0;
        }
        return n;
    }
    // 0 stands for no music: it is the default for a missing key and also the value stopBgm
    // leaves.
    int playBgmId() const { return store->getIntegerForKey(saveKey::kPlayBgmId, 0); }
};

TEST_F(SoundsTest, SameMusicGoesOnAndOtherMusicReplacesIt) {
    Sounds::playBgm(2, true);
    // The id is already playing, so this call must not reach the engine; the count below stays at
    // 1 and the music does not start over.
    Sounds::playBgm(2, true);
    EXPECT_EQ(count(Kind::PlayMusic), 1);
    EXPECT_EQ(playBgmId(), 2);
    EXPECT_NE(audio->backgroundMusicPath().find("bgm_timeline"), std::string::npos);
    EXPECT_TRUE(audio->isBackgroundMusicLooping());

    Sounds::playBgm(4, true);
    // Going from 2 to 4 costs one stop and one more start, so the starts add up to two.
    EXPECT_EQ(count(Kind::StopMusic), 1);
    EXPECT_EQ(count(Kind::PlayMusic), 2);
    EXPECT_EQ(playBgmId(), 4);

    Sounds::stopBgm();
    EXPECT_FALSE(Sounds::isPlayBgm());
    EXPECT_EQ(playBgmId(), 0);
}

// A file the data folder does not hold yet (a browser fetches the music when it is
// first played) goes to the audio engine by its name, never as an empty path.
TEST_F(SoundsTest, AFileNotThereYetIsHandedOnByName) {
    EXPECT_EQ(Sounds::getFullPath("sounds/bgm_fetched_later.ogg"), "sounds/bgm_fetched_later.ogg");
    // A file that is there comes back as a longer path ending in its name, unlike the missing one
    // above, which is returned unchanged.
    const std::string there = Sounds::getFullPath("sounds/bgm_timeline.ogg");
    EXPECT_NE(there, "sounds/bgm_timeline.ogg");
    EXPECT_NE(there.find("bgm_timeline.ogg"), std::string::npos);
}

TEST_F(SoundsTest, MusicSwitchedOffNeverStartsButVolumeIsStillSet) {
    store->setBoolForKey(saveKey::kBgmOn, false);
    // Id 3 is planted so that any write by playBgm would show; it must still be 3 at the end.
    store->setIntegerForKey(saveKey::kPlayBgmId, 3);
    // Start from a volume other than full, so the 1.0 read below can only come from the playBgm
    // call.
    audio->setBackgroundMusicVolume(0.2f);
    Sounds::playBgm(2, true);
    EXPECT_EQ(count(Kind::PlayMusic), 0);
    EXPECT_FLOAT_EQ(Sounds::getBgmVolume(), 1.0f);
    EXPECT_EQ(playBgmId(), 3);
}

TEST_F(SoundsTest, AnIdMissingFromTheTablePlaysNothingAndSaysWhich) {
    Sounds::playBgm(77, true);
    Sounds::playSE(99);
    EXPECT_EQ(count(Kind::PlayMusic), 0);
    EXPECT_EQ(count(Kind::PlayEffect), 0);
    // The unknown id is not remembered either, so the store does not claim that sound 77 is
    // playing.
    EXPECT_EQ(playBgmId(), 0);
    EXPECT_TRUE(logged("sounds.plist has no sound 77"));
    EXPECT_TRUE(logged("sounds.plist has no sound 99"));
}

TEST_F(SoundsTest, NegativeVolumeStopsTheMusic) {
    Sounds::playBgm(1, true);
    Sounds::setBgmVolume(0.5f);
    EXPECT_FLOAT_EQ(Sounds::getBgmVolume(), 0.5f);
    // A negative volume works as a stop and not as a level: the saved id is cleared just as
    // stopBgm clears it.
    Sounds::setBgmVolume(-1);
    EXPECT_FALSE(Sounds::isPlayBgm());
    EXPECT_EQ(playBgmId(), 0);
}

TEST_F(SoundsTest, EffectsKeepTheLastHandleAndRespectTheSwitch) {
    Sounds::playSE(22);
    Sounds::playSE(22);
    const auto live = audio->liveEffects();
    ASSERT_EQ(live.size(), 2u);
    // The handle is stored under the sound's number, so the second play overwrites the first: both
    // effects sound, but the store knows just the later one.
    EXPECT_EQ(store->getIntegerForKey("22", 0), static_cast<int>(live[1]));

    // Stops the handle in the store, live[1]. The earlier effect, live[0], is no longer reachable
    // by number and plays on.
    Sounds::stopSe(22);
    ASSERT_EQ(audio->liveEffects().size(), 1u);
    EXPECT_EQ(audio->liveEffects()[0], live[0]);

    store->setBoolForKey(saveKey::kSeOn, false);
    // The key is removed first, so its absence afterwards shows that the muted effect stored no
    // handle.
    store->deleteValueForKey("25");
    Sounds::playSE(25);
    EXPECT_EQ(audio->liveEffects().size(), 1u);
    EXPECT_FALSE(store->hasKey("25"));
}

// The music each screen chooses when its entry transition has finished.
TEST_F(SoundsTest, EachScreenChoosesItsMusic) {
    struct Case {
        int screen;
        int follower;
        int bgm;  // 0: nothing started
    };
    // Reply and FireEnding appear twice because their music depends on the follower: Reply gives 2
    // for follower 1 but 4 for follower 7, FireEnding 6 for follower 3 but 7 for follower 6. Home
    // keeps 2 even with follower 7.
    const Case cases[] = {
        {ScreenId::Splash, 0, 0},     {ScreenId::Loading, 0, 0},    {ScreenId::Opening, 0, 1},
        {ScreenId::FireEnding, 3, 6}, {ScreenId::FireEnding, 6, 7}, {ScreenId::EndRoll, 0, 9},
        {ScreenId::TrueEnding, 7, 8}, {ScreenId::TimeLine, 0, 2},   {ScreenId::Reply, 1, 2},
        {ScreenId::Reply, 7, 4},      {ScreenId::Home, 7, 2},       {ScreenId::Talk, 0, 2},
        {ScreenId::News, 0, 2},       {ScreenId::NewsDetail, 0, 2}, {ScreenId::Mail, 6, 3},
        {ScreenId::MyPage, 0, 2},     {ScreenId::Detail, 0, 2},
    };
    for (const Case& c : cases) {
        // Many neighbouring cases choose music 2. Without the stop it would simply go on, and the
        // expected single start would be missing. Clearing the calls afterwards makes the count
        // belong to this case alone.
        Sounds::stopBgm();
        audio->clearCalls();
        GameManager::getInstance()->currentScreenId = c.screen;
        GameManager::getInstance()->currentFollowerId = c.follower;
        // A bare layer, neither initialised nor placed in a scene, is enough: the two ids set
        // above decide what setBgm picks.
        Common layer;
        layer.setBgm();
        EXPECT_EQ(playBgmId(), c.bgm) << "screen " << c.screen << " follower " << c.follower;
        EXPECT_EQ(count(Kind::PlayMusic), c.bgm == 0 ? 0 : 1) << "screen " << c.screen;
    }
}

TEST_F(SoundsTest, SplashAndLoadingLeavePlayingMusicAlone) {
    Sounds::playBgm(2, true);
    // The start of the music is dropped from the record, so an empty list below means that neither
    // a stop nor a new start was sent.
    audio->clearCalls();
    for (int screen : {ScreenId::Splash, ScreenId::Loading}) {
        GameManager::getInstance()->currentScreenId = screen;
        Common layer;
        layer.setBgm();
    }
    EXPECT_TRUE(audio->calls().empty());
    EXPECT_EQ(playBgmId(), 2);
}

}  // namespace
