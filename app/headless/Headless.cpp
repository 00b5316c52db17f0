/*
 * Starts a headless run and hands it over to the command loop. The paths in the options are
 * checked first, then a Session is built from the settings and launched, and one JSON line on
 * standard output tells whether the game is ready. Commands are read only after a successful ready
 * line, from the script if one was opened, else from standard input. Early failures have their own
 * exit codes: 2 for an unusable path, 1 for a failed launch, kDataFaultExitCode for a data fault.
 */
#include "app/headless/Headless.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/CommandLine.h"
#include "app/DataTrouble.h"
#include "app/headless/Commands.h"
#include "app/headless/Session.h"
#include "engine/store/KeyValueStore.h"
#include "game/DataFault.h"
#include "game/GameManager.h"

int runHeadless(const CommandLine& options) {
    std::ifstream script;
    if (!options.script.empty()) {
        script.open(options.script);
        if (!script) {
            std::fprintf(stderr, "lumora: cannot read the script %s\n", options.script.c_str());
            return 2;
        }
    }
    if (!options.screenshotDir.empty()) {
        // The error code is tested, not the return value: create_directories also returns false
        // when the directory already exists, which is fine here.
        std::error_code ec;
        std::filesystem::create_directories(options.screenshotDir, ec);
        if (ec) {
            std::fprintf(stderr, "lumora: cannot make the screenshot directory %s: %s\n",
                         options.screenshotDir.c_str(), ec.message().c_str());
            return 2;
        }
    }

    headless::Session::Settings settings;
    settings.startUnixSeconds = options.clock.value_or(CommandLine::kDefaultClock);
    settings.seed = options.seed.value_or(CommandLine::kDefaultSeed);
    settings.screenshotDir = options.screenshotDir;
    settings.window = options.window;
    headless::Session session(settings);
    if (!session.launch()) {
        const std::string why = session.windowError().empty()
                                    ? "the game did not launch"
                                    : "--window: " + session.windowError();
        headless::writeReply(std::cout, {{"ok", false}, {"error", why}});
        return 1;
    }
    // launch() can return true although a data fault was noted, so this check must come before the
    // ready line.
    if (dataFault::first()) {
        headless::writeReply(std::cout, headless::dataFaultReply());
        return kDataFaultExitCode;
    }
    headless::writeReply(std::cout,
                         {{"ok", true},
                          {"ready", true},
                          {"save", engine::KeyValueStore::getInstance().openReport().path},
                          {"time", session.unixSeconds()},
                          {"seed", settings.seed},
                          {"screen", GameManager::getInstance()->currentScreenId}});
    return headless::runCommands(script.is_open() ? static_cast<std::istream&>(script) : std::cin,
                                 std::cout, session);
}
