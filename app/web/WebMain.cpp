// The lumora program in a browser tab. The page's script (page.js) has, before main
// runs, mounted the persisted save folder and loaded it from IndexedDB, and written the
// site's config.json (if any) as a settings file. The first package holds what the
// splash and loading screens need; the rest is fetched after the first frame. main sets
// the game up as the desktop program does, hands the frame step to the browser and
// returns; the game then lives as long as the page.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "engine/audio/SdlMixerAudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/store/KeyValueStore.h"
#include "game/BookLint.h"
#include "platform/Config.h"
#include "platform/Host.h"
#include "platform/WebHost.h"
#include "screens/ScreenRegistry.h"

namespace {

// Where page.js mounts the IndexedDB-backed folder and writes the settings.
constexpr const char* kSaveDir = "/save";
constexpr const char* kConfigFile = "/config/lumora.conf";

// clang-format off
EM_JS(void, lumoraPersistSave, (), {
    if (Module.lumoraSave) Module.lumoraSave.persist();
});
EM_JS(void, lumoraFetchRest, (), {
    if (Module.lumoraRest) Module.lumoraRest.start();
});
EM_JS(void, lumoraStopped, (const char* why), {
    if (Module.lumoraStopped) Module.lumoraStopped(UTF8ToString(why));
});
// clang-format on

// What the save folder's files looked like when they were last handed to IndexedDB:
// each frame compares, so that every flush is persisted right after it is written.
struct SaveStamp {
    long long dbTime = -1, dbSize = -1, walTime = -1, walSize = -1;
    bool operator==(const SaveStamp&) const = default;
};

SaveStamp currentStamp() {
    SaveStamp stamp;
    struct stat st {};
    const std::string db = std::string(kSaveDir) + "/" + engine::KeyValueStore::kFileName;
    if (::stat(db.c_str(), &st) == 0) {
        stamp.dbTime =
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        stamp.dbSize = static_cast<long long>(st.st_size);
    }
    if (::stat((db + "-wal").c_str(), &st) == 0) {
        stamp.walTime =
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        stamp.walSize = static_cast<long long>(st.st_size);
    }
    return stamp;
}

void persistWhenWritten() {
    static SaveStamp persisted;
    const SaveStamp now = currentStamp();
    if (now == persisted)
        return;
    persisted = now;
    lumoraPersistSave();
}

void openAudio(engine::SdlMixerAudioEngine* speakers) {
    if (&engine::AudioEngine::getInstance() != speakers || speakers->openDevice())
        return;
    engine::logWarning("main", "no audio device: the game plays without sound");
    engine::AudioEngine::install(std::make_unique<engine::SilentAudioEngine>());
}

int stop(const std::string& why) {
    engine::logError("main", "%s", why.c_str());
    lumoraStopped(why.c_str());
    return 1;
}

}  // namespace

int main() {
    // The line-break rules are in the site's cut-down ICU data file.
    setenv("ICU_DATA", "/icu", 1);

    platform::Config config;
    std::string configError;
    struct stat st {};
    const std::string configFile = ::stat(kConfigFile, &st) == 0 ? kConfigFile : "";
    if (!platform::Config::load(configFile, config, configError))
        return stop("config.json cannot be used: " + configError);
    platform::Config::set(config);

    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoot("/");
    files.addSearchPath("res");
    engine::KeyValueStore::setDefaultPath(std::string(kSaveDir) + "/" +
                                          engine::KeyValueStore::kFileName);
    engine::StoreOpenReport report = engine::KeyValueStore::getInstance().openReport();
    if (report.recovered)
        engine::logWarning("main", "save file was damaged (%s); kept as %s, started anew",
                           report.problem.c_str(), report.keptAs.c_str());
    if (!report.available)
        engine::logWarning("main", "save file unavailable (%s); progress is kept in memory",
                           report.error.c_str());

    std::string bookError;
    if (!bookLint::loadChecked(bookError))
        return stop("the scenario book cannot be used: " + bookError);

    registerScreens();
    platform::Host::install(std::make_unique<platform::WebHost>(platform::Config::get(), kSaveDir));
    auto mixer = std::make_unique<engine::SdlMixerAudioEngine>();
    engine::SdlMixerAudioEngine* speakers = mixer.get();
    engine::AudioEngine::install(std::move(mixer));

    // The delegate lives as long as the page.
    static AppDelegate app;
    if (!engine::Application::runInBrowser(
            app, "Lumora",
            [speakers] {
                openAudio(speakers);
                // The data the first screens do not need comes once they show.
                lumoraFetchRest();
            },
            persistWhenWritten))
        return stop("the game could not start (see the log)");
    return 0;
}
