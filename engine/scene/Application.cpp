#include "engine/scene/Application.h"

#include <signal.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/ProcessStats.h"
#include "engine/base/Utf8.h"
#include "engine/core/Clock.h"
#include "engine/render/DeferredTexture.h"
#include "engine/render/UnchangedFrameFilter.h"
#include "engine/render/Window.h"
#include "engine/render/WindowPlacement.h"
#include "engine/scene/Director.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

Application::TextHandler& textHandler() {
    static Application::TextHandler handler;
    return handler;
}

Application::KeyHandler& keyHandler() {
    static Application::KeyHandler handler;
    return handler;
}

std::string& placementFile() {
    static std::string file;
    return file;
}

Window*& currentWindow() {
    static Window* window = nullptr;
    return window;
}

// Set by SIGUSR1: the loop then logs its frame counters (docs/benchmarks.md).
volatile std::sig_atomic_t reportAsked = 0;

extern "C" void askForReport(int) {
    reportAsked = 1;
}

}  // namespace

int Application::runWindowed(ApplicationDelegate& delegate, const std::string& title,
                             const std::function<void()>& afterFirstFrame) {
    std::string error;
    std::optional<WindowPlacement> remembered;
    if (!placementFile().empty()) {
        std::string placementError;
        remembered = readWindowPlacement(placementFile(), placementError);
        if (!placementError.empty())
            logWarning("Window", "%s; the window opens at its default place",
                       placementError.c_str());
    }
    std::unique_ptr<Window> window = Window::open(title, error, remembered);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    currentWindow() = window.get();
    Director* director = Director::getInstance();
    // A frame that looks like the last one presented is neither rasterised nor presented.
    UnchangedFrameFilter screen(window->renderer());
    director->useRenderer(&screen);
    if (!delegate.applicationDidFinishLaunching()) {
        director->reset();
        director->useRenderer(nullptr);
        currentWindow() = nullptr;
        return 1;
    }
    BackgroundDecoder decoder;
    struct sigaction report {};
    report.sa_handler = askForReport;
    sigemptyset(&report.sa_mask);
    report.sa_flags = SA_RESTART;
    struct sigaction previousReport {};
    sigaction(SIGUSR1, &report, &previousReport);

    const Clock& clock = Clock::get();
    {
        FrameLoop loop(delegate, *window, screen, afterFirstFrame, &decoder);
        for (;;) {
            const double start = clock.monotonicSeconds();
            const FrameLoop::Step step = loop.step();
            if (step == FrameLoop::Step::Quit)
                break;
            if (reportAsked) {
                reportAsked = 0;
                loop.logCounters();
            }
            if (step == FrameLoop::Step::Background) {
                // Nothing is drawn; wait for the window to come back instead of spinning.
                WindowEvent event;
                if (window->waitEvent(event, 200))
                    loop.dispatch(event);
                continue;
            }
            // Vsync paces presented frames; this keeps the loop at the animation interval
            // where the present returns at once or the frame was not presented.
            const double wait =
                director->getAnimationInterval() - (clock.monotonicSeconds() - start);
            if (wait > 0.001)
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
        sigaction(SIGUSR1, &previousReport, nullptr);
        loop.logCounters();
    }
    if (!placementFile().empty()) {
        if (std::optional<WindowPlacement> place = window->placement()) {
            std::string placementError;
            if (!writeWindowPlacement(placementFile(), *place, placementError))
                logWarning("Window", "the window's place is not kept: %s", placementError.c_str());
        }
    }
    decoder.stop();
    director->reset();
    director->useRenderer(nullptr);
    currentWindow() = nullptr;
    return 0;
}

#ifdef __EMSCRIPTEN__

namespace {

// What the page's frame callback works with; it lives as long as the page.
struct BrowserGame {
    std::unique_ptr<Window> window;
    std::unique_ptr<UnchangedFrameFilter> screen;
    std::unique_ptr<FrameLoop> loop;
    std::function<void()> eachFrame;
};

BrowserGame*& browserGame() {
    static BrowserGame* game = nullptr;
    return game;
}

void browserFrame(void* arg) {
    auto* game = static_cast<BrowserGame*>(arg);
    if (game->loop->step() == FrameLoop::Step::Quit) {
        emscripten_cancel_main_loop();
        return;
    }
    if (game->eachFrame)
        game->eachFrame();
}

}  // namespace

bool Application::runInBrowser(ApplicationDelegate& delegate, const std::string& title,
                               const std::function<void()>& afterFirstFrame,
                               const std::function<void()>& eachFrame) {
    std::string error;
    auto game = std::make_unique<BrowserGame>();
    game->window = Window::open(title, error);
    if (!game->window) {
        logError("main", "%s", error.c_str());
        return false;
    }
    currentWindow() = game->window.get();
    Director* director = Director::getInstance();
    game->screen = std::make_unique<UnchangedFrameFilter>(game->window->renderer());
    director->useRenderer(game->screen.get());
    if (!delegate.applicationDidFinishLaunching())
        return false;
    // No worker thread in the page: pictures are decoded when first drawn.
    game->loop = std::make_unique<FrameLoop>(delegate, *game->window, *game->screen,
                                             afterFirstFrame, nullptr);
    game->eachFrame = eachFrame;
    browserGame() = game.release();
    // 0 frames a second: the browser's animation frames pace the loop, and it sends
    // none while the page is hidden.
    emscripten_set_main_loop_arg(browserFrame, browserGame(), 0, 0);
    return true;
}

}  // namespace engine

