/*
 * Checks the silent engine from two sides: the state its queries report and the ordered log of
 * calls it keeps. The tests use both because a call can be logged as asked while the state ignores
 * or clamps it. Handles returned by playEffect tie later stops and queries to one start, and time
 * is moved on with advanceTime instead of waiting. The last test works on the shared engine behind
 * AudioEngine::getInstance and puts the default back before it ends.
 */
#include "engine/audio/SilentAudioEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;

// Keeps the order of the log, so one ElementsAre match catches a missing, extra or reordered call.
std::vector<std::string> describeAll(const SilentAudioEngine& audio) {
    std::vector<std::string> lines;
    for (const AudioCall& call : audio.calls()) {
        lines.push_back(call.describe());
    }
    return lines;
}

TEST(SilentAudioEngine, MusicPlaysPausesResumesAndStops) {
    SilentAudioEngine audio;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.pauseBackgroundMusic();  // nothing on: nothing to pause
    EXPECT_FALSE(audio.isBackgroundMusicPaused());

    audio.playBackgroundMusic("bgm3.ogg", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.backgroundMusicPath(), "bgm3.ogg");
    EXPECT_TRUE(audio.isBackgroundMusicLooping());

    audio.pauseBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());  // paused music is still on
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPaused());

    // A new track while paused starts unpaused and replaces the old one.
    audio.pauseBackgroundMusic();
    audio.playBackgroundMusic("bgm5.ogg", false);
    EXPECT_FALSE(audio.isBackgroundMusicPaused());
    EXPECT_EQ(audio.backgroundMusicPath(), "bgm5.ogg");
    EXPECT_FALSE(audio.isBackgroundMusicLooping());

    // Stopping must reset the path as well as both flags.
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.isBackgroundMusicPaused());
    EXPECT_EQ(audio.backgroundMusicPath(), "");

    // Seven entries for the seven control calls: the first pause is logged although it had no
    // effect, and the queries in between add nothing.
    EXPECT_THAT(describeAll(audio),
                ElementsAre("pauseBackgroundMusic", "playBackgroundMusic bgm3.ogg loop=1",
                            "pauseBackgroundMusic", "resumeBackgroundMusic", "pauseBackgroundMusic",
                            "playBackgroundMusic bgm5.ogg loop=0", "stopBackgroundMusic"));
}

TEST(SilentAudioEngine, EachStartHasItsOwnHandle) {
    SilentAudioEngine audio;
    auto first = audio.playEffect("se22.wav", false, 1.0f, 0.0f, 1.0f);
    auto second = audio.playEffect("se22.wav", false, 1.0f, 0.0f, 1.0f);
    // Asserted, because the stop and query checks below mean nothing without two real handles.
    ASSERT_NE(first, AudioEngine::kNoEffect);
    ASSERT_NE(second, AudioEngine::kNoEffect);
    EXPECT_NE(first, second);
    // ElementsAre is order-sensitive, so live effects must be listed in the order they were
    // started.
    EXPECT_THAT(audio.liveEffects(), ElementsAre(first, second));

    audio.stopEffect(second);
    EXPECT_TRUE(audio.isEffectPlaying(first));
    EXPECT_FALSE(audio.isEffectPlaying(second));
    EXPECT_EQ(audio.effectPath(first), "se22.wav");
    EXPECT_EQ(audio.effectPath(second), "");

    // Stopping a dead handle or "nothing" changes nothing but is still recorded.
    audio.stopEffect(second);
    audio.stopEffect(AudioEngine::kNoEffect);
    EXPECT_THAT(audio.liveEffects(), ElementsAre(first));

    // A later start never reuses a handle that was given out.
    auto third = audio.playEffect("se22.wav", true, 1.0f, 0.0f, 1.0f);
    EXPECT_NE(third, first);
    // The second handle is already dead here, so this fails if freed handles are recycled.
    EXPECT_NE(third, second);

    // Both the one-shot first and the looping third are still live, so this must end either kind.
    audio.stopAllEffects();
    EXPECT_TRUE(audio.liveEffects().empty());
}

TEST(SilentAudioEngine, RecordsEffectCallsWithTheirArguments) {
    SilentAudioEngine audio;
    audio.preloadEffect("se21.wav");
    // The three floats differ, so swapped arguments would show, and each is exact in binary, so
    // the text expected below is short.
    auto h = audio.playEffect("se21.wav", true, 1.5f, -0.5f, 0.25f);
    audio.stopEffect(h);
    audio.unloadEffect("se21.wav");

    ASSERT_EQ(audio.calls().size(), 4u);
    // Entry 0 is the preload. This refers to an entry of the log, so read it before clearCalls.
    const AudioCall& play = audio.calls()[1];
    EXPECT_EQ(play.kind, AudioCall::Kind::PlayEffect);
    EXPECT_EQ(play.handle, h);
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.pitch, 1.5f);
    EXPECT_FLOAT_EQ(play.pan, -0.5f);
    EXPECT_FLOAT_EQ(play.gain, 0.25f);
    EXPECT_THAT(describeAll(audio),
                ElementsAre("preloadEffect se21.wav",
                            "playEffect se21.wav loop=1 pitch=1.5 pan=-0.5 gain=0.25 -> " +
                                std::to_string(h),
                            "stopEffect " + std::to_string(h), "unloadEffect se21.wav"));

    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
}

