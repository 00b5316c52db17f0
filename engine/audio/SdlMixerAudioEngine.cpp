/*
 * Plays music and sound effects through SDL_mixer, opening the audio device on the first call that
 * needs it. A play request passes through open(), then resolves its path, loads the file and
 * starts it on the mixer. Effects go by way of loadChunk() and freeChannel(), while music has a
 * single slot outside the channels. The shared state sits in Impl: handles and gains are kept per
 * channel, so a handle is checked against what its channel is doing now. Calls that only stop,
 * pause or set a volume leave a closed device closed. In the web build, music that is not found
 * locally is fetched first and then played through the same call.
 */
#include "engine/audio/SdlMixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <filesystem>
#include <memory>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "Audio";

// SDL_mixer keeps its device, channels and music in globals: one owner at a time.
std::atomic<bool> gMixerTaken{false};

int toMixerVolume(float unit) {
    return static_cast<int>(std::lround(unit * static_cast<float>(MIX_MAX_VOLUME)));
}

std::string resolve(const std::string& path) {
    return FileUtils::getInstance().fullPathForFilename(path);
}

}  // namespace

struct SdlMixerAudioEngine::Impl {
    // Starts Closed and moves once, to Open or to Failed. Failed is final, so a missing device
    // costs one attempt and one error line rather than one per sound.
    enum class Device { Closed, Open, Failed };

    Options options;
    Device device = Device::Closed;
    // These three flags record how far open() got, so close() undoes just those steps after a
    // partial failure as well as at the end.
    bool ownsMixer = false;
    bool sdlAudioStarted = false;
    bool mixerStarted = false;

    // Per mixer channel: the handle of the last start on it and that start's gain. A
    // handle is live while it is recorded on a channel that is still playing.
    std::vector<EffectHandle> channelHandles;
    std::vector<float> channelGains;
    EffectHandle nextHandle = 1;
    // The map owns the chunks: they are freed in unloadEffect() or close(), and callers of
    // loadChunk() must not free them.
    std::unordered_map<std::string, Mix_Chunk*> chunks;  // by full path

    Mix_Music* music = nullptr;
    std::string musicPath;  // full path of `music`
    // The web build fetches music files when first played: the music asked for last,
    // played when its file arrives unless other music (or silence) was asked for since.
    std::string wantedMusic;
    bool wantedLoop = false;
    // Expires with the engine, so a fetch that ends after it finds it gone.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    bool musicPaused = false;

    // Both volumes are kept even with no device. open() applies the music volume, and playEffect()
    // multiplies the effects volume into each start.
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;

    bool open();
    void fail(const char* what, const char* why);
    void close();

    int channelCount() const { return static_cast<int>(channelHandles.size()); }
    int channelOf(EffectHandle handle) const;
    int freeChannel();
    void allocateChannels(int count);
    void haltChannel(int channel);
    Mix_Chunk* loadChunk(const std::string& path);
    // A paused track still counts as on, because Mix_PlayingMusic() does not look at the pause
    // state.
    bool musicOn() const { return device == Device::Open && Mix_PlayingMusic() != 0; }
};

