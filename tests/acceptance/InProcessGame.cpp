#include "tests/acceptance/InProcessGame.h"

#include <unistd.h>

#include <filesystem>

#include "app/headless/Commands.h"
#include "app/headless/Session.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/TextureCache.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameManager.h"
#include "screens/ScreenRegistry.h"

namespace acceptance {

void InProcessGame::prepareProcess() {
    static const bool prepared = [] {
        auto& files = engine::FileUtils::getInstance();
        files.setResourceRoot(LUMORA_BINARY_DIR);
        files.addSearchPath("res");
        const auto dir = std::filesystem::temp_directory_path() /
                         ("lumora-acceptance-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::KeyValueStore::setDefaultPath((dir / engine::KeyValueStore::kFileName).string());
        registerScreens();
        return true;
    }();
    (void)prepared;
}

engine::KeyValueStore& InProcessGame::store() {
    prepareProcess();
    return engine::KeyValueStore::getInstance();
}

Save InProcessGame::snapshot() {
    Save save;
    engine::KeyValueStore& s = store();
    for (const std::string& key : s.allKeys()) {
        if (std::optional<engine::StoreValue> value = s.getValueForKey(key)) {
            save.emplace_back(key, *value);
        }
    }
    return save;
}

InProcessGame::InProcessGame(const Save& save, std::uint64_t seed, std::int64_t clock) {
    engine::KeyValueStore& s = store();
    for (const std::string& key : s.allKeys()) {
        s.deleteValueForKey(key);
    }
    for (const auto& [key, value] : save) {
        switch (value.type) {
            case engine::StoreValueType::Bool:
                s.setBoolForKey(key, value.boolValue);
                break;
            case engine::StoreValueType::Integer:
                s.setIntegerForKey(key, value.intValue);
                break;
            case engine::StoreValueType::Float:
                s.setFloatForKey(key, value.floatValue);
                break;
            case engine::StoreValueType::String:
                s.setStringForKey(key, value.stringValue);
                break;
        }
    }
    s.flush();
    *GameManager::getInstance() = GameManager();

    headless::Session::Settings settings;
    settings.startUnixSeconds = clock;
    settings.seed = seed;
    session_ = std::make_unique<headless::Session>(settings);
    launched_ = session_->launch();
}

InProcessGame::~InProcessGame() {
    session_.reset();
    // The texture cache and the glyph atlas know their renderer by its address, and the
    // next game's renderer may well be made where this one was: show them, for a moment,
    // a renderer that lives as long as the process, so that they start over with the
    // next one.
    // (Their note that they dropped textures says nothing here.)
    static engine::NullRenderer between(engine::Size(640, 1136));
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    engine::Director& d = *engine::Director::getInstance();
    d.useRenderer(&between);
    engine::TextureCache::getInstance().refresh();
    engine::Label::getGlyphAtlas();
    d.useRenderer(nullptr);
    engine::setLogSink({});
}

nlohmann::json InProcessGame::operator()(const std::string& command) {
    // The players read plain JSON; the protocol's replies keep their fields in order.
    const nlohmann::ordered_json reply = headless::runCommand(*session_, command);
    return nlohmann::json::parse(
        reply.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), nullptr,
        false);
}

engine::Director& InProcessGame::director() {
    return session_->director();
}

}  // namespace acceptance