// Called by the page's script.
extern "C" {

// The page was hidden (1) or shown again (0): the background and foreground passages.
EMSCRIPTEN_KEEPALIVE void lumora_page_hidden(int hidden) {
    if (engine::BrowserGame* game = engine::browserGame())
        game->loop->setHidden(hidden != 0);
}

// Text from the HTML input laid over an edit box: kind 0 committed text, 1 the IME
// composition so far ("" when it ends), 2 Return, 3 Backspace, 4 Escape.
EMSCRIPTEN_KEEPALIVE void lumora_text_event(int kind, const char* text, int composing) {
    using engine::WindowEvent;
    using engine::WindowEventType;
    using engine::WindowKey;
    WindowEvent event;
    event.composing = composing != 0;
    switch (kind) {
        case 0:
            event.type = WindowEventType::TextInput;
            event.text = text ? text : "";
            break;
        case 1:
            event.type = WindowEventType::TextEditing;
            event.text = text ? text : "";
            event.editStart = static_cast<int>(engine::utf8::length(event.text));
            break;
        case 2:
        case 3:
        case 4:
            event.type = WindowEventType::KeyDown;
            event.key = kind == 2   ? WindowKey::Return
                        : kind == 3 ? WindowKey::Backspace
                                    : WindowKey::Escape;
            break;
        default:
            return;
    }
    if (event.type == WindowEventType::KeyDown)
        engine::Application::dispatchKey(event);
    else
        engine::Application::handleText(event);
}

}  // extern "C"

namespace engine {

#endif  // __EMSCRIPTEN__

void Application::handleText(const WindowEvent& event) {
    if (textHandler())
        textHandler()(event);
}

void Application::setWindowPlacementFile(const std::string& file) {
    placementFile() = file;
}

void Application::setTextHandler(TextHandler handler) {
    textHandler() = std::move(handler);
}

void Application::setKeyHandler(KeyHandler handler) {
    keyHandler() = std::move(handler);
}

bool Application::isFullscreenKey(const WindowEvent& event) {
    return event.type == WindowEventType::KeyDown &&
           (event.key == WindowKey::F11 || (event.key == WindowKey::Return && event.alt));
}

bool Application::dispatchKey(const WindowEvent& event) {
    if (textHandler()) {
        textHandler()(event);
        return true;
    }
    return keyHandler() && keyHandler()(event);
}

void Application::startTextInput(float x, float y, float width, float height) {
    Window* window = currentWindow();
    if (!window)
        return;
    Director* director = Director::getInstance();
    // Design points (y up) to window pixels (y down), the rectangle's top-left first.
    Vec2 topLeft = director->convertToUI({x, y + height});
    const float scale = director->getContentScale();
    window->startTextInput(Rect(topLeft.x, topLeft.y, width * scale, height * scale));
}

void Application::stopTextInput() {
    if (Window* window = currentWindow())
        window->stopTextInput();
}

}  // namespace engine