bool SdlMixerAudioEngine::Impl::open() {
    if (device != Device::Closed) {
        return device == Device::Open;
    }
    // exchange() claims the mixer and reports an earlier claim in one step. On this failure
    // ownsMixer is still false, so close() leaves the other engine's claim in place.
    if (gMixerTaken.exchange(true)) {
        fail("no audio device", "another audio engine holds the mixer");
        return false;
    }
    ownsMixer = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fail("no audio device", SDL_GetError());
        return false;
    }
    sdlAudioStarted = true;
    // Mix_Init() returns the decoders it has ready. Lacking OGG is only a warning, since WAV files
    // can still play.
    int decoders = Mix_Init(MIX_INIT_OGG);
    mixerStarted = true;
    if ((decoders & MIX_INIT_OGG) == 0) {
        logWarning(kTag, "OGG Vorbis decoding unavailable: %s", Mix_GetError());
    }
    // The device may run at another frequency than asked; the sample format and the two channels
    // are not negotiable here, so SDL converts those if the hardware differs.
    if (Mix_OpenAudioDevice(options.frequency, MIX_DEFAULT_FORMAT, 2, options.chunkSize, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        fail("cannot open audio device", Mix_GetError());
        return false;
    }
    device = Device::Open;
    // SDL_mixer marks a paused channel with the tick count of the pause, so a pause
    // within the first millisecond after SDL started would not take.
    while (SDL_GetTicks64() == 0) {
        SDL_Delay(1);
    }
    // At least one channel is needed, because freeChannel() grows the set by doubling and zero
    // would stay zero.
    allocateChannels(std::max(1, options.mixingChannels));
    Mix_VolumeMusic(toMixerVolume(musicVolume));

    const char* driver = SDL_GetCurrentAudioDriver();
    logInfo(kTag, "audio device open: driver %s, %d mixing channels", driver ? driver : "?",
            channelCount());
    return true;
}

// Logs the one line of a failed open and undoes what the attempt set up; the engine
// stays silent from here on.
void SdlMixerAudioEngine::Impl::fail(const char* what, const char* why) {
    // Logging comes before close(): `why` may point at SDL's own error text, which the shutdown
    // calls can overwrite.
    logError(kTag, "%s (%s); sound is off", what, why);
    close();
    device = Device::Failed;
}

// Undoes open() in reverse order. Each step clears its flag, so a second call does nothing. Sounds
// are halted and their data freed while the device is still open, and the claim on the mixer is
// given up last, once another engine can start from a closed one.
void SdlMixerAudioEngine::Impl::close() {
    if (device == Device::Open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music) {
            Mix_FreeMusic(music);
            music = nullptr;
        }
        for (auto& [path, chunk] : chunks) {
            Mix_FreeChunk(chunk);
        }
        chunks.clear();
        Mix_CloseAudio();
        device = Device::Closed;
    }
    if (mixerStarted) {
        Mix_Quit();
        mixerStarted = false;
    }
    if (sdlAudioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioStarted = false;
    }
    if (ownsMixer) {
        gMixerTaken = false;
        ownsMixer = false;
    }
}

// Returns the channel on which this start is still sounding, or -1. A handle stays recorded after
// its sound ends on its own, so finding it is not enough and the mixer is asked too. A paused
// channel counts as playing.
int SdlMixerAudioEngine::Impl::channelOf(EffectHandle handle) const {
    // kNoEffect also marks channels without a recorded start, so it must not be searched for.
    if (handle == kNoEffect || device != Device::Open) {
        return -1;
    }
    for (int channel = 0; channel < channelCount(); ++channel) {
        if (channelHandles[static_cast<std::size_t>(channel)] == handle) {
            return Mix_Playing(channel) != 0 ? channel : -1;
        }
    }
    return -1;
}

// A channel with nothing on it (a paused channel is not free), growing the channel set
// while all are busy; -1 at the limit.
int SdlMixerAudioEngine::Impl::freeChannel() {
    for (int channel = 0; channel < channelCount(); ++channel) {
        if (Mix_Playing(channel) == 0) {
            return channel;
        }
    }
    // The limit is never below the current count, so options with mixingChannels above
    // maxMixingChannels keep the channels they began with.
    int limit = std::max(options.maxMixingChannels, channelCount());
    if (channelCount() >= limit) {
        return -1;
    }
    // The old count is also the index of the first new channel. With the default options the set
    // grows 32, 64, 128, 256; with a maximum of 100 it would go 32, 64, 100.
    int first = channelCount();
    allocateChannels(std::min(limit, first * 2));
    logInfo(kTag, "all %d mixing channels busy, now %d", first, channelCount());
    // If the mixer allocated no more than before, index `first` does not exist and the caller is
    // told that all are busy.
    return first < channelCount() ? first : -1;
}

