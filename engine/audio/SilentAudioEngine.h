#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

// One request made of a SilentAudioEngine, as asked (volumes before clamping).
struct AudioCall {
    enum class Kind {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PauseAllEffects,
        ResumeAllEffects,
        SetEffectsVolume,
        PreloadEffect,
        UnloadEffect,
    };

    Kind kind = Kind::PlayMusic;
    std::string path = {};  // PlayMusic, PlayEffect, PreloadEffect, UnloadEffect
    bool loop = false;      // PlayMusic, PlayEffect
    AudioEngine::EffectHandle handle = AudioEngine::kNoEffect;  // returned or stopped
    float volume = 0.0f;                                        // SetMusicVolume, SetEffectsVolume
    float pitch = 1.0f, pan = 0.0f, gain = 1.0f;                // PlayEffect

    // One line for logs and headless dumps, e.g. "playEffect se22.wav loop=0 pitch=1
    // pan=0 gain=1 -> 3".
    std::string describe() const;
};

// A back end that plays nothing and keeps what was asked: the list of calls, the music
// state and the live effects, so tests can check "music started looped" or "effect 3
// stopped" and headless runs can report it. It never touches files: every path plays.
//
// Music plays until stopped. An effect is live from its start until stopped (or
// unloaded); with an effect duration set, a non-looping effect also ends once that much
// unpaused time has passed through advanceTime().
class SilentAudioEngine final : public AudioEngine {
  public:
    SilentAudioEngine() = default;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return !musicPath_.empty(); }
    bool isBackgroundMusicPaused() const override { return musicPaused_; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    EffectHandle playEffect(const std::string& path, bool loop, float pitch, float pan,
                            float gain) override;
    void stopEffect(EffectHandle handle) override;
    bool isEffectPlaying(EffectHandle handle) const override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;

    // Every call so far, oldest first.
    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    // The track now on ("" when none) and whether it loops.
    const std::string& backgroundMusicPath() const { return musicPath_; }
    bool isBackgroundMusicLooping() const { return musicLoop_; }

    // Live effect handles, oldest start first, and the path behind one ("" when the
    // handle is not live).
    std::vector<EffectHandle> liveEffects() const;
    std::string effectPath(EffectHandle handle) const;
    bool isEffectPaused(EffectHandle handle) const;

    // Length given to non-looping effects started from now on; 0 or less: until stopped
    // (the default).
    void setEffectDuration(float seconds) { effectDuration_ = seconds; }
    // Lets time pass for the live, unpaused effects and ends those that ran their length.
    void advanceTime(float seconds);

  private:
    struct LiveEffect {
        std::string path;
        bool loop = false;
        bool paused = false;
        float remaining = 0.0f;  // seconds left; 0 or less: until stopped
    };

    void record(AudioCall call) { calls_.push_back(std::move(call)); }

    std::vector<AudioCall> calls_;
    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    float effectDuration_ = 0.0f;
    EffectHandle nextHandle_ = 1;
    std::map<EffectHandle, LiveEffect> effects_;  // ordered by handle, i.e. by start
};

}  // namespace engine
