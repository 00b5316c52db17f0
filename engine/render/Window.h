#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/WindowPlacement.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

enum class WindowEventType {
    Quit,         // the player closed the window
    Minimized,    // the game goes to the background
    Restored,     // back from minimised: the game returns to the foreground
    Resized,      // width, height: the new output size in pixels
    MouseDown,    // button, position
    MouseMove,    // position, leftHeld
    MouseUp,      // button, position
    MouseWheel,   // wheel, position
    KeyDown,      // key, repeat, composing
    TextInput,    // text: committed UTF-8 text
    TextEditing,  // text, editStart, editLength: the IME composition so far ("" when it ends)
};

enum class WindowKey {
    F11,
    Escape,
    Return,
    Backspace,
    Space,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    Digit1,
    Digit2,
    Digit3,
};
enum class MouseButton { Left, Middle, Right, Other };

// One input or window event, in the engine's terms. Positions are in output pixels with
// the origin top-left and y down: the space of Vertex, whatever the desktop's scaling.
struct WindowEvent {
    WindowEventType type = WindowEventType::Quit;
    Vec2 position;
    MouseButton button = MouseButton::Left;
    bool leftHeld = false;
    // Scroll amount in wheel notches (fractions on smooth devices), already corrected for
    // "natural" scrolling: y > 0 when the wheel turns away from the player, x > 0 right.
    Vec2 wheel;
    int width = 0, height = 0;
    WindowKey key = WindowKey::Escape;
    bool repeat = false;  // the key is held down and repeats
    bool alt = false;     // an Alt key is held with it
    // An IME composition was in progress when the key came: a Return then confirms the
    // composition and is not a submit.
    bool composing = false;
    std::string text;
    int editStart = 0;   // cursor position in the composition, in code points
    int editLength = 0;  // length of the selected part of the composition
};

// Whether a window can be shown, and through which SDL video driver.
struct DisplayProbe {
    bool available = false;
    std::string driver;  // SDL's driver name, "" when video did not start
    std::string reason;  // why there is no display (empty when there is one)
};

// The game's one window: portrait, resizable, hardware rendered where possible.
//
// Frame loop: drain pollEvent() each frame, then draw and present through renderer().
// While isMinimized(), present returns at once even with vsync, so do not draw: sleep in
// waitEvent(event, timeout) instead, which also wakes as soon as the window comes back.
//
// SDL's video subsystem is started by open() and stopped by the destructor; only one
// Window exists at a time. Use it from the thread that opened it.
class Window {
  public:
    // The design size: the window keeps this aspect ratio when it opens.
    static constexpr int kDesignWidth = 640;
    static constexpr int kDesignHeight = 1136;
    // Share of the usable desktop area the window may take when it opens; the rest is
    // margin for the title bar and borders.
    static constexpr double kFillShare = 0.9;

    // The window size that fits a usable area of usableWidth x usableHeight at the design
    // aspect ratio, leaving the margin. Falls back to half the design size when the
    // desktop reports no usable area.
    static void fitPortrait(int usableWidth, int usableHeight, int& width, int& height);

    // Starts SDL video to see whether a real display is there. SDL falls back to its
    // "offscreen" (or "dummy") driver when there is no X11 or Wayland; that counts as no
    // display unless the driver was chosen on purpose through SDL_VIDEODRIVER. Safe to
    // call without any display at all. When there is one, video is left running for the
    // window that open() makes next, which saves connecting to the display twice.
    // Sets the hints open() sets.
    static DisplayProbe probeDisplay();

    // Asks the frame loop to end as when the player closes the window (a quit event is
    // queued); does nothing while no window's video is running.
    static void requestQuit();

    // Opens the window and its renderer; nullptr with error set when there is no display
    // or SDL fails. Sets the SDL hints the game needs and stops text input, which SDL
    // starts on (edit boxes call startTextInput while they have focus).
    //
    // remembered, when given, is where the window was at the last quit: its size is
    // taken (within the display's usable area), and its position too when the window
    // would show on one of the current displays; else it opens centred.
    static std::unique_ptr<Window> open(const std::string& title, std::string& error,
                                        const std::optional<WindowPlacement>& remembered = {});
    // Where the window is now, in desktop units; nothing while it is full screen or
    // minimised (those are not places to come back to).
    std::optional<WindowPlacement> placement() const;

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SdlRenderer& renderer() { return *renderer_; }

    // Takes the next engine event off SDL's queue; false when there is none. Events that
    // mean nothing to the engine are skipped. Handled here on the way: a render reset
    // rebuilds the renderer's textures. (F11 and Alt+Enter are reported as keys; the
    // frame loop switches fullscreen for them.)
    bool pollEvent(WindowEvent& event);
    // As pollEvent, but waits up to timeoutMs for an event: the way to sleep while
    // minimised.
    bool waitEvent(WindowEvent& event, int timeoutMs);

    bool isMinimized() const { return minimized_; }
    // Whether the picture on show may have been lost since the last call (the window was
    // uncovered, or its render device reset), so that the next frame must be presented
    // even if it looks the same as the last. These events are not reported otherwise.
    bool takePictureLost();
    bool isFullscreen() const;
    void toggleFullscreen();

    // Text input for an edit box: inputRect (output pixels) is where the IME shows its
    // candidate list.
    void startTextInput(const Rect& inputRect);
    void stopTextInput();

    // The drawable size in pixels and in window units (they differ on scaled desktops).
    Size pixelSize() const;
    Size windowSize() const;
    SDL_Window* sdlWindow() const { return window_; }

  private:
    Window() = default;
    // Converts one SDL event; false when the engine has no use for it.
    bool translate(SDL_Event& sdl, WindowEvent& event);
    Vec2 toPixels(float x, float y) const;
    bool translateFinger(const SDL_Event& sdl, WindowEvent& event);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool videoStarted_ = false;
    bool minimized_ = false;
    bool composing_ = false;
    bool fingerDown_ = false;  // the finger that acts as the left button is down
    long long finger_ = 0;     // its SDL finger id
    bool pictureLost_ = false;
    int reportedWidth_ = 0, reportedHeight_ = 0;
    std::optional<WindowPlacement> windowed_;  // where the window was before full screen
};

}  // namespace engine