// Sizes both vectors by what the mixer reports, not by what was asked, so that every channel index
// fits them. Existing channels keep their handles and gains.
void SdlMixerAudioEngine::Impl::allocateChannels(int count) {
    int allocated = Mix_AllocateChannels(count);
    channelHandles.resize(static_cast<std::size_t>(allocated), kNoEffect);
    channelGains.resize(static_cast<std::size_t>(allocated), 1.0f);
}

void SdlMixerAudioEngine::Impl::haltChannel(int channel) {
    Mix_HaltChannel(channel);
    channelHandles[static_cast<std::size_t>(channel)] = kNoEffect;
}

// Returns the cached chunk or loads it; nullptr after logging when that fails. Failures are not
// remembered, so the next request tries again. The device must be open, as Mix_LoadWAV() converts
// the samples to the device's format.
Mix_Chunk* SdlMixerAudioEngine::Impl::loadChunk(const std::string& path) {
    std::string full = resolve(path);
    if (full.empty()) {
        logError(kTag, "sound file not found: %s", path.c_str());
        return nullptr;
    }
    auto it = chunks.find(full);
    if (it != chunks.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
    if (!chunk) {
        logError(kTag, "cannot load sound %s: %s", full.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks.emplace(full, chunk);
    return chunk;
}

SdlMixerAudioEngine::SdlMixerAudioEngine() : SdlMixerAudioEngine(Options{}) {}

// Touches neither SDL nor the mixer, so an engine can be created before it is known whether sound
// will be needed.
SdlMixerAudioEngine::SdlMixerAudioEngine(const Options& options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
}

SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    impl_->close();
}

bool SdlMixerAudioEngine::openDevice() {
    return impl_->open();
}

bool SdlMixerAudioEngine::isDeviceOpen() const {
    return impl_->device == Impl::Device::Open;
}

void SdlMixerAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!impl_->open()) {
        return;
    }
    Impl& s = *impl_;
    // Halting comes before the path is resolved, so the old music stops even when the new file
    // turns out to be missing.
    Mix_HaltMusic();
    s.musicPaused = false;
    std::string full = resolve(path);
    s.wantedMusic = path;
    s.wantedLoop = loop;
#ifdef __EMSCRIPTEN__
    if (full.empty() && !path.empty()) {
        fetchMusic(path);
        return;
    }
#endif
    if (full.empty()) {
        logError(kTag, "music file not found: %s", path.c_str());
        return;
    }
    // Only a different file replaces the loaded track; asking for the same one again reuses it.
    if (s.music && full != s.musicPath) {
        Mix_FreeMusic(s.music);
        s.music = nullptr;
        s.musicPath.clear();
    }
    if (!s.music) {
        s.music = Mix_LoadMUS(full.c_str());
        if (!s.music) {
            logError(kTag, "cannot load music %s: %s", full.c_str(), Mix_GetError());
            return;
        }
        s.musicPath = full;
    }
    // -1 repeats the track until it is halted, 0 plays it through once.
    if (Mix_PlayMusic(s.music, loop ? -1 : 0) != 0) {
        logError(kTag, "cannot play music %s: %s", full.c_str(), Mix_GetError());
        return;
    }
    logInfo(kTag, "music started: %s", path.c_str());
}

