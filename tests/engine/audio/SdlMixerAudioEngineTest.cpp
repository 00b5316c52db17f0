/*
 * Runs the audio engine against the real SDL_mixer on SDL's dummy driver, so sounds take their
 * real time but need no sound card. The fixture writes short generated sound files into a folder
 * of its own and puts the shared FileUtils paths back afterwards. The tests start sounds, keep the
 * handles they get, and compare the engine's answers with what the mixer itself reports for the
 * channel or the music. Log lines are captured where a failure has to be reported exactly once.
 * The mixer is shared by the whole process, so an engine has to be gone before the next one can
 * open the device.
 */
#include "engine/audio/SdlMixerAudioEngine.h"

#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "tests/engine/audio/SoundFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Handle = AudioEngine::EffectHandle;

// Every line logged while it lives, with its level.
class CapturedLog {
  public:
    struct Line {
        LogLevel level;
        std::string message;
    };
    CapturedLog() {
        // The sink holds this, which is why the class cannot be copied and why the destructor has
        // to take the sink away. It sets an empty sink, not the one before, so captures must not
        // be nested.
        setLogSink([this](LogLevel level, const std::string&, const std::string& message) {
            lines.push_back({level, message});
        });
    }
    ~CapturedLog() { setLogSink({}); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Counts lines, not occurrences: a line that holds the fragment twice counts once.
    int count(const std::string& fragment) const {
        int n = 0;
        for (const Line& line : lines) {
            n += line.message.find(fragment) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    int problems() const {
        int n = 0;
        for (const Line& line : lines) {
            // Relies on the LogLevel values rising with severity, so errors are counted along with
            // warnings.
            n += line.level >= LogLevel::Warning ? 1 : 0;
        }
        return n;
    }

    std::vector<Line> lines;
};

// Polls until the condition holds or five seconds pass; the dummy driver mixes in real
// time, so short sounds end within a fraction of that.
bool eventually(const std::function<bool()>& condition) {
    // A steady clock, so a change of the system time neither shortens nor stretches the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Gives each test fresh sound files and the dummy driver. The engine is left to the test, since
// several of them need their own options or more than one engine.
class SdlMixerAudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must be set before an engine opens the device. The last argument overwrites an existing
        // value, which also undoes the driver name that one of the tests below sets.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id and the test name keep tests that run in parallel out of each other's
        // files. Removing the folder first clears what an earlier run with the same id may have
        // left.
        dir_ = fs::temp_directory_path() /
               ("lumora_audio_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "res");
        // FileUtils is one object for the whole process, so a path changed by a test would
        // otherwise carry over into later ones.
        savedRoot_ = FileUtils::getInstance().getResourceRoot();
        savedPaths_ = FileUtils::getInstance().getSearchPaths();

        // The lengths are in seconds and the tests depend on them: the blip is over after 50 ms,
        // while the tone and the Ogg file last long enough to be checked while they sound.
        tone_ = write("tone.wav", test::makeWav(0.5));
        blip_ = write("blip.wav", test::makeWav(0.05));
        ogg_ = write("quiet.ogg", test::makeOggVorbisSilence(1.0));
    }

    void TearDown() override {
        FileUtils::getInstance().setResourceRoot(savedRoot_);
        FileUtils::getInstance().setSearchPaths(savedPaths_);
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, so cleanup cannot
        // fail the test.
        fs::remove_all(dir_, ec);
    }

    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = (dir_ / name).string();
        EXPECT_TRUE(test::writeFile(path, bytes)) << path;
        return path;
    }

    // Only loop and gain vary between the tests; the two arguments between them stay at 1 and 0.
    // Tests that need a sound to outlast their checks pass loop = true.
    Handle play(AudioEngine& audio, const std::string& path, bool loop = false, float gain = 1.0f) {
        return audio.playEffect(path, loop, 1.0f, 0.0f, gain);
    }

    fs::path dir_;
    std::string tone_, blip_, ogg_;

  private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

TEST_F(SdlMixerAudioEngineTest, OpensTheDeviceOnFirstUse) {
    SdlMixerAudioEngine audio;
    EXPECT_FALSE(audio.isDeviceOpen());
    audio.setBackgroundMusicVolume(0.5f);  // kept, no device needed
    EXPECT_FALSE(audio.isDeviceOpen());
    EXPECT_NE(play(audio, blip_), AudioEngine::kNoEffect);
    EXPECT_TRUE(audio.isDeviceOpen());
    // An argument of -1 asks for the volume without changing it. 0.5 of MIX_MAX_VOLUME, which is
    // 128, is 64.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);  // the earlier volume reached the mixer
}

TEST_F(SdlMixerAudioEngineTest, MusicPlaysPausesResumesAndStops) {
    SdlMixerAudioEngine audio;
    audio.playBackgroundMusic(tone_, true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.isBackgroundMusicPaused());

    audio.pauseBackgroundMusic();
    // Paused music still counts as playing; only the second query tells the two states apart.
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    EXPECT_EQ(Mix_PausedMusic(), 1);

    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPaused());
    EXPECT_EQ(Mix_PausedMusic(), 0);

    // Looping: still on after the track's length has passed.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.isBackgroundMusicPaused());

    // Playing again after a stop (the track stayed loaded) starts it anew.
    audio.playBackgroundMusic(tone_, true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

TEST_F(SdlMixerAudioEngineTest, MusicPlayedOnceEndsByItself) {
    SdlMixerAudioEngine audio;
    audio.playBackgroundMusic(blip_, false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // The end comes in real time from the mixer, so the test polls for it instead of relying on
    // one fixed sleep.
    EXPECT_TRUE(eventually([&] { return !audio.isBackgroundMusicPlaying(); }));
    EXPECT_FALSE(audio.isBackgroundMusicPaused());
}

TEST_F(SdlMixerAudioEngineTest, PlaysOggAsMusicAndAsEffect) {
    SdlMixerAudioEngine audio;
    audio.playBackgroundMusic(ogg_, true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Music does not use up a mixing channel, so the same file can sound as music and as an effect
    // at once.
    Handle h = play(audio, ogg_);
    EXPECT_NE(h, AudioEngine::kNoEffect);
    EXPECT_TRUE(audio.isEffectPlaying(h));
}

TEST_F(SdlMixerAudioEngineTest, EachStartHasItsOwnHandle) {
    SdlMixerAudioEngine audio;
    // Both starts use the same file and loop, so neither can end by itself and a handle that stops
    // being live was stopped by a call.
    Handle first = play(audio, tone_, true);
    Handle second = play(audio, tone_, true);
    ASSERT_NE(first, AudioEngine::kNoEffect);
    ASSERT_NE(second, AudioEngine::kNoEffect);
    EXPECT_NE(first, second);
    EXPECT_NE(audio.channelOfEffect(first), audio.channelOfEffect(second));

    audio.stopEffect(second);
    EXPECT_TRUE(audio.isEffectPlaying(first));
    EXPECT_FALSE(audio.isEffectPlaying(second));

    audio.stopEffect(second);  // already stopped: nothing happens
    audio.stopEffect(AudioEngine::kNoEffect);
    EXPECT_TRUE(audio.isEffectPlaying(first));

    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(first));
}

TEST_F(SdlMixerAudioEngineTest, FinishedHandleDoesNotReachTheNextSoundOnItsChannel) {
    SdlMixerAudioEngine audio;
    Handle done = play(audio, blip_);
    ASSERT_NE(done, AudioEngine::kNoEffect);
    // Has to be read while the sound is live, because a finished handle gives -1.
    int channel = audio.channelOfEffect(done);
    ASSERT_TRUE(eventually([&] { return !audio.isEffectPlaying(done); }));
    EXPECT_EQ(audio.channelOfEffect(done), -1);

    // The freed channel is taken by the next start, under a new handle.
    Handle next = play(audio, tone_, true);
    EXPECT_EQ(audio.channelOfEffect(next), channel);
    EXPECT_NE(next, done);
    // The old handle's channel now carries another sound. If handles were matched by channel
    // alone, this call would silence it.
    audio.stopEffect(done);
    EXPECT_TRUE(audio.isEffectPlaying(next));
}

// Each path is tried both as an effect and as music, and either way must give exactly one warning
// or error, with the path in it.
TEST_F(SdlMixerAudioEngineTest, UnplayableFilesPlayNothingAndLogTheirPath) {
    const char corrupt[] = "RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00garbage-garbage!";
    // The explicit length keeps the NUL bytes, where building the string from the bare pointer
    // would stop at the first one. The minus one drops only the literal's own terminator.
    write("corrupt.wav", std::string(corrupt, sizeof corrupt - 1));  // with its NULs
    write("empty.wav", "");
    std::string ogg = test::makeOggVorbisSilence(1.0);
    // Begins as a real Ogg stream, is cut off after a third and ends in 64 junk bytes, so the
    // first bytes alone do not give it away.
    write("broken.ogg", ogg.substr(0, ogg.size() / 3) + std::string(64, '\x5a'));
    const std::string missing = (dir_ / "missing.wav").string();

    SdlMixerAudioEngine audio;
    // Opened up front, so that the problems counted below come from the files and not from the
    // device.
    ASSERT_TRUE(audio.openDevice());
    for (const std::string& path :
         {missing, (dir_ / "corrupt.wav").string(), (dir_ / "empty.wav").string(),
          (dir_ / "broken.ogg").string(), std::string("no/such/name.ogg")}) {
        SCOPED_TRACE(path);
        {
            CapturedLog log;
            EXPECT_EQ(play(audio, path), AudioEngine::kNoEffect);
            EXPECT_EQ(log.count(path), 1);
            EXPECT_EQ(log.problems(), 1);
        }
        {
            // Started before the capture, so that only lines from the failing start are counted,
            // and so that there is an old track to stop.
            audio.playBackgroundMusic(tone_, true);
            CapturedLog log;
            audio.playBackgroundMusic(path, true);
            EXPECT_FALSE(audio.isBackgroundMusicPlaying());  // the old track stopped too
            EXPECT_EQ(log.count(path), 1);
            EXPECT_EQ(log.problems(), 1);
        }
    }
}

TEST_F(SdlMixerAudioEngineTest, ResolvesNamesThroughTheSearchPaths) {
    // The file lies only in the res folder, so the bare name can be found only through that search
    // path.
    test::writeFile((dir_ / "res" / "se20.wav").string(), test::makeWav(0.5));
    FileUtils::getInstance().setResourceRoot(dir_.string());
    FileUtils::getInstance().setSearchPaths({"", "res"});

    SdlMixerAudioEngine audio;
    EXPECT_NE(play(audio, "se20.wav"), AudioEngine::kNoEffect);
    audio.playBackgroundMusic("se20.wav", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

// Each case goes through both the music and the effects volume, and checks the value the engine
// keeps as well as the one that reaches the mixer. For example, 1.7 is kept as 1.0 and arrives as
// 128.
TEST_F(SdlMixerAudioEngineTest, VolumesAreClampedOnTheWayToTheMixer) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float asked;
        float kept;
        int mixer;  // 0..MIX_MAX_VOLUME
    };
    SdlMixerAudioEngine audio;
    ASSERT_TRUE(audio.openDevice());
    // NaN needs a case of its own because every ordering comparison with it is false, so a plain
    // clamp would let it through. It has to end up as silence.
    for (Case c : {Case{0.5f, 0.5f, 64}, Case{-1.0f, 0.0f, 0}, Case{1.7f, 1.0f, MIX_MAX_VOLUME},
                   Case{nan, 0.0f, 0}, Case{1.0f, 1.0f, MIX_MAX_VOLUME}}) {
        SCOPED_TRACE(c.asked);
        audio.setBackgroundMusicVolume(c.asked);
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), c.kept);
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer);

        audio.setEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.kept);
        Handle h = play(audio, tone_, true);
        // The effects volume shows only on a channel in use, so a tone has to be playing to read
        // it back.
        EXPECT_EQ(Mix_Volume(audio.channelOfEffect(h), -1), c.mixer);
        audio.stopEffect(h);
    }
}

TEST_F(SdlMixerAudioEngineTest, EffectLoudnessIsGainTimesEffectsVolume) {
    SdlMixerAudioEngine audio;
    audio.setEffectsVolume(0.5f);
    Handle half = play(audio, tone_, true, 0.5f);
    Handle full = play(audio, tone_, true, 1.0f);
    Handle loud = play(audio, tone_, true, 4.0f);  // gain is clamped to 1 as well
    // 0.5 gain times 0.5 volume times 128 is 32. The other two both come to 1 times 0.5 times 128,
    // which is 64.
    EXPECT_EQ(Mix_Volume(audio.channelOfEffect(half), -1), 32);
    EXPECT_EQ(Mix_Volume(audio.channelOfEffect(full), -1), 64);
    EXPECT_EQ(Mix_Volume(audio.channelOfEffect(loud), -1), 64);

    // Changing the effects volume reaches the effects already sounding.
    audio.setEffectsVolume(1.0f);
    // The gain of each start has to be remembered for this: 0.5 times the new volume of 1.0 gives
    // 64, not full loudness.
    EXPECT_EQ(Mix_Volume(audio.channelOfEffect(half), -1), 64);
    EXPECT_EQ(Mix_Volume(audio.channelOfEffect(full), -1), MIX_MAX_VOLUME);

    // A channel reused by a new start gets that start's loudness, not the old one's.
    int channel = audio.channelOfEffect(half);
    audio.stopEffect(half);
    Handle quiet = play(audio, tone_, true, 0.25f);
    ASSERT_EQ(audio.channelOfEffect(quiet), channel);
    // 0.25 times 1.0 times 128 is 32; a loudness left over from the stopped effect would show as
    // 64.
    EXPECT_EQ(Mix_Volume(channel, -1), 32);
}

TEST_F(SdlMixerAudioEngineTest, AllocatesMoreChannelsWhileAllAreBusy) {
    SdlMixerAudioEngine::Options options;
    // Begins with two channels and may grow to five, so the third start already needs more than
    // there were at first.
    options.mixingChannels = 2;
    options.maxMixingChannels = 5;
    SdlMixerAudioEngine audio(options);

    // Sets drop duplicates, so five entries in each prove that no handle and no channel was given
    // out twice.
    std::set<Handle> handles;
    std::set<int> channels;
    for (int i = 0; i < 5; ++i) {
        Handle h = play(audio, tone_, true);
        ASSERT_NE(h, AudioEngine::kNoEffect) << "start " << i;
        handles.insert(h);
        channels.insert(audio.channelOfEffect(h));
    }
    EXPECT_EQ(handles.size(), 5u);
    EXPECT_EQ(channels.size(), 5u);
    EXPECT_EQ(audio.mixingChannels(), 5);
    // Growing the number of channels must not cut off the sounds that were already playing.
    for (Handle h : handles) {
        EXPECT_TRUE(audio.isEffectPlaying(h));
    }

    CapturedLog log;
    // The sixth start finds all five channels busy and the limit reached, so it is refused with
    // one line that names the file.
    EXPECT_EQ(play(audio, tone_, true), AudioEngine::kNoEffect);
    EXPECT_EQ(log.count(tone_), 1);
}

TEST_F(SdlMixerAudioEngineTest, PausedEffectsStayLiveUntilResumed) {
    SdlMixerAudioEngine audio;
    Handle h = play(audio, blip_);
    audio.pauseAllEffects();
    EXPECT_EQ(Mix_Paused(audio.channelOfEffect(h)), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // longer than the sound
    // The 50 ms blip would be over by now if pausing had not held it, and its handle has to stay
    // usable for the resume.
    EXPECT_TRUE(audio.isEffectPlaying(h));

    // A start while the others are paused plays at once.
    Handle fresh = play(audio, tone_, true);
    EXPECT_EQ(Mix_Paused(audio.channelOfEffect(fresh)), 0);

    audio.resumeAllEffects();
    // The rest of the blip plays out after the resume, while the looping tone goes on.
    EXPECT_TRUE(eventually([&] { return !audio.isEffectPlaying(h); }));
    EXPECT_TRUE(audio.isEffectPlaying(fresh));
}

TEST_F(SdlMixerAudioEngineTest, UnloadStopsThatEffectOnly) {
    SdlMixerAudioEngine audio;
    audio.preloadEffect(tone_);
    // The two effects come from different files, so unloading one shows whether the other is left
    // alone.
    Handle a = play(audio, tone_, true);
    Handle b = play(audio, ogg_, true);
    audio.unloadEffect(tone_);
    EXPECT_FALSE(audio.isEffectPlaying(a));
    EXPECT_TRUE(audio.isEffectPlaying(b));
    // Loaded again on the next start.
    EXPECT_TRUE(audio.isEffectPlaying(play(audio, tone_, true)));
}

TEST_F(SdlMixerAudioEngineTest, WithoutADeviceStaysSilentAndSaysSoOnce) {
    // Replaces the dummy driver before the engine exists, so opening the device fails. The next
    // test's SetUp puts the dummy driver back.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Declared before the engine so that it is destroyed after it and also captures what the
    // engine logs on its way out.
    CapturedLog log;
    SdlMixerAudioEngine audio;
    EXPECT_FALSE(audio.openDevice());
    EXPECT_EQ(play(audio, tone_, true), AudioEngine::kNoEffect);
    EXPECT_EQ(play(audio, tone_, false), AudioEngine::kNoEffect);
    audio.playBackgroundMusic(tone_, true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.stopAllEffects();
    audio.setEffectsVolume(0.3f);
    // Volumes are kept even when there is no device to apply them to.
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.3f);
    EXPECT_FALSE(audio.isDeviceOpen());
    // Several calls above needed the device, yet the failure is logged once and not again for each
    // of them.
    EXPECT_EQ(log.problems(), 1);
    EXPECT_EQ(log.count("sound is off"), 1);
}

TEST_F(SdlMixerAudioEngineTest, OnlyOneEngineHoldsTheMixerAtATime) {
    // Held by pointer so that the test can destroy it halfway and see the mixer become free.
    auto first = std::make_unique<SdlMixerAudioEngine>();
    ASSERT_TRUE(first->openDevice());
    {
        CapturedLog log;
        // Destroyed at the end of this block, so the check after it also covers that its
        // destructor does not close a mixer it never held.
        SdlMixerAudioEngine second;
        EXPECT_EQ(play(second, tone_, true), AudioEngine::kNoEffect);
        EXPECT_EQ(log.problems(), 1);
    }
    // The second engine's failure left the first one's device alone.
    EXPECT_NE(play(*first, tone_, true), AudioEngine::kNoEffect);

    // Destroying the holder releases the mixer, and only then can the third engine open the
    // device.
    first.reset();
    SdlMixerAudioEngine third;
    EXPECT_TRUE(third.openDevice());
}

}  // namespace
}  // namespace engine
