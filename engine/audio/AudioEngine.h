#pragma once

#include <memory>
#include <string>

namespace engine {

// What the game plays sound through: one background music track at a time, and any
// number of sound effects at once, each start identified by a handle.
//
// Paths are file names that the back end resolves through FileUtils' search paths
// (full paths resolve to themselves). Volumes and gains are 0..1; values outside are
// clamped and NaN counts as 0. A missing or unreadable file is logged with its path and
// plays nothing. All calls belong to the main thread.
//
// Back ends: SdlMixerAudioEngine (the speakers) and SilentAudioEngine (records what was
// asked; tests and headless runs).
class AudioEngine {
  public:
    // Identifies one start of an effect. Every start gets a new handle, so two starts of
    // the same file can be stopped separately. Once the sound has finished or was
    // stopped, its handle is no longer valid and stopping it does nothing.
    using EffectHandle = unsigned int;
    static constexpr EffectHandle kNoEffect = 0;  // returned when nothing was played

    // The installed back end. Until one is installed, a SilentAudioEngine created on
    // first use.
    static AudioEngine& getInstance();
    // Replaces the process-wide back end and destroys the previous one; nullptr returns to
    // the silent default on the next getInstance(). A back end that holds a device should
    // be replaced by nullptr before SDL_Quit.
    static void install(std::unique_ptr<AudioEngine> engine);

    virtual ~AudioEngine() = default;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Music. Playing stops whatever music was on (also when the new file cannot be
    // played) and starts the new track from its beginning, once or looping until
    // stopped. Stopping keeps the loaded track, so playing the same file again does not
    // read it anew.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // True from a start until the track ends or is stopped, paused or not.
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual bool isBackgroundMusicPaused() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    // Effects. pitch is a playback-rate factor (1 = as recorded), pan runs from -1 (left)
    // to 1 (right), gain multiplies the effects volume. Returns kNoEffect when nothing
    // plays. A looping effect plays until stopped.
    virtual EffectHandle playEffect(const std::string& path, bool loop, float pitch, float pan,
                                    float gain) = 0;
    virtual void stopEffect(EffectHandle handle) = 0;
    // Whether the start behind handle is still sounding (a paused effect counts).
    virtual bool isEffectPlaying(EffectHandle handle) const = 0;
    virtual void stopAllEffects() = 0;
    // Pauses or resumes the effects that are sounding now; effects started while the
    // others are paused play at once.
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // Applies to live effects at once and to later starts.
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
    // Loads an effect ahead of its first start; playEffect loads on demand otherwise.
    virtual void preloadEffect(const std::string& path) = 0;
    // Stops every start of the effect and releases its data.
    virtual void unloadEffect(const std::string& path) = 0;

  protected:
    AudioEngine() = default;

    // Volume rule shared by the back ends: NaN -> 0, then clamped to 0..1.
    static float clampUnit(float value);
};

}  // namespace engine