#ifdef __EMSCRIPTEN__
// The site keeps the music beside the page (res/...), out of the first download; a file
// is fetched into the game's file system the first time it is played.
void SdlMixerAudioEngine::fetchMusic(const std::string& path) {
    // Lives on the heap because the request outlasts fetchMusic(). The callback that ends the
    // request takes it into a unique_ptr and so frees it.
    struct Fetch {
        SdlMixerAudioEngine* engine;
        std::weak_ptr<int> alive;
        std::string path;
    };
    const std::string local = "/res/" + path;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(local).parent_path(), ec);
    auto* fetch = new Fetch{this, impl_->alive, path};
    emscripten_async_wget2(("res/" + path).c_str(), local.c_str(), "GET", "", fetch,
                           [](unsigned, void* arg, const char*) {
                               std::unique_ptr<Fetch> done(static_cast<Fetch*>(arg));
                               // The engine pointer is raw, so this check must come before any use
                               // of it.
                               if (done->alive.expired())
                                   return;
                               Impl& s = *done->engine->impl_;
                               // If A is asked for and then B while A is still loading, A's
                               // arrival finds B wanted and starts nothing. The loop setting is
                               // likewise the latest one asked for, not the one in force when the
                               // fetch began.
                               if (s.wantedMusic == done->path)
                                   done->engine->playBackgroundMusic(done->path, s.wantedLoop);
                           },
                           [](unsigned, void* arg, int status) {
                               std::unique_ptr<Fetch> done(static_cast<Fetch*>(arg));
                               logError(kTag, "music file not fetched: %s (HTTP %d)",
                                        done->path.c_str(), status);
                           },
                           nullptr);
}
#endif

void SdlMixerAudioEngine::stopBackgroundMusic() {
    // Cleared even with no music on, so a fetch still under way does not break the silence when it
    // ends.
    impl_->wantedMusic.clear();
    if (isDeviceOpen()) {
        Mix_HaltMusic();
    }
    impl_->musicPaused = false;
}

void SdlMixerAudioEngine::pauseBackgroundMusic() {
    if (impl_->musicOn() && !impl_->musicPaused) {
        Mix_PauseMusic();
        impl_->musicPaused = true;
    }
}

void SdlMixerAudioEngine::resumeBackgroundMusic() {
    if (impl_->musicPaused) {
        if (isDeviceOpen()) {
            Mix_ResumeMusic();
        }
        impl_->musicPaused = false;
    }
}

bool SdlMixerAudioEngine::isBackgroundMusicPlaying() const {
    return impl_->musicOn();
}

bool SdlMixerAudioEngine::isBackgroundMusicPaused() const {
    return impl_->musicPaused && impl_->musicOn();
}

void SdlMixerAudioEngine::setBackgroundMusicVolume(float volume) {
    impl_->musicVolume = clampUnit(volume);
    if (isDeviceOpen()) {
        Mix_VolumeMusic(toMixerVolume(impl_->musicVolume));
    }
}

float SdlMixerAudioEngine::getBackgroundMusicVolume() const {
    return impl_->musicVolume;
}

AudioEngine::EffectHandle SdlMixerAudioEngine::playEffect(const std::string& path, bool loop,
                                                          float /*pitch: not supported*/, float pan,
                                                          float gain) {
    if (!impl_->open()) {
        return kNoEffect;
    }
    Impl& s = *impl_;
    Mix_Chunk* chunk = s.loadChunk(path);
    if (!chunk) {
        return kNoEffect;
    }
    // Chosen after loading, so a file that cannot be loaded does not make the channel set grow.
    int channel = s.freeChannel();
    if (channel < 0) {
        logWarning(kTag, "all %d mixing channels busy, not playing %s", s.channelCount(),
                   path.c_str());
        return kNoEffect;
    }
    // Loudness and panning go on before the channel starts, so no mixing step hears the
    // previous effect's settings.
    auto index = static_cast<std::size_t>(channel);
    s.channelGains[index] = clampUnit(gain);
    // A gain of 0.5 with an effects volume of 0.5 gives 0.25, or 32 on the mixer's scale.
    Mix_Volume(channel, toMixerVolume(s.channelGains[index] * s.effectsVolume));
    // NaN would pass through clamp() unchanged and has no meaningful integer value, so it is taken
    // as centre.
    float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side and never raises the near one: 0 gives 255/255, 0.5 gives
    // 128/255 and -1 gives 255/0.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);  // fails harmlessly on a mono device

    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        logError(kTag, "cannot play sound %s: %s", path.c_str(), Mix_GetError());
        s.channelHandles[index] = kNoEffect;
        return kNoEffect;
    }
    EffectHandle handle = s.nextHandle++;
    // The counter has wrapped round to the value that means "nothing played", so that value is
    // skipped.
    if (s.nextHandle == kNoEffect) {
        s.nextHandle = 1;
    }
    // Overwrites the handle of the sound that used this channel before, which ended earlier. From
    // here on the old handle matches no channel.
    s.channelHandles[index] = handle;
    return handle;
}

