#pragma once

#include <functional>
#include <string>

namespace engine {

struct WindowEvent;

// What the game does at the moments of its life that the platform decides.
class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;
    // The engine is ready (window, renderer, director): set up and run the first scene.
    // Returning false ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    // The window was minimised, or the program is about to quit.
    virtual void applicationDidEnterBackground() = 0;
    // The window was restored.
    virtual void applicationWillEnterForeground() = 0;
};

// The desktop frame loop: one window, the mouse as the finger, the wheel for scrolling.
// Minimising is going to the background and restoring coming back; quitting goes to
// the background first. While minimised the loop waits for events instead of drawing.
//
// Frames go to the window through an UnchangedFrameFilter: a frame that looks like the
// last one presented is neither rasterised nor presented, so a still screen costs only
// the building of its frames. After the first frame the pictures a screen being built
// refers to are decoded on a worker thread (BackgroundDecoder, TextureCache::prefetch).
// The log's "footprint" lines give
// the time of the first frame and the frames presented while minimised
// (docs/benchmarks.md).
class Application {
  public:
    // Receives keyboard text and IME composition while an edit box wants them.
    using TextHandler = std::function<void(const WindowEvent&)>;

    // Opens the window, runs the loop until the player quits; returns the exit code.
    // afterFirstFrame runs once, right after the first frame was presented: start-up
    // work that the first picture need not wait for (opening the audio device).
    static int runWindowed(ApplicationDelegate& delegate, const std::string& title,
                           const std::function<void()>& afterFirstFrame = {});

    // The browser's form: opens the canvas and hands the frame step to the page's
    // animation-frame callback, then returns; the game lives as long as the page.
    // eachFrame runs after every step (the web build persists the save from there).
    // Only in the web build.
    static bool runInBrowser(ApplicationDelegate& delegate, const std::string& title,
                             const std::function<void()>& afterFirstFrame,
                             const std::function<void()>& eachFrame);

    // The file the window's size and position are kept in across launches ("" to keep
    // none): read when the window opens, written when the player quits.
    static void setWindowPlacementFile(const std::string& file);

    static void setTextHandler(TextHandler handler);
    // Hands keyboard text and composition to the handler, if one is set.
    static void handleText(const WindowEvent& event);
    // Receives the keys no edit box takes (the game's keyboard controls).
    // Returns whether the key did something.
    using KeyHandler = std::function<bool(const WindowEvent&)>;
    static void setKeyHandler(KeyHandler handler);
    // Where a key goes, for the window and for automation alike: to the focused edit box
    // while one wants text, else to the key handler. F11 and Alt+Enter (fullscreen) are
    // the window's and never reach here.
    // True when the key did something (an edit box takes every key it is given).
    static bool dispatchKey(const WindowEvent& event);
    // F11, or Enter with Alt held: the window's fullscreen switch.
    static bool isFullscreenKey(const WindowEvent& event);
    // Asks the window for text input within a rectangle of design points (or stops it).
    static void startTextInput(float x, float y, float width, float height);
    static void stopTextInput();
};

}  // namespace engine
