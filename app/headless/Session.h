#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/headless/FrameTimes.h"
#include "app/headless/LogCapture.h"

namespace engine {
class BackgroundDecoder;
class Director;
class SilentAudioEngine;
class UnchangedFrameFilter;
class VirtualClock;
class Window;
}  // namespace engine

namespace platform {
class RecordingHost;
}

namespace headless {

class OnDemandRenderer;

// One headless run of the game: the stand-ins it runs on and the passage of simulated
// time.
//
// Construction installs, for the whole process, the log capture, a virtual clock at
// the start time, the recording host, the silent audio back end and a renderer that
// draws only for screenshots (the software back end; the null one when that cannot be
// made). The destructor ends the scenes and restores the defaults.
//
// Time moves only in whole frames of the director's animation interval: each frame
// advances the clock by one interval and runs Director::mainLoop. Unix time is the
// start time plus the whole seconds of all frames so far, plus whatever foreground()
// added (kept apart, so that moving the wall clock never drops the frames' fraction).
//
// With Settings::window the frames are drawn as the windowed game draws them instead:
// into a window, through the same filter of unchanged frames, with pictures decoded
// ahead on a worker thread after the first frame. Every frame is then
// timed (frameTimes()), for the smoothness and memory figures of bench/footprint; the
// clock stays virtual. Screenshots need the run without a window.
class Session {
  public:
    struct Settings {
        std::int64_t startUnixSeconds = 0;
        std::uint64_t seed = 1;
        std::string screenshotDir;  // where relative screenshot files go ("": as given)
        bool window = false;        // draw every frame in a window, and time it
    };

    explicit Session(const Settings& settings);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Seeds the random source and runs the application's launch sequence; false when
    // the window (Settings::window) could not be opened or the launch failed.
    bool launch();
    // Why the window could not be opened ("" when it was, or none was asked for).
    const std::string& windowError() const { return windowError_; }

    // Runs the frames of seconds of simulated time (a remainder shorter than a frame
    // is carried over to the next call); returns how many ran.
    std::uint64_t advance(double seconds);
    // Advances one frame; none runs once a file of the game has failed (game/DataFault.h).
    void frame();
    double frameInterval() const;
    std::int64_t unixSeconds() const;
    std::uint64_t frames() const { return frames_; }

    // The lifecycle sequences; background() first cancels the touches in progress, as
    // minimising the window does. foreground() moves Unix time by seconds (which may be
    // negative, as when the device clock was set back) before the sequence runs.
    void background();
    void foreground(std::int64_t seconds);
    bool inBackground() const { return background_; }

    // Writes a PNG of the current frame; a relative file goes under the screenshot
    // directory. False with error set (naming the file) when it cannot be written.
    bool screenshot(const std::string& file, std::string& written, std::string& error);

    void reseed(std::uint64_t seed);

    // Gives the headless window width x height pixels, as a resize of the real window
    // does: the screen on show follows at once, and screenshots take the new size.
    bool resizeWindow(int width, int height, std::string& error);

    engine::Director& director() { return *director_; }
    platform::RecordingHost& host() { return *host_; }
    engine::SilentAudioEngine& audio() { return *audio_; }
    LogCapture& log() { return log_; }
    bool hasWindow() const { return window_ != nullptr; }
    FrameTimes& frameTimes() { return frameTimes_; }

  private:
    // Sets the clock's Unix time from the anchor and the frames run.
    void syncUnixTime();
    // Window runs: handles the window's events (a resize, a lost picture) before a frame.
    void pollWindow();
    // Window runs: one director frame, timed.
    void timedFrame(double interval);

    LogCapture log_;
    Settings settings_;
    std::shared_ptr<engine::VirtualClock> clock_;
    platform::RecordingHost* host_ = nullptr;
    engine::SilentAudioEngine* audio_ = nullptr;
    std::unique_ptr<OnDemandRenderer> renderer_;
    std::string rendererError_;
    // Window runs (declared in the order they must go in reverse).
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::UnchangedFrameFilter> windowFrames_;
    std::unique_ptr<engine::BackgroundDecoder> decoder_;
    std::string windowError_;
    FrameTimes frameTimes_;
    int lastScreen_ = -1;
    engine::Director* director_ = nullptr;
    AppDelegate app_;

    std::int64_t unixAnchor_ = 0;  // start time plus what foreground() added
    double simulated_ = 0;         // seconds of all frames run
    std::uint64_t frames_ = 0;
    double owed_ = 0;  // simulated seconds asked for but shorter than a frame
    bool background_ = false;
};

}  // namespace headless
