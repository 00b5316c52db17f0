// The lumora program. Until the screens exist it opens the game's services (resource
// paths, save store) and a portrait window that answers to the window lifecycle; with
// --headless it serves save-store commands on standard input.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessCommands.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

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

// A portrait window at the design aspect ratio, drawn as an empty white client with
// its blue header bar, until the screens arrive.
int runWindow() {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Lumora");
    // Without a desktop SDL falls back to its offscreen driver, which shows nothing:
    // only accept that when it was asked for.
    const char* reason = nullptr;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        reason = SDL_GetError();
    } else if (!std::getenv("SDL_VIDEODRIVER")) {
        const std::string driver = SDL_GetCurrentVideoDriver();
        if (driver == "offscreen" || driver == "dummy")
            reason = "no X11 or Wayland display";
    }
    if (reason) {
        std::fprintf(stderr,
                     "lumora: no display is available (%s).\n"
                     "Start it from a desktop session, or run it without a window: "
                     "./build/lumora --headless\n",
                     reason);
        SDL_Quit();
        return 1;
    }
    SDL_StopTextInput();
    SDL_Window* window =
        SDL_CreateWindow("Lumora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 400, 710,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "lumora: cannot open a window: %s\n", SDL_GetError());
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    bool running = true, minimised = false;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                running = false;
            if (event.type == SDL_WINDOWEVENT) {
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    minimised = true;
                    store.flush();
                    store.checkpoint();
                } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                    minimised = false;
                }
            }
        }
        if (minimised) {
            SDL_Delay(50);  // a minimised window's present returns at once
            continue;
        }
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawColor(renderer, 32, 153, 254, 255);
        SDL_Rect header{0, 0, w, w * 116 / 640};
        SDL_RenderFillRect(renderer, &header);
        SDL_RenderPresent(renderer);
    }
    store.flush();
    store.checkpoint();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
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

    if (options.headless) {
        return runHeadlessCommands(std::cin, std::cout, engine::KeyValueStore::getInstance());
    }
    return runWindow();
}
