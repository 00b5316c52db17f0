// The lumora program: the game in a window, or with --headless driven by commands.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/DataRoot.h"
#include "app/DataTrouble.h"
#include "app/DevReload.h"
#include "app/SaveAccess.h"
#include "app/headless/Headless.h"
#include "engine/audio/SdlMixerAudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/XdgDirs.h"
#include "engine/render/Window.h"
#include "engine/scene/Application.h"
#include "engine/store/KeyValueStore.h"
#include "game/BookLint.h"
#include "game/DataCheck.h"
#include "game/DataFault.h"
#include "game/GameRandom.h"
#include "platform/Config.h"
#include "platform/Host.h"
#include "platform/LinuxHost.h"
#include "screens/ScreenRegistry.h"

namespace {

// The speakers, or silence when no audio device opens. The device is opened once the
// first frame is on the screen (opening it can take a tenth of a second), before
// anything asks for a sound; a request before that opens it on the spot.
engine::SdlMixerAudioEngine* installAudio() {
    auto mixer = std::make_unique<engine::SdlMixerAudioEngine>();
    engine::SdlMixerAudioEngine* speakers = mixer.get();
    engine::AudioEngine::install(std::move(mixer));
    return speakers;
}

void openAudio(engine::SdlMixerAudioEngine* speakers) {
    if (&engine::AudioEngine::getInstance() != speakers || speakers->openDevice()) {
        return;
    }
    engine::logWarning("main", "no audio device: the game plays without sound");
    engine::AudioEngine::install(std::make_unique<engine::SilentAudioEngine>());
}

int runWindow(const CommandLine& options) {
    engine::DisplayProbe probe = engine::Window::probeDisplay();
    if (!probe.available) {
        std::fprintf(stderr,
                     "lumora: no display is available (%s).\n"
                     "Start it from a desktop session, or run it without a window: "
                     "./build/lumora --headless\n",
                     probe.reason.c_str());
        return 1;
    }
    if (options.seed) {
        gameRandom::seed(*options.seed);
    }
    platform::Host::install(std::make_unique<platform::LinuxHost>(platform::Config::get()));
    engine::SdlMixerAudioEngine* speakers = installAudio();
    int status = 0;
    {
        AppDelegate app;
        // Beside the analytics log: state of this machine's desktop, not of the game.
        engine::Application::setWindowPlacementFile(
            (engine::xdgBaseDirectory("XDG_STATE_HOME", ".local/state") / "lumora" / "window.txt")
                .string());
        status =
            engine::Application::runWindowed(app, "Lumora", [speakers] { openAudio(speakers); });
    }
    // The mixer's device and the host's notification thread end before static teardown.
    engine::AudioEngine::install(nullptr);
    platform::Host::install(nullptr);
    return status;
}

// Puts the folder of --book's file before res/ on the search paths, so that the game
// reads that file as its scenario book.
bool useBook(const std::string& file, std::string& error) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(file, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        error = "--book: no such file: " + file;
        return false;
    }
    engine::FileUtils::getInstance().addSearchPath(path.parent_path().string(), true);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Pictures are decoded into buffers of up to 16 MB that live only until their upload.
    // glibc raises its mmap threshold to the size of each such buffer freed, so that the
    // next ones come from the heap, where freed space is seldom given back: in a window
    // that kept about 80 MB of freed pixels resident. A fixed threshold (the default
    // value, which turns the raising off) gives each large buffer a mapping of its own,
    // returned to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    CommandLine options = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr, "lumora: %s\n%s", options.error.c_str(), CommandLine::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    // Before anything formats a date.
    if (!options.timeZone.empty()) {
        setenv("TZ", options.timeZone.c_str(), 1);
        tzset();
    }

    platform::Config config;
    std::string configError;
    if (!platform::Config::load(options.configFile, config, configError)) {
        std::fprintf(stderr, "lumora: the settings cannot be used: %s\n", configError.c_str());
        return 2;
    }
    platform::Config::set(config);

    auto& files = engine::FileUtils::getInstance();
    // Absolute, since the full paths found under it are looked up again as they stand.
    const std::string root = options.dataDir.empty() ? defaultDataRoot() : options.dataDir;
    std::error_code rootError;
    const std::filesystem::path absoluteRoot = std::filesystem::absolute(root, rootError);
    files.setResourceRoot(rootError ? root : absoluteRoot.lexically_normal().string());
    files.addSearchPath("res");
    if (!options.book.empty()) {
        std::string bookError;
        if (!useBook(options.book, bookError)) {
            std::fprintf(stderr, "lumora: %s\n", bookError.c_str());
            return 2;
        }
    }
    // --dev: the book compiled from the story source goes first on the search paths
    // and is compiled again, from the frame loop, whenever the source changes.
    std::unique_ptr<DevReload> dev;
    if (options.dev) {
        std::string devError;
        if (!(dev = startDevReload(options, devError))) {
            std::fprintf(stderr, "lumora: %s\n", devError.c_str());
            return 2;
        }
    }
    if (!options.saveDir.empty()) {
        engine::KeyValueStore::setDefaultPath(
            (std::filesystem::path(options.saveDir) / engine::KeyValueStore::kFileName).string());
    }
    // One copy of the game per save, and never a new game over a save it cannot read.
    SaveAccess save = openSave(!options.headless);
    if (!save.proceed) {
        return save.exitCode;
    }

    // The scenario book is shipped content; one that cannot be used stops the game here
    // with the file and the place that is wrong, rather than somewhere in play.
    std::string bookError;
    const std::shared_ptr<const engine::ValueMap> book = bookLint::loadChecked(bookError);
    if (!book) {
        std::fprintf(stderr, "lumora: the scenario book cannot be used: %s\n", bookError.c_str());
        if (!options.headless) {
            showUnusableData(bookError);
        }
        // A book named on the command line is the caller's mistake, like any bad option.
        return options.book.empty() ? 1 : 2;
    }
    // So are the rest of the game's files, and a screen without its file would stay
    // empty: every one is looked at now (docs/headless.md gives the cost).
    std::string dataError;
    if (!dataCheck::run(dataError)) {
        tellUnusableData(!options.headless, dataError);
        return 1;
    }
    if (!dataCheck::checkBookPictures(*book, dataError)) {
        tellUnusableData(!options.headless, dataError);
        return options.book.empty() ? 1 : 2;
    }

    registerScreens();
    // A file that fails later, in play, stops the game as well (kDataFaultExitCode).
    installDataFaultHandler(!options.headless);
    const int status = options.headless ? runHeadless(options) : runWindow(options);
    return dataFault::first() ? kDataFaultExitCode : status;
}
