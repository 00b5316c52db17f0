#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SilentAudioEngine.h"

namespace engine {

namespace {

std::unique_ptr<AudioEngine>& installedEngine() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    std::unique_ptr<AudioEngine>& engine = installedEngine();
    if (!engine) {
        engine = std::make_unique<SilentAudioEngine>();
    }
    return *engine;
}

void AudioEngine::install(std::unique_ptr<AudioEngine> engine) {
    // The previous back end goes first, so a device it holds is free for the new one.
    installedEngine().reset();
    installedEngine() = std::move(engine);
}

float AudioEngine::clampUnit(float value) {
    if (std::isnan(value)) {
        return 0.0f;
    }
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine
