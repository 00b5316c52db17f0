#include "app/headless/Session.h"

#include <time.h>

#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/headless/OnDemandRenderer.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessStats.h"
#include "engine/core/Clock.h"
#include "engine/render/DeferredTexture.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/UnchangedFrameFilter.h"
#include "engine/render/Window.h"
#include "engine/scene/Director.h"
#include "engine/scene/TextureCache.h"
#include "game/DataFault.h"
#include "game/GameManager.h"
#include "game/GameRandom.h"
#include "platform/Host.h"
#include "platform/RecordingHost.h"

namespace headless {

namespace {

// The constructor passes rendererError_ as error, and screenshot() takes a non-empty text there as
// the sign that the null renderer is in use.
std::unique_ptr<engine::Renderer> makeBackEnd(std::string& error) {
    std::unique_ptr<engine::Renderer> backEnd = engine::SdlRenderer::createOffscreen(
        engine::Window::kDesignWidth, engine::Window::kDesignHeight, error);
    if (backEnd)
        return backEnd;
    engine::logWarning("headless", "no software renderer (%s): screenshots are unavailable",
                       error.c_str());
    return std::make_unique<engine::NullRenderer>(
        engine::Size(engine::Window::kDesignWidth, engine::Window::kDesignHeight));
}

// Counts CPU time of the calling thread only, so work on the decoder's thread and time spent
// waiting are left out. A reading of 2 s and 500,000,000 ns gives 2500 ms; timedFrame() uses the
// difference of two readings.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

Session::Session(const Settings& settings)
    : settings_(settings),
      clock_(std::make_shared<engine::VirtualClock>(settings.startUnixSeconds)),
      director_(engine::Director::getInstance()),
      unixAnchor_(settings.startUnixSeconds) {
    engine::Clock::install(clock_);
    auto host = std::make_unique<platform::RecordingHost>();
    // The plain pointer is taken before the move, which leaves the unique_ptr empty; the audio
    // engine below follows the same pattern.
    host_ = host.get();
    platform::Host::install(std::move(host));
    auto audio = std::make_unique<engine::SilentAudioEngine>();
    audio_ = audio.get();
    engine::AudioEngine::install(std::move(audio));
    if (settings.window) {
        window_ = engine::Window::open("Lumora", windowError_);
        if (window_) {
            windowFrames_ = std::make_unique<engine::UnchangedFrameFilter>(window_->renderer());
            director_->useRenderer(windowFrames_.get());
            return;
        }
    }
    // Also reached when a requested window failed to open: the director still gets a renderer, and
    // launch() then reports the failure.
    renderer_ = std::make_unique<OnDemandRenderer>(makeBackEnd(rendererError_));
    director_->useRenderer(renderer_.get());
}

Session::~Session() {
    // The cache must let go of the decoder before it stops, so that no picture is handed to a
    // stopped worker.
    if (decoder_) {
        engine::TextureCache::getInstance().setBackgroundDecoder(nullptr);
        decoder_->stop();
    }
    // The scenes go first, while everything they may call is still installed.
    director_->reset();
    // Members are destroyed after this body, so the renderer is detached while it still exists.
    director_->useRenderer(nullptr);
    engine::AudioEngine::install(nullptr);
    platform::Host::install(nullptr);
    engine::Clock::install(nullptr);
}

bool Session::launch() {
    if (settings_.window && !window_)
        return false;
    // Seeding comes before the launch sequence, so that random numbers drawn during launch follow
    // the seed too.
    gameRandom::seed(settings_.seed);
    return app_.applicationDidFinishLaunching();
}

bool Session::resizeWindow(int width, int height, std::string& error) {
    // The renderer goes first: if it refuses the size, the director keeps the old one and the two
    // still agree.
    if (!renderer_->resize(width, height, error))
        return false;
    director_->setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

void Session::reseed(std::uint64_t seed) {
    gameRandom::seed(seed);
}

double Session::frameInterval() const {
    return director_->getAnimationInterval();
}

std::int64_t Session::unixSeconds() const {
    return clock_->unixSeconds();
}

void Session::syncUnixTime() {
    // The margin keeps a sum such as 60 x (1/60) from landing a hair below a second.
    clock_->setUnixSeconds(unixAnchor_ + static_cast<std::int64_t>(std::floor(simulated_ + 1e-6)));
}

void Session::frame() {
    // A file of the game that failed stops the game where it is.
    if (dataFault::first())
        return;
    // Clock, totals and Unix time all move before the director's loop, so game code run in this
    // frame reads the frame's own time.
    const double interval = frameInterval();
    clock_->advance(interval);
    simulated_ += interval;
    ++frames_;
    syncUnixTime();
    if (window_)
        timedFrame(interval);
    else
        director_->mainLoop(static_cast<float>(interval));
    if (frames_ == 1) {
        // Headless frames are not rasterised (see OnDemandRenderer): this is the first
        // frame built, for the start-up figure of docs/benchmarks.md.
        engine::logInfo("footprint", "first frame drawn %.0f ms after the process started",
                        engine::process::millisecondsSinceStart());
    }
}

void Session::pollWindow() {
    engine::WindowEvent event;
    while (window_->pollEvent(event)) {
        // The commands are the input; only what changes the picture counts here.
        if (event.type == engine::WindowEventType::Resized) {
            director_->setFrameSize(
                engine::Size(static_cast<float>(event.width), static_cast<float>(event.height)));
            // The window's contents no longer match the last frame, so the next one must be
            // presented even if it draws the same things.
            windowFrames_->invalidate();
        }
    }
    if (window_->takePictureLost())
        windowFrames_->invalidate();
}

void Session::timedFrame(double interval) {
    pollWindow();
    const int screen = GameManager::getInstance()->currentScreenId;
    if (screen != lastScreen_) {
        // The initial -1 means no screen has been seen yet, so the first one is noted without
        // counting as a switch. A change made inside mainLoop is noticed at the start of the next
        // frame.
        if (lastScreen_ >= 0) {
            frameTimes_.beginSwitch(std::string(ScreenId::className(lastScreen_)) + " to " +
                                    ScreenId::className(screen));
        }
        lastScreen_ = screen;
    }
    // The CPU readings sit inside the wall readings, and event polling and decoder creation stay
    // outside both.
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    director_->mainLoop(static_cast<float>(interval));
    const double cpu = threadCpuMs() - cpuStart;
    const std::chrono::duration<double, std::milli> wall =
        std::chrono::steady_clock::now() - wallStart;
    frameTimes_.record(cpu, wall.count());
    // A /proc read: every tenth of a second of frames is enough to place the peak.
    if (frames_ % 6 == 0)
        frameTimes_.notePeakResident(engine::process::peakResidentKilobytes());
    if (!decoder_ && windowFrames_->framesPresented() > 0) {
        // As in the windowed game: from now on pictures are decoded ahead on a worker.
        decoder_ = std::make_unique<engine::BackgroundDecoder>();
        engine::TextureCache::getInstance().setBackgroundDecoder(decoder_.get());
    }
}

std::uint64_t Session::advance(double seconds) {
    const double interval = frameInterval();
    // Written as negations so that NaN is refused along with zero and negative values; a zero
    // interval would also break the division below.
    if (!(seconds > 0) || !(interval > 0))
        return 0;
    owed_ += seconds;
    // At 1/60 s a frame, advance(0.025) is 1.5 frames: one runs and about 0.0083 s stays owed. A
    // second such call owes 0.0333 s and runs two. The small margin keeps a quotient just under a
    // whole number from losing a frame.
    const auto count = static_cast<std::uint64_t>(std::floor(owed_ / interval + 1e-6));
    // The margin can round the count up past what is owed, so the remainder is held at zero.
    owed_ = std::max(0.0, owed_ - static_cast<double>(count) * interval);
    for (std::uint64_t i = 0; i < count; ++i) {
        if (dataFault::first())
            return i;  // no more frames run (frame())
        frame();
    }
    return count;
}

void Session::background() {
    director_->getTouchDispatcher().cancelAllTouches();
    app_.applicationDidEnterBackground();
    // This flag only feeds inBackground(); frame() does not consult it, so frames asked for in the
    // background still run.
    background_ = true;
}

void Session::foreground(std::int64_t seconds) {
    // Only the anchor moves: no frames run and simulated_ stays as it is. The clock is synced
    // before the application is told, so its handler already sees the time that passed.
    unixAnchor_ += seconds;
    syncUnixTime();
    app_.applicationWillEnterForeground();
    background_ = false;
}

bool Session::screenshot(const std::string& file, std::string& written, std::string& error) {
    namespace fs = std::filesystem;
    fs::path path(file);
    if (path.is_relative() && !settings_.screenshotDir.empty())
        path = fs::path(settings_.screenshotDir) / path;
    // Set before any check, so the caller has the resolved path even on failure.
    written = path.string();
    // Must precede the capture below, since renderer_ is null when a window is open.
    if (window_) {
        error = "screenshots are taken by a run without --window";
        return false;
    }
    if (!rendererError_.empty()) {
        error = "screenshots need the software renderer, which could not start: " + rendererError_;
        return false;
    }
    const fs::path directory = path.parent_path();
    std::error_code ec;
    // A bare file name has no parent path and goes to the current directory. The error_code form
    // does not throw; a failed lookup counts as a missing directory.
    if (!directory.empty() && !fs::is_directory(directory, ec)) {
        error = written + ": the directory " + directory.string() + " does not exist";
        return false;
    }
    engine::Image image;
    if (!renderer_->capture(*director_, image, error))
        return false;
    return image.savePng(written, error);
}

}  // namespace headless
