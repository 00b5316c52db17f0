#include "engine/scene/Application.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/ProcessStats.h"
#include "engine/core/Clock.h"
#include "engine/render/DeferredTexture.h"
#include "engine/render/UnchangedFrameFilter.h"
#include "engine/render/Window.h"
#include "engine/scene/Director.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

Application::TextHandler& textHandler() {
    static Application::TextHandler handler;
    return handler;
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
    std::unique_ptr<Window> window = Window::open(title, error);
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
    decoder.stop();
    director->reset();
    director->useRenderer(nullptr);
    currentWindow() = nullptr;
    return 0;
}

void Application::handleText(const WindowEvent& event) {
    if (textHandler())
        textHandler()(event);
}

void Application::setTextHandler(TextHandler handler) {
    textHandler() = std::move(handler);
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
