#include "app/headless/Session.h"

#include <cmath>
#include <filesystem>

#include "app/headless/OnDemandRenderer.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessStats.h"
#include "engine/core/Clock.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Director.h"
#include "game/DataFault.h"
#include "game/GameRandom.h"
#include "platform/Host.h"
#include "platform/RecordingHost.h"

namespace headless {

namespace {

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

}  // namespace

Session::Session(const Settings& settings)
    : settings_(settings),
      clock_(std::make_shared<engine::VirtualClock>(settings.startUnixSeconds)),
      director_(engine::Director::getInstance()),
      unixAnchor_(settings.startUnixSeconds) {
    engine::Clock::install(clock_);
    auto host = std::make_unique<platform::RecordingHost>();
    host_ = host.get();
    platform::Host::install(std::move(host));
    auto audio = std::make_unique<engine::SilentAudioEngine>();
    audio_ = audio.get();
    engine::AudioEngine::install(std::move(audio));
    renderer_ = std::make_unique<OnDemandRenderer>(makeBackEnd(rendererError_));
    director_->useRenderer(renderer_.get());
}

Session::~Session() {
    // The scenes go first, while everything they may call is still installed.
    director_->reset();
    director_->useRenderer(nullptr);
    engine::AudioEngine::install(nullptr);
    platform::Host::install(nullptr);
    engine::Clock::install(nullptr);
}

bool Session::launch() {
    gameRandom::seed(settings_.seed);
    return app_.applicationDidFinishLaunching();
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
    const double interval = frameInterval();
    clock_->advance(interval);
    simulated_ += interval;
    ++frames_;
    syncUnixTime();
    director_->mainLoop(static_cast<float>(interval));
    if (frames_ == 1) {
        // Headless frames are not rasterised (see OnDemandRenderer): this is the first
        // frame built, for the start-up figure of docs/benchmarks.md.
        engine::logInfo("footprint", "first frame drawn %.0f ms after the process started",
                        engine::process::millisecondsSinceStart());
    }
}

std::uint64_t Session::advance(double seconds) {
    const double interval = frameInterval();
    if (!(seconds > 0) || !(interval > 0))
        return 0;
    owed_ += seconds;
    const auto count = static_cast<std::uint64_t>(std::floor(owed_ / interval + 1e-6));
    owed_ = std::max(0.0, owed_ - static_cast<double>(count) * interval);
    for (std::uint64_t i = 0; i < count; ++i) {
        // A file of the game that failed stops the game where it is.
        if (dataFault::first())
            return i;
        frame();
    }
    return count;
}

void Session::background() {
    director_->getTouchDispatcher().cancelAllTouches();
    app_.applicationDidEnterBackground();
    background_ = true;
}

void Session::foreground(std::int64_t seconds) {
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
    written = path.string();
    if (!rendererError_.empty()) {
        error = "screenshots need the software renderer, which could not start: " + rendererError_;
        return false;
    }
    const fs::path directory = path.parent_path();
    std::error_code ec;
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
