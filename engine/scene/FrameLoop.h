#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class ApplicationDelegate;
class BackgroundDecoder;
class UnchangedFrameFilter;
class Window;
struct WindowEvent;

// One frame of the game at a time: the events that came, then the director's frame.
// The desktop loop calls step() and sleeps between frames; the browser calls it from
// its animation-frame callback, so nothing in a step may block.
//
// Minimising (or a hidden page) is going to the background and restoring coming back;
// quitting goes to the background first. While in the background no frame is drawn.
class FrameLoop {
  public:
    enum class Step {
        Drew,        // a frame was run (whether or not it was presented)
        Background,  // nothing drawn: the window is minimised or the page hidden
        Quit,        // the player quit; the loop is over
    };

    // afterFirstFrame runs once, right after the first frame was presented. decoder,
    // when given, decodes the pictures of the screens to come from then on.
    FrameLoop(ApplicationDelegate& delegate, Window& window, UnchangedFrameFilter& screen,
              std::function<void()> afterFirstFrame, BackgroundDecoder* decoder);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Handles every pending event, then runs one frame unless in the background.
    Step step();
    // Handles one event (the desktop's wait while minimised delivers them here).
    void dispatch(const WindowEvent& event);
    // The page was hidden or shown again: the same passages as minimise and restore.
    void setHidden(bool hidden);
    bool running() const;
    // Logs the frame counters (the "footprint" lines).
    void logCounters() const;

  private:
    struct State;
    ApplicationDelegate& delegate_;
    Window& window_;
    UnchangedFrameFilter& screen_;
    std::function<void()> afterFirstFrame_;
    BackgroundDecoder* decoder_;
    std::unique_ptr<State> state_;
};

}  // namespace engine
