#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

// Plays through SDL_mixer: WAV and OGG Vorbis (and whatever else the system's
// SDL_mixer decodes), music streamed from its file, effects loaded whole and cached by
// full path until unloaded.
//
// The device opens on the first request that needs it (or openDevice()). When no
// device opens (no sound card, SDL_AUDIODRIVER naming a missing driver), one error is
// logged and the engine stays silent for good: plays return kNoEffect, music never
// counts as playing, volumes are still kept. SDL's "dummy" driver
// (SDL_AUDIODRIVER=dummy) mixes in real time without output, which is how tests run.
//
// SDL_mixer has no pitch control: effects play at their recorded pitch whatever pitch
// is asked. Pan uses the mixer's stereo panning, and each effect's loudness is its gain
// times the effects volume.
//
// SDL_mixer is one per process: while one SdlMixerAudioEngine has the device open,
// another one stays silent (with its one error line).
class SdlMixerAudioEngine final : public AudioEngine {
  public:
    struct Options {
        int frequency = 44100;
        int chunkSize = 1024;         // sample frames per mixing step
        int mixingChannels = 32;      // effects that can sound at once, at first
        int maxMixingChannels = 256;  // more are allocated while all are busy, up to this
    };

    SdlMixerAudioEngine();
    explicit SdlMixerAudioEngine(const Options& options);
    ~SdlMixerAudioEngine() override;

    // Opens the device unless it is open or failed to open before; true when it is open.
    bool openDevice();
    bool isDeviceOpen() const;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    bool isBackgroundMusicPaused() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override;

    EffectHandle playEffect(const std::string& path, bool loop, float pitch, float pan,
                            float gain) override;
    void stopEffect(EffectHandle handle) override;
    bool isEffectPlaying(EffectHandle handle) const override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;

    // Diagnostics: the mixer channel a live effect sounds on (-1 when not live) and the
    // number of channels allocated so far.
    int channelOfEffect(EffectHandle handle) const;
    int mixingChannels() const;

  private:
#ifdef __EMSCRIPTEN__
    void fetchMusic(const std::string& path);
#endif
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
