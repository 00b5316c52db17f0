#include "engine/scene/FrameLoop.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/ProcessStats.h"
#include "engine/core/Clock.h"
#include "engine/render/DeferredTexture.h"
#include "engine/render/UnchangedFrameFilter.h"
#include "engine/render/Window.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

// The longest step one frame may take: after a stall, timers catch up over a few frames.
constexpr double kMaxFrameStep = 1.0;

}  // namespace

// Where the program stands in its life: the window may report a minimise twice, or a
// quit while minimised, and each passage must run once.
struct FrameLoop::State {
    bool running = true;
    bool inBackground = false;
    bool hidden = false;  // the page is hidden (the browser's form of minimised)
    bool firstFramePresented = false;
    double last = 0;                        // when the last frame ran
    std::uint64_t presentedAtMinimise = 0;  // frames presented when the window went
    std::uint64_t loopsAtMinimise = 0;      // director frames then
};

FrameLoop::FrameLoop(ApplicationDelegate& delegate, Window& window, UnchangedFrameFilter& screen,
                     std::function<void()> afterFirstFrame, BackgroundDecoder* decoder)
    : delegate_(delegate),
      window_(window),
      screen_(screen),
      afterFirstFrame_(std::move(afterFirstFrame)),
      decoder_(decoder),
      state_(std::make_unique<State>()) {
    state_->last = Clock::get().monotonicSeconds();
}

FrameLoop::~FrameLoop() {
    TextureCache::getInstance().setBackgroundDecoder(nullptr);
}

bool FrameLoop::running() const {
    return state_->running;
}

void FrameLoop::logCounters() const {
    logInfo("footprint", "%llu frames run, %llu presented, %llu unchanged; peak resident %ld kB",
            static_cast<unsigned long long>(Director::getInstance()->getTotalFrames()),
            static_cast<unsigned long long>(screen_.framesPresented()),
            static_cast<unsigned long long>(screen_.framesSkipped()),
            process::peakResidentKilobytes());
}

FrameLoop::Step FrameLoop::step() {
    State& life = *state_;
    WindowEvent event;
    while (life.running && window_.pollEvent(event))
        dispatch(event);
    if (!life.running)
        return Step::Quit;
    if (window_.takePictureLost())
        screen_.invalidate();
    const double now = Clock::get().monotonicSeconds();
    if (window_.isMinimized() || life.hidden) {
        life.last = now;
        return Step::Background;
    }
    const double dt = std::min(now - life.last, kMaxFrameStep);
    life.last = now;
    Director::getInstance()->mainLoop(static_cast<float>(dt));
    if (!life.firstFramePresented && screen_.framesPresented() > 0) {
        life.firstFramePresented = true;
        logInfo("footprint", "first frame presented %.0f ms after the process started",
                process::millisecondsSinceStart());
        // From now on the pictures a screen being built refers to are decoded on
        // the worker thread, so that their first draw waits less or only uploads.
        if (decoder_)
            TextureCache::getInstance().setBackgroundDecoder(decoder_);
        if (afterFirstFrame_)
            afterFirstFrame_();
    }
    return Step::Drew;
}

void FrameLoop::setHidden(bool hidden) {
    if (hidden == state_->hidden)
        return;
    state_->hidden = hidden;
    WindowEvent event;
    event.type = hidden ? WindowEventType::Minimized : WindowEventType::Restored;
    dispatch(event);
}

void FrameLoop::dispatch(const WindowEvent& e) {
    State& life = *state_;
    Director* director = Director::getInstance();
    TouchDispatcher& touches = director->getTouchDispatcher();
    switch (e.type) {
        case WindowEventType::Quit:
            // Quitting goes through the background first (unless the game is there
            // already), so the next launch catches up.
            if (!life.inBackground) {
                delegate_.applicationDidEnterBackground();
            }
            life.running = false;
            break;
        case WindowEventType::Minimized:
            touches.cancelAllTouches();
            life.presentedAtMinimise = screen_.framesPresented();
            life.loopsAtMinimise = director->getTotalFrames();
            logInfo("footprint", "minimised after %llu frames presented",
                    static_cast<unsigned long long>(life.presentedAtMinimise));
            if (!life.inBackground) {
                life.inBackground = true;
                delegate_.applicationDidEnterBackground();
            }
            break;
        case WindowEventType::Restored:
            logInfo(
                "footprint", "restored: %llu frames presented and %llu run while minimised",
                static_cast<unsigned long long>(screen_.framesPresented() -
                                                life.presentedAtMinimise),
                static_cast<unsigned long long>(director->getTotalFrames() - life.loopsAtMinimise));
            screen_.invalidate();
            if (life.inBackground) {
                life.inBackground = false;
                delegate_.applicationWillEnterForeground();
            }
            break;
        case WindowEventType::Resized:
            director->setFrameSize(Size(static_cast<float>(e.width), static_cast<float>(e.height)));
            screen_.invalidate();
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
                    window_.toggleFullscreen();
                break;
            }
            Application::dispatchKey(e);
            break;
        case WindowEventType::TextInput:
        case WindowEventType::TextEditing:
            Application::handleText(e);
            break;
    }
}

}  // namespace engine
