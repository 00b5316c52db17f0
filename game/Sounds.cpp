/*
 * Plays music and effects by number through the audio engine and keeps what was started in the
 * key-value store. A play request checks its on/off key, looks up the file in the sound table,
 * resolves the path, starts the sound and then stores the music id or the effect handle. Later
 * calls depend on that stored state: playBgm compares the requested id with it, and stopSe takes
 * its handle from it.
 */
#include "game/Sounds.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/DataFault.h"
#include "game/SaveKeys.h"

namespace {
engine::KeyValueStore& store() {
    return engine::KeyValueStore::getInstance();
}
engine::AudioEngine& audio() {
    return engine::AudioEngine::getInstance();
}
}  // namespace

std::string Sounds::fileForId(int id) {
    engine::ValueMap table;
    std::string error;
    // An unreadable table is also reported as a data fault, while a missing entry is only logged;
    // callers take the empty result of both as nothing to play.
    if (!engine::FileUtils::getInstance().readValueMap(kTableFile, table, error)) {
        engine::logError("sound", "%s", error.c_str());
        dataFault::report(kTableFile, error);
        return {};
    }
    auto entry = table.find(std::to_string(id));
    if (entry == table.end() || entry->second.asString().empty()) {
        engine::logError("sound", "%s has no sound %d", kTableFile, id);
        return {};
    }
    return entry->second.asString();
}

void Sounds::playBgm(int id, bool loop) {
    // Set before the early returns, so a request for the music already on still undoes an earlier
    // setBgmVolume.
    audio().setBackgroundMusicVolume(1.0f);
    if (!store().getBoolForKey(saveKey::kBgmOn, true)) {
        return;
    }
    const int playing = store().getIntegerForKey(saveKey::kPlayBgmId, 0);
    // With 3 playing, a request for 5 stops 3 here and goes on to start 5.
    if (isPlayBgm() && id != playing) {
        stopBgm();
    }
    if (id == playing) {
        return;
    }
    const std::string file = fileForId(id);
    if (file.empty()) {
        return;
    }
    audio().playBackgroundMusic(getFullPath(file.c_str()), loop);
    store().setIntegerForKey(saveKey::kPlayBgmId, id);
    store().flush();
}

void Sounds::stopBgm() {
    audio().stopBackgroundMusic();
    // 0 means no music to playBgm, so the same id can start again after a stop.
    store().setIntegerForKey(saveKey::kPlayBgmId, 0);
    store().flush();
}

bool Sounds::isPlayBgm() {
    return audio().isBackgroundMusicPlaying();
}

float Sounds::getBgmVolume() {
    return audio().getBackgroundMusicVolume();
}

void Sounds::setBgmVolume(float volume) {
    // A volume of 0 goes to the engine and keeps the stored id; only a value below 0 clears it.
    if (volume < 0) {
        stopBgm();
    } else {
        audio().setBackgroundMusicVolume(volume);
    }
}

void Sounds::playSE(int id) {
    playSE(id, false);
}

void Sounds::playSE(int id, bool loop) {
    if (!store().getBoolForKey(saveKey::kSeOn, true)) {
        return;
    }
    const std::string file = fileForId(id);
    if (file.empty()) {
        return;
    }
    const engine::AudioEngine::EffectHandle handle =
        audio().playEffect(getFullPath(file.c_str()), loop, 1.0f, 0.0f, 1.0f);
    store().setIntegerForKey(saveKey::soundEffectHandle(id), static_cast<int>(handle));
    store().flush();
}

void Sounds::stopSe(int id) {
    const int handle = store().getIntegerForKey(saveKey::soundEffectHandle(id), 0);
    audio().stopEffect(static_cast<engine::AudioEngine::EffectHandle>(handle));
}

std::string Sounds::getFullPath(const char* file) {
    std::string path = engine::FileUtils::getInstance().fullPathForFilename(file);
    // Not there (yet): the audio engine is given the name, which it resolves itself; in
    // a browser the music is fetched when first played, so it is not there before.
    if (path.empty())
        path = file;
    engine::logInfo("sound", "play:%s", path.c_str());
    return path;
}
