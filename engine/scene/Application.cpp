#include "engine/scene/Application.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/ProcessStats.h"
#include "engine/core/Clock.h"
#include "engine/render/DeferredTexture.h"
#include "engine/render/UnchangedFrameFilter.h"
#include "engine/render/Window.h"
#include "engine/render/WindowPlacement.h"
#include "engine/scene/Director.h"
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

// The longest step one frame may take: after a stall, timers catch up over a few frames.
constexpr double kMaxFrameStep = 1.0;

// Set by SIGUSR1: the loop then logs its frame counters (docs/benchmarks.md).
volatile std::sig_atomic_t reportAsked = 0;

extern "C" void askForReport(int) {
    reportAsked = 1;
}

void logFrameCounters(const UnchangedFrameFilter& screen) {
    logInfo("footprint", "%llu frames run, %llu presented, %llu unchanged; peak resident %ld kB",
            static_cast<unsigned long long>(Director::getInstance()->getTotalFrames()),
            static_cast<unsigned long long>(screen.framesPresented()),
            static_cast<unsigned long long>(screen.framesSkipped()),
            process::peakResidentKilobytes());
}

// Where the program stands in its life: the window may report a minimise twice, or a
// quit while minimised, and each passage must run once.
struct LifeState {
    bool running = true;
    bool inBackground = false;
    bool firstFramePresented = false;
    std::uint64_t presentedAtMinimise = 0;  // frames presented when the window went
    std::uint64_t loopsAtMinimise = 0;      // director frames then
};

void dispatch(const WindowEvent& e, ApplicationDelegate& delegate, Window& window,
              UnchangedFrameFilter& screen, LifeState& life) {
    Director* director = Director::getInstance();
    TouchDispatcher& touches = director->getTouchDispatcher();
    switch (e.type) {
        case WindowEventType::Quit:
            // Quitting goes through the background first (unless the game is there
            // already), so the next launch catches up.
            if (!life.inBackground) {
                delegate.applicationDidEnterBackground();
            }
            life.running = false;
            break;
        case WindowEventType::Minimized:
            touches.cancelAllTouches();
            life.presentedAtMinimise = screen.framesPresented();
            life.loopsAtMinimise = director->getTotalFrames();
            logInfo("footprint", "minimised after %llu frames presented",
                    static_cast<unsigned long long>(life.presentedAtMinimise));
            if (!life.inBackground) {
                life.inBackground = true;
                delegate.applicationDidEnterBackground();
            }
            break;
        case WindowEventType::Restored:
            logInfo(
                "footprint", "restored: %llu frames presented and %llu run while minimised",
                static_cast<unsigned long long>(screen.framesPresented() -
                                                life.presentedAtMinimise),
                static_cast<unsigned long long>(director->getTotalFrames() - life.loopsAtMinimise));
            screen.invalidate();
            if (life.inBackground) {
                life.inBackground = false;
                delegate.applicationWillEnterForeground();
            }
            break;
        case WindowEventType::Resized:
            director->setFrameSize(Size(static_cast<float>(e.width), static_cast<float>(e.height)));
            screen.invalidate();
            break;
        case WindowEventType::MouseDown:
            if (e.button == MouseButton::Left)
                touches.touchBegan(0, director->convertToGL(e.position));
            break;
        case WindowEventType::MouseMove:
            if (e.leftHeld)
                touches.touchMoved(0, director->convertToGL(e.position));
            break;
        case WindowEventType::MouseUp:
            if (e.button == MouseButton::Left)
                touches.touchEnded(0, director->convertToGL(e.position));
            break;
        case WindowEventType::MouseWheel:
            touches.mouseWheel(director->convertToGL(e.position), e.wheel.y);
            break;
        case WindowEventType::KeyDown:
            if (Application::isFullscreenKey(e)) {
                // Held down, the key would flip the window back and forth.
                if (!e.repeat)
                    window.toggleFullscreen();
                break;
            }
            Application::dispatchKey(e);
            break;
        case WindowEventType::TextInput:
        case WindowEventType::TextEditing:
            if (textHandler())
                textHandler()(e);
            break;
    }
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
    double last = clock.monotonicSeconds();
    LifeState life;
    while (life.running) {
        WindowEvent event;
        while (life.running && window->pollEvent(event))
            dispatch(event, delegate, *window, screen, life);
        if (!life.running)
            break;
        if (window->takePictureLost())
            screen.invalidate();
        if (reportAsked) {
            reportAsked = 0;
            logFrameCounters(screen);
        }
        if (window->isMinimized()) {
            // Nothing is drawn; wait for the window to come back instead of spinning.
            if (window->waitEvent(event, 200))
                dispatch(event, delegate, *window, screen, life);
            last = clock.monotonicSeconds();
            continue;
        }
        const double now = clock.monotonicSeconds();
        const double dt = std::min(now - last, kMaxFrameStep);
        last = now;
        director->mainLoop(static_cast<float>(dt));
        if (!life.firstFramePresented && screen.framesPresented() > 0) {
            life.firstFramePresented = true;
            logInfo("footprint", "first frame presented %.0f ms after the process started",
                    process::millisecondsSinceStart());
            // From now on the pictures a screen being built refers to are decoded on
            // the worker thread, so that their first draw waits less or only uploads.
            TextureCache::getInstance().setBackgroundDecoder(&decoder);
            if (afterFirstFrame)
                afterFirstFrame();
        }
        // Vsync paces presented frames; this keeps the loop at the animation interval
        // where the present returns at once or the frame was not presented.
        const double spent = clock.monotonicSeconds() - now;
        const double wait = director->getAnimationInterval() - spent;
        if (wait > 0.001)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    sigaction(SIGUSR1, &previousReport, nullptr);
    logFrameCounters(screen);
    if (!placementFile().empty()) {
        if (std::optional<WindowPlacement> place = window->placement()) {
            std::string placementError;
            if (!writeWindowPlacement(placementFile(), *place, placementError))
                logWarning("Window", "the window's place is not kept: %s", placementError.c_str());
        }
    }
    TextureCache::getInstance().setBackgroundDecoder(nullptr);
    decoder.stop();
    director->reset();
    director->useRenderer(nullptr);
    currentWindow() = nullptr;
    return 0;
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