TEST(SilentAudioEngine, UnloadEndsOnlyThatEffectsStarts) {
    SilentAudioEngine audio;
    auto a1 = audio.playEffect("a.wav", true, 1.0f, 0.0f, 1.0f);
    auto b = audio.playEffect("b.wav", true, 1.0f, 0.0f, 1.0f);
    auto a2 = audio.playEffect("a.wav", false, 1.0f, 0.0f, 1.0f);
    // Matches by path: both starts of a.wav end, looping or not, while b.wav, started between
    // them, goes on.
    audio.unloadEffect("a.wav");
    EXPECT_FALSE(audio.isEffectPlaying(a1));
    EXPECT_FALSE(audio.isEffectPlaying(a2));
    EXPECT_THAT(audio.liveEffects(), ElementsAre(b));
}

TEST(SilentAudioEngine, EffectsEndAfterTheirDurationUnlessLoopingOrPaused) {
    SilentAudioEngine audio;
    // A duration applies only to later starts, so this one stays live to the end even though it
    // does not loop.
    auto untimed = audio.playEffect("a.wav", false, 1.0f, 0.0f, 1.0f);  // before a duration
    audio.setEffectDuration(0.5f);
    auto once = audio.playEffect("a.wav", false, 1.0f, 0.0f, 1.0f);
    auto looped = audio.playEffect("a.wav", true, 1.0f, 0.0f, 1.0f);

    audio.advanceTime(0.3f);
    EXPECT_THAT(audio.liveEffects(), ElementsAre(untimed, once, looped));

    audio.pauseAllEffects();
    EXPECT_TRUE(audio.isEffectPaused(once));
    audio.advanceTime(10.0f);  // paused time does not count
    EXPECT_TRUE(audio.isEffectPlaying(once));

    audio.resumeAllEffects();
    EXPECT_FALSE(audio.isEffectPaused(once));
    // Unpaused time is now 0.3 + 0.25 = 0.55, past the 0.5 duration, so the one-shot ends. Had the
    // paused 10 seconds counted, it would have ended earlier.
    audio.advanceTime(0.25f);
    EXPECT_THAT(audio.liveEffects(), ElementsAre(untimed, looped));
}

TEST(SilentAudioEngine, VolumesAreClampedButRecordedAsAsked) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float asked;
        float kept;
    };
    // Volumes are kept within 0 to 1: -0.5 becomes 0, 3 becomes 1 and 0.25 stays. NaN must become
    // 0, which needs care because ordered comparisons with NaN are false.
    for (Case c : {Case{0.25f, 0.25f}, Case{-0.5f, 0.0f}, Case{3.0f, 1.0f}, Case{nan, 0.0f}}) {
        SCOPED_TRACE(c.asked);
        // A new engine for each case keeps the log at exactly two entries, so indexes 0 and 1 are
        // this case's calls.
        SilentAudioEngine audio;
        audio.setBackgroundMusicVolume(c.asked);
        audio.setEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), c.kept);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.kept);
        ASSERT_EQ(audio.calls().size(), 2u);
        EXPECT_EQ(audio.calls()[0].kind, AudioCall::Kind::SetMusicVolume);
        EXPECT_EQ(audio.calls()[1].kind, AudioCall::Kind::SetEffectsVolume);
        // NaN is unequal even to itself, so an equality check would fail on a correctly recorded
        // value.
        if (std::isnan(c.asked)) {
            EXPECT_TRUE(std::isnan(audio.calls()[0].volume));
        } else {
            EXPECT_FLOAT_EQ(audio.calls()[0].volume, c.asked);
        }
    }
}

TEST(AudioEngineInstance, DefaultsToSilentAndHandsOutTheInstalledEngine) {
    // Needs a process in which no other kind of engine is still installed, or the cast below gives
    // null.
    AudioEngine& fallback = AudioEngine::getInstance();
    EXPECT_NE(dynamic_cast<SilentAudioEngine*>(&fallback), nullptr);
    EXPECT_EQ(&AudioEngine::getInstance(), &fallback);

    auto owned = std::make_unique<SilentAudioEngine>();
    // Taken before the move, since owned gives up the engine in the install call.
    SilentAudioEngine* installed = owned.get();
    AudioEngine::install(std::move(owned));
    EXPECT_EQ(&AudioEngine::getInstance(), installed);
    AudioEngine::getInstance().playBackgroundMusic("bgm1.ogg", true);
    EXPECT_EQ(installed->backgroundMusicPath(), "bgm1.ogg");

    // Null brings back a silent default. No music playing shows it is not the engine that was just
    // given bgm1.ogg, and later tests in this process start from the default again.
    AudioEngine::install(nullptr);
    EXPECT_NE(dynamic_cast<SilentAudioEngine*>(&AudioEngine::getInstance()), nullptr);
    EXPECT_FALSE(AudioEngine::getInstance().isBackgroundMusicPlaying());
}

}  // namespace
}  // namespace engine
