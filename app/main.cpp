// The lumora program: the game in a window, or with --headless driven by commands.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/HeadlessCommands.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Window.h"
#include "engine/scene/Application.h"
#include "engine/store/KeyValueStore.h"
#include "game/BookLint.h"
#include "screens/ScreenRegistry.h"

namespace {

std::string programDirectory() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

void reportStore(const engine::KeyValueStore& store) {
    engine::StoreOpenReport report = store.openReport();
    if (report.recovered) {
        engine::logWarning("main", "save file was damaged (%s); kept as %s, started anew",
                           report.problem.c_str(), report.keptAs.c_str());
    }
    if (!report.available) {
        engine::logWarning("main", "save file unavailable (%s); progress is kept in memory",
                           report.error.c_str());
    }
}

int runWindow() {
    engine::DisplayProbe probe = engine::Window::probeDisplay();
    if (!probe.available) {
        std::fprintf(stderr,
                     "lumora: no display is available (%s).\n"
                     "Start it from a desktop session, or run it without a window: "
                     "./build/lumora --headless\n",
                     probe.reason.c_str());
        return 1;
    }
    AppDelegate app;
    return engine::Application::runWindowed(app, "Lumora");
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine options = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr, "lumora: %s\n%s", options.error.c_str(), CommandLine::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }

    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoot(options.dataDir.empty() ? programDirectory() : options.dataDir);
    files.addSearchPath("res");
    if (!options.saveDir.empty()) {
        engine::KeyValueStore::setDefaultPath(
            (std::filesystem::path(options.saveDir) / engine::KeyValueStore::kFileName).string());
    }
    reportStore(engine::KeyValueStore::getInstance());

    // The scenario book is shipped content; one that cannot be used stops the game here
    // with the file and the place that is wrong, rather than somewhere in play.
    engine::ValueMap book;
    std::string bookError;
    if (!bookLint::loadChecked(book, bookError)) {
        std::fprintf(stderr, "lumora: the scenario book cannot be used: %s\n", bookError.c_str());
        return 1;
    }

    registerScreens();
    if (options.headless) {
        return runHeadlessCommands(std::cin, std::cout, engine::KeyValueStore::getInstance());
    }
    return runWindow();
}
