/*
 * Keeps two views of the sound the game asked for: a log of AudioCall entries and the state that
 * those requests lead to. The playback methods append to the log through record() and, where a
 * request changes something, update the music fields or the effects_ map; the queries read that
 * state and log nothing. Being in effects_ is what makes an effect live, so stopping, unloading
 * and running out of time are all erasures. Time moves only through advanceTime().
 */
#include "engine/audio/SilentAudioEngine.h"

#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {

// There is no default case, so a compiler that checks enum switches can report a Kind added
// without a name. The "?" is reached only by a value outside the enumerators.
const char* kindName(AudioCall::Kind kind) {
    switch (kind) {
        case AudioCall::Kind::PlayMusic:
            return "playBackgroundMusic";
        case AudioCall::Kind::StopMusic:
            return "stopBackgroundMusic";
        case AudioCall::Kind::PauseMusic:
            return "pauseBackgroundMusic";
        case AudioCall::Kind::ResumeMusic:
            return "resumeBackgroundMusic";
        case AudioCall::Kind::SetMusicVolume:
            return "setBackgroundMusicVolume";
        case AudioCall::Kind::PlayEffect:
            return "playEffect";
        case AudioCall::Kind::StopEffect:
            return "stopEffect";
        case AudioCall::Kind::StopAllEffects:
            return "stopAllEffects";
        case AudioCall::Kind::PauseAllEffects:
            return "pauseAllEffects";
        case AudioCall::Kind::ResumeAllEffects:
            return "resumeAllEffects";
        case AudioCall::Kind::SetEffectsVolume:
            return "setEffectsVolume";
        case AudioCall::Kind::PreloadEffect:
            return "preloadEffect";
        case AudioCall::Kind::UnloadEffect:
            return "unloadEffect";
    }
    return "?";
}

}  // namespace

// Prints just the fields that the kind uses, since the others hold their defaults. A requested
// volume of 1.5 comes out as "setBackgroundMusicVolume 1.5", because the entry holds the value
// from before clamping.
std::string AudioCall::describe() const {
    const char* name = kindName(kind);
    switch (kind) {
        case Kind::PlayMusic:
            return formatString("%s %s loop=%d", name, path.c_str(), loop ? 1 : 0);
        case Kind::PlayEffect:
            return formatString("%s %s loop=%d pitch=%g pan=%g gain=%g -> %u", name, path.c_str(),
                                loop ? 1 : 0, static_cast<double>(pitch), static_cast<double>(pan),
                                static_cast<double>(gain), handle);
        case Kind::StopEffect:
            return formatString("%s %u", name, handle);
        case Kind::SetMusicVolume:
        case Kind::SetEffectsVolume:
            return formatString("%s %g", name, static_cast<double>(volume));
        case Kind::PreloadEffect:
        case Kind::UnloadEffect:
            return formatString("%s %s", name, path.c_str());
        default:
            return name;
    }
}

void SilentAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record({.kind = AudioCall::Kind::PlayMusic, .path = path, .loop = loop});
    // A non-empty musicPath_ marks music as on, so a new track replaces the old one without a stop
    // entry in the log. It starts unpaused even if the old one was paused.
    musicPath_ = path;
    musicLoop_ = loop;
    musicPaused_ = false;
}

void SilentAudioEngine::stopBackgroundMusic() {
    record({.kind = AudioCall::Kind::StopMusic});
    musicPath_.clear();
    musicLoop_ = false;
    musicPaused_ = false;
}

void SilentAudioEngine::pauseBackgroundMusic() {
    record({.kind = AudioCall::Kind::PauseMusic});
    // With no track on, the request is logged but sets no flag, so musicPaused_ is true only while
    // there is a track.
    if (!musicPath_.empty()) {
        musicPaused_ = true;
    }
}

void SilentAudioEngine::resumeBackgroundMusic() {
    record({.kind = AudioCall::Kind::ResumeMusic});
    musicPaused_ = false;
}

void SilentAudioEngine::setBackgroundMusicVolume(float volume) {
    record({.kind = AudioCall::Kind::SetMusicVolume, .volume = volume});
    musicVolume_ = clampUnit(volume);
}