// A stale handle cannot hit a newer sound: if start 5 ended on channel 0 and start 9 took the
// channel over, stopping 5 finds nothing.
void SdlMixerAudioEngine::stopEffect(EffectHandle handle) {
    int channel = impl_->channelOf(handle);
    if (channel >= 0) {
        impl_->haltChannel(channel);
    }
}

bool SdlMixerAudioEngine::isEffectPlaying(EffectHandle handle) const {
    return impl_->channelOf(handle) >= 0;
}

void SdlMixerAudioEngine::stopAllEffects() {
    if (isDeviceOpen()) {
        Mix_HaltChannel(-1);
        std::fill(impl_->channelHandles.begin(), impl_->channelHandles.end(), kNoEffect);
    }
}

void SdlMixerAudioEngine::pauseAllEffects() {
    if (isDeviceOpen()) {
        // -1 means all channels. The paused ones stay occupied, so freeChannel() passes over them
        // and later starts may make the set grow.
        Mix_Pause(-1);
    }
}

void SdlMixerAudioEngine::resumeAllEffects() {
    if (isDeviceOpen()) {
        Mix_Resume(-1);
    }
}

void SdlMixerAudioEngine::setEffectsVolume(float volume) {
    Impl& s = *impl_;
    s.effectsVolume = clampUnit(volume);
    if (!isDeviceOpen()) {
        return;
    }
    for (int channel = 0; channel < s.channelCount(); ++channel) {
        auto index = static_cast<std::size_t>(channel);
        if (s.channelHandles[index] != kNoEffect) {
            // Computed from the stored gain, not from the channel's present volume, so nothing is
            // lost on the way: a gain of 0.5 is back at 64 after the effects volume goes to 0 and
            // returns to 1.
            Mix_Volume(channel, toMixerVolume(s.channelGains[index] * s.effectsVolume));
        }
    }
}

float SdlMixerAudioEngine::getEffectsVolume() const {
    return impl_->effectsVolume;
}

void SdlMixerAudioEngine::preloadEffect(const std::string& path) {
    if (impl_->open()) {
        impl_->loadChunk(path);
    }
}

void SdlMixerAudioEngine::unloadEffect(const std::string& path) {
    Impl& s = *impl_;
    // Does not open the device: chunks are loaded only while it is open, so otherwise there is
    // nothing to release.
    if (!isDeviceOpen()) {
        return;
    }
    auto it = s.chunks.find(resolve(path));
    if (it == s.chunks.end()) {
        // The keys are full paths, so this second lookup succeeds only when the caller passed one.
        it = s.chunks.find(path);  // the file may be gone since it was loaded
    }
    if (it == s.chunks.end()) {
        return;
    }
    for (int channel = 0; channel < s.channelCount(); ++channel) {
        // Every start of the chunk is halted before its samples are freed. Mix_GetChunk() may also
        // name the chunk on a channel that has already finished; halting that one merely clears
        // its old handle.
        if (Mix_GetChunk(channel) == it->second) {
            s.haltChannel(channel);
        }
    }
    Mix_FreeChunk(it->second);
    s.chunks.erase(it);
}

int SdlMixerAudioEngine::channelOfEffect(EffectHandle handle) const {
    return impl_->channelOf(handle);
}

int SdlMixerAudioEngine::mixingChannels() const {
    // 0 until the device has opened, since the channels are allocated there.
    return impl_->channelCount();
}

}  // namespace engine
