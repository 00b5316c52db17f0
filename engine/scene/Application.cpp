#include "engine/scene/Application.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/render/Window.h"
#include "engine/scene/Director.h"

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

// The longest step one frame may take: after a stall, timers catch up over a few frames.
constexpr double kMaxFrameStep = 1.0;

// Where the program stands in its life: the window may report a minimise twice, or a
// quit while minimised, and each passage must run once.
struct LifeState {
    bool running = true;
    bool inBackground = false;
};

void dispatch(const WindowEvent& e, ApplicationDelegate& delegate, Window& window,
              LifeState& life) {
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
            if (!life.inBackground) {
                life.inBackground = true;
                delegate.applicationDidEnterBackground();
            }
            break;
        case WindowEventType::Restored:
            if (life.inBackground) {
                life.inBackground = false;
                delegate.applicationWillEnterForeground();
            }
            break;
        case WindowEventType::Resized:
            director->setFrameSize(Size(static_cast<float>(e.width), static_cast<float>(e.height)));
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
            if (e.key == WindowKey::F11 && !e.repeat) {
                window.toggleFullscreen();
                break;
            }
            if (textHandler())
                textHandler()(e);
            break;
        case WindowEventType::TextInput:
        case WindowEventType::TextEditing:
            if (textHandler())
                textHandler()(e);
            break;
    }
}

}  // namespace

int Application::runWindowed(ApplicationDelegate& delegate, const std::string& title) {
    std::string error;
    std::unique_ptr<Window> window = Window::open(title, error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    currentWindow() = window.get();
    Director* director = Director::getInstance();
    director->useRenderer(&window->renderer());
    if (!delegate.applicationDidFinishLaunching()) {
        director->reset();
        director->useRenderer(nullptr);
        currentWindow() = nullptr;
        return 1;
    }

    const Clock& clock = Clock::get();
    double last = clock.monotonicSeconds();
    LifeState life;
    while (life.running) {
        WindowEvent event;
        while (life.running && window->pollEvent(event))
            dispatch(event, delegate, *window, life);
        if (!life.running)
            break;
        if (window->isMinimized()) {
            // Nothing is drawn; wait for the window to come back instead of spinning.
            if (window->waitEvent(event, 200))
                dispatch(event, delegate, *window, life);
            last = clock.monotonicSeconds();
            continue;
        }
        const double now = clock.monotonicSeconds();
        const double dt = std::min(now - last, kMaxFrameStep);
        last = now;
        director->mainLoop(static_cast<float>(dt));
        // Vsync paces most frames; this keeps the loop at the animation interval where
        // the present returns at once.
        const double spent = clock.monotonicSeconds() - now;
        const double wait = director->getAnimationInterval() - spent;
        if (wait > 0.001)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    director->reset();
    director->useRenderer(nullptr);
    currentWindow() = nullptr;
    return 0;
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