AudioEngine::EffectHandle SilentAudioEngine::playEffect(const std::string& path, bool loop,
                                                        float pitch, float pan, float gain) {
    EffectHandle handle = nextHandle_++;
    // The counter steps over kNoEffect when it comes round to it, so that value is not handed out
    // for a live effect.
    if (nextHandle_ == kNoEffect) {
        nextHandle_ = 1;
    }
    // A remaining time of 0 means no limit, which is why looping effects ignore effectDuration_.
    // The duration is copied here, so a later setEffectDuration() does not touch effects already
    // started.
    effects_[handle] = LiveEffect{
        .path = path, .loop = loop, .paused = false, .remaining = loop ? 0.0f : effectDuration_};
    record({.kind = AudioCall::Kind::PlayEffect,
            .path = path,
            .loop = loop,
            .handle = handle,
            .pitch = pitch,
            .pan = pan,
            .gain = gain});
    return handle;
}

void SilentAudioEngine::stopEffect(EffectHandle handle) {
    record({.kind = AudioCall::Kind::StopEffect, .handle = handle});
    // An unknown or already ended handle erases nothing, so a second stop changes only the log.
    effects_.erase(handle);
}

bool SilentAudioEngine::isEffectPlaying(EffectHandle handle) const {
    return effects_.count(handle) != 0;
}

void SilentAudioEngine::stopAllEffects() {
    record({.kind = AudioCall::Kind::StopAllEffects});
    effects_.clear();
}

void SilentAudioEngine::pauseAllEffects() {
    record({.kind = AudioCall::Kind::PauseAllEffects});
    // Marks just the effects live now; one started after this call begins unpaused and its time
    // runs.
    for (auto& [handle, effect] : effects_) {
        effect.paused = true;
    }
}

void SilentAudioEngine::resumeAllEffects() {
    record({.kind = AudioCall::Kind::ResumeAllEffects});
    for (auto& [handle, effect] : effects_) {
        effect.paused = false;
    }
}

void SilentAudioEngine::setEffectsVolume(float volume) {
    record({.kind = AudioCall::Kind::SetEffectsVolume, .volume = volume});
    effectsVolume_ = clampUnit(volume);
}

void SilentAudioEngine::preloadEffect(const std::string& path) {
    record({.kind = AudioCall::Kind::PreloadEffect, .path = path});
}

void SilentAudioEngine::unloadEffect(const std::string& path) {
    record({.kind = AudioCall::Kind::UnloadEffect, .path = path});
    // Ends every live effect whose path string is equal, paused and looping ones included. Another
    // spelling of the same file does not match.
    std::erase_if(effects_, [&path](const auto& entry) { return entry.second.path == path; });
}

std::vector<AudioEngine::EffectHandle> SilentAudioEngine::liveEffects() const {
    std::vector<EffectHandle> handles;
    handles.reserve(effects_.size());
    for (const auto& [handle, effect] : effects_) {
        handles.push_back(handle);
    }
    return handles;
}

std::string SilentAudioEngine::effectPath(EffectHandle handle) const {
    auto it = effects_.find(handle);
    return it == effects_.end() ? std::string() : it->second.path;
}

bool SilentAudioEngine::isEffectPaused(EffectHandle handle) const {
    auto it = effects_.find(handle);
    return it != effects_.end() && it->second.paused;
}

void SilentAudioEngine::advanceTime(float seconds) {
    // Written as a negated test so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0.0f)) {
        return;
    }
    for (auto it = effects_.begin(); it != effects_.end();) {
        LiveEffect& effect = it->second;
        if (effect.remaining > 0.0f && !effect.paused) {
            effect.remaining -= seconds;
            // A used-up effect must leave the map at once, since a stored 0 or less would read as
            // no limit. With 1 second left, two steps of 0.75 leave 0.25 and then -0.5, which ends
            // it. erase() returns the next entry, so this path skips the ++it.
            if (effect.remaining <= 0.0f) {
                it = effects_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace engine
