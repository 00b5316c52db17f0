/*
 * Opens the application's SDL window with its renderer and turns SDL's event queue into
 * WindowEvents. A display probe may start SDL video ahead of time; open takes that start over,
 * places the window and creates the renderer, and the destructor undoes it all in reverse.
 * pollEvent and waitEvent both feed translate, which also keeps the state between events: the
 * minimised flag, the last reported size, the finger being followed, an open text composition and
 * a lost picture. Positions reach the caller in output pixels, while SDL's window calls work in
 * window units, so the two are converted at this border.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

// The page's input over the canvas, placed in CSS pixels of the canvas (app/web/page.js).
// clang-format off
EM_JS(void, lumoraShowTextInput, (int x, int y, int w, int h), {
    if (Module.lumoraText) Module.lumoraText.show(x, y, w, h);
});
// Both calls do nothing when the page has not set up Module.lumoraText.
EM_JS(void, lumoraHideTextInput, (), {
    if (Module.lumoraText) Module.lumoraText.hide();
});
// clang-format on
#endif

namespace engine {

namespace {

constexpr const char* kTag = "Window";

// SDL_GetHint also looks at the environment, so setting SDL_VIDEODRIVER there counts as a choice.
// An empty value counts as none.
bool driverChosenOnPurpose() {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return hint != nullptr && hint[0] != '\0';
}

// SDL's stand-ins for a display: they open windows that nobody sees ("evdev" is the
// dummy driver with console input).
bool isStandInDriver(const char* driver) {
    return driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
            std::strcmp(driver, "evdev") == 0);
}

// Starts the video subsystem and judges its driver; on success the caller owns one
// SDL_QuitSubSystem(SDL_INIT_VIDEO).
DisplayProbe startVideo() {
    // SDL counts the starts of a subsystem, so this call is fine while video already runs, and
    // each successful start needs its own quit. A probe returned with available still false holds
    // no start.
    DisplayProbe probe;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        probe.reason = formatString("SDL video did not start: %s", SDL_GetError());
        return probe;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    probe.driver = driver != nullptr ? driver : "";
    if (isStandInDriver(driver) && !driverChosenOnPurpose()) {
        probe.reason = formatString(
            "no X11 or Wayland display (SDL fell back to its \"%s\" driver; set "
            "SDL_VIDEODRIVER to use it anyway)",
            probe.driver.c_str());
        // Gives back the start made above, since the caller releases only a probe that is
        // available.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return probe;
    }
    probe.available = true;
    return probe;
}

// The video subsystem a successful probeDisplay left running for the window that
// usually follows it, so that SDL connects to the display once; Window::open takes it
// over.
bool& videoHeldByProbe() {
    // One flag for the whole process, handed out by reference so that probeDisplay can set it and
    // Window::open can clear it.
    static bool held = false;
    return held;
}

// SDL reads these when video starts and when the window is created.
void setHints() {
    // SDL 2 otherwise switches the screensaver off, and on X11 asks the window manager to bypass
    // its compositor.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Lumora");
    // Compositions longer than 32 bytes then arrive whole (SDL_TEXTEDITING_EXT).
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
}

MouseButton toButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        default:
            return MouseButton::Other;
    }
}

}  // namespace

// Finds the largest portrait size of the design's aspect ratio within kFillShare of the usable
// area. Without a usable area it falls back to half the design size; otherwise both results are at
// least 1.
void Window::fitPortrait(int usableWidth, int usableHeight, int& width, int& height) {
    if (usableWidth <= 0 || usableHeight <= 0) {
        width = kDesignWidth / 2;
        height = kDesignHeight / 2;
        return;
    }
    // The tighter side takes its full share; the other follows from the aspect ratio.
    // (The epsilon keeps 1050 * 0.9 at 945 despite rounding in the product.)
    double maxW = usableWidth * kFillShare + 1e-6;
    double maxH = usableHeight * kFillShare + 1e-6;
    // Compares maxW / kDesignWidth with maxH / kDesignHeight, multiplied out to avoid the
    // divisions. When the width allows at least the larger scale, the height is the tighter side.
    // That side is truncated so it stays within its share, while the side derived from it is
    // rounded to the nearest unit.
    if (maxW * kDesignHeight >= maxH * kDesignWidth) {
        height = std::max(1, static_cast<int>(maxH));
        width = std::max(
            1, static_cast<int>(std::lround(height * double{kDesignWidth} / kDesignHeight)));
    } else {
        width = std::max(1, static_cast<int>(maxW));
        height = std::max(
            1, static_cast<int>(std::lround(width * double{kDesignHeight} / kDesignWidth)));
    }
}

DisplayProbe Window::probeDisplay() {
    setHints();
    // Has to be read before startVideo, after which video counts as running whenever the probe
    // succeeds.
    const bool running = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    DisplayProbe probe = startVideo();
    if (probe.available) {
        // At most one start is held for the window, however often the display is probed. If video
        // was already running or a start is already held, this probe's own start is given back at
        // once.
        if (running || videoHeldByProbe()) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        } else {
            videoHeldByProbe() = true;
        }
    }
    return probe;
}

// Puts a quit event in SDL's queue, so the request comes out of pollEvent or waitEvent as
// WindowEventType::Quit like the user closing the window. Without video running there is no window
// to close and the call does nothing.
void Window::requestQuit() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

std::unique_ptr<Window> Window::open(const std::string& title, std::string& error,
                                     const std::optional<WindowPlacement>& remembered) {
    setHints();
    DisplayProbe probe = startVideo();
    // Released only after startVideo has made this window's own start: the count goes from 1 to 2
    // and back to 1, so SDL never drops the display connection in between. This happens even if
    // the new probe was refused.
    if (videoHeldByProbe()) {
        // The probe's start is this one now.
        videoHeldByProbe() = false;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!probe.available) {
        error = "cannot open a window: " + probe.reason;
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    // Set before anything below can fail: from here on an early return destroys the Window, whose
    // destructor then gives the video start back.
    window->videoStarted_ = true;
    // SDL 2 may switch text input on by itself when video starts; here it stays off until
    // startTextInput.
    SDL_StopTextInput();

    SDL_Rect usable{0, 0, 0, 0};
    // On failure usable stays empty, which fitPortrait answers with its default size and the clamp
    // of a remembered size skips.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        logWarning(kTag, "no usable display bounds (%s); opening at a default size",
                   SDL_GetError());
    }
    int w = 0, h = 0;
#ifdef __EMSCRIPTEN__
    // In a page the canvas's size is the page's to choose (fitted to the viewport by
    // its script); the window takes it, and SDL follows its later changes.
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    w = static_cast<int>(std::lround(cssWidth));
    h = static_cast<int>(std::lround(cssHeight));
    if (w <= 0 || h <= 0)
        fitPortrait(usable.w, usable.h, w, h);
#else
    fitPortrait(usable.w, usable.h, w, h);
#endif
    int x = SDL_WINDOWPOS_CENTERED_DISPLAY(0), y = SDL_WINDOWPOS_CENTERED_DISPLAY(0);
    if (remembered) {
        // A remembered size is first raised to a quarter of the design size and then cut to the
        // usable area, so on a very small display the area wins over the minimum.
        w = std::max(kDesignWidth / 4, remembered->width);
        h = std::max(kDesignHeight / 4, remembered->height);
        if (usable.w > 0 && usable.h > 0) {
            w = std::min(w, usable.w);
            h = std::min(h, usable.h);
        }
        std::vector<Rect> displays;
        // SDL_GetNumVideoDisplays is negative on failure, in which case the loop does not run. A
        // display whose bounds cannot be read is left out.
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(i, &bounds) == 0) {
                displays.emplace_back(static_cast<float>(bounds.x), static_cast<float>(bounds.y),
                                      static_cast<float>(bounds.w), static_cast<float>(bounds.h));
            }
        }
        WindowPlacement wanted = *remembered;
        wanted.width = w;
        // Only the position depends on this test. A window whose old place is gone is centred but
        // keeps its remembered, clamped size.
        if (isOnAnyDisplay(wanted, displays)) {
            x = remembered->x;
            y = remembered->y;
        } else {
            logInfo(kTag, "the window's last place (%d, %d) is on no display now: centred",
                    remembered->x, remembered->y);
        }
    }
    // With SDL_WINDOW_ALLOW_HIGHDPI the drawable may have more pixels than the window has units; w
    // and h are window units.
    window->window_ =
        SDL_CreateWindow(title.c_str(), x, y, w, h,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (window->window_ == nullptr) {
        error = formatString("cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window->window_, kDesignWidth / 4, kDesignHeight / 4);
    std::string rendererError;
    window->renderer_ = SdlRenderer::createForWindow(window->window_, rendererError);
    // The destructor copes with this half-built state: it finds no renderer, destroys the SDL
    // window and gives the video start back.
    if (!window->renderer_) {
        error = "cannot open a window: " + rendererError;
        return nullptr;
    }
    Size pixels = window->pixelSize();
    // The opening size counts as reported, so a size event that brings the same pixel size is not
    // passed on as a resize.
    window->reportedWidth_ = static_cast<int>(pixels.width);
    window->reportedHeight_ = static_cast<int>(pixels.height);
    logInfo(kTag, "window of %d x %d (%d x %d pixels) on the \"%s\" driver", w, h,
            window->reportedWidth_, window->reportedHeight_, probe.driver.c_str());
    return window;
}

Window::~Window() {
    // The renderer draws into the window and must go before it; video stops last, as both depend
    // on it. window_ is null when SDL could not create it.
    renderer_.reset();
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

std::optional<WindowPlacement> Window::placement() const {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    // While fullscreen or minimised, SDL's position and size need not be the ones to come back to,
    // so no placement is given. SDL_WINDOW_FULLSCREEN is also part of
    // SDL_WINDOW_FULLSCREEN_DESKTOP, so this one bit covers both kinds of fullscreen.
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) != 0) {
        return std::nullopt;
    }
    WindowPlacement p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    return p;
}

Size Window::pixelSize() const {
    // The renderer's output size is what drawing uses, so it comes first; SDL is asked directly
    // only while there is no renderer.
    if (renderer_) {
        return renderer_->outputSize();
    }
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

Size Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

// Scales a position from window units to output pixels, each axis by itself. In a window 400 units
// wide with 800 pixels, x = 30 becomes 60. A zero window size leaves the value unscaled instead of
// dividing by zero.
Vec2 Window::toPixels(float x, float y) const {
    Size points = windowSize();
    Size pixels = pixelSize();
    float sx = points.width > 0 ? pixels.width / points.width : 1.0f;
    float sy = points.height > 0 ? pixels.height / points.height : 1.0f;
    return Vec2(x * sx, y * sy);
}

// The first finger down is the player's finger, as the left button is for the mouse;
// other fingers are ignored until it lifts. Finger positions are fractions of the window.
bool Window::translateFinger(const SDL_Event& sdl, WindowEvent& event) {
    const SDL_TouchFingerEvent& finger = sdl.tfinger;
    if (sdl.type == SDL_FINGERDOWN) {
        if (fingerDown_)
            return false;
        fingerDown_ = true;
        // Remembered until this finger lifts, so that motion and lifting of others can be told
        // apart by id.
        finger_ = static_cast<long long>(finger.fingerId);
        event.type = WindowEventType::MouseDown;
    } else {
        if (!fingerDown_ || finger_ != static_cast<long long>(finger.fingerId))
            return false;
        if (sdl.type == SDL_FINGERUP) {
            fingerDown_ = false;
            event.type = WindowEventType::MouseUp;
        } else {
            event.type = WindowEventType::MouseMove;
            // Motion gets here only for the finger that is down, so it reads as a drag with the
            // left button.
            event.leftHeld = true;
        }
    }
    event.button = MouseButton::Left;
    Size pixels = pixelSize();
    // A fraction needs no toPixels: finger.x = 0.25 on an output 800 pixels wide gives 200.
    event.position = Vec2(finger.x * pixels.width, finger.y * pixels.height);
    return true;
}

bool Window::isFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP is made of several bits, one of them shared with
    // SDL_WINDOW_FULLSCREEN, so a plain non-zero test would also accept the other fullscreen mode.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::toggleFullscreen() {
    Uint32 flags = isFullscreen() ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (flags != 0) {
        // Taken before the switch, since placement() returns nothing once the window is
        // fullscreen. It is also empty if the window is minimised now, and then no geometry is put
        // back on leaving.
        windowed_ = placement();
    }
    if (SDL_SetWindowFullscreen(window_, flags) != 0) {
        logWarning(kTag, "cannot switch fullscreen: %s", SDL_GetError());
        return;
    }
    if (flags == 0 && windowed_) {
        // Without a window manager SDL keeps the full-screen size as the window's own;
        // putting the window back where it was makes both agree, with a manager or not.
        SDL_SetWindowSize(window_, windowed_->width, windowed_->height);
        SDL_SetWindowPosition(window_, windowed_->x, windowed_->y);
    }
    logInfo(kTag, flags != 0 ? "fullscreen on" : "fullscreen off");
}

void Window::startTextInput(const Rect& inputRect) {
    // SDL takes the rectangle in window units.
    Size points = windowSize();
    Size pixels = pixelSize();
    // The reverse of toPixels: with 400 units for 800 pixels, a box starting at pixel 100 starts
    // at unit 50. An output size of zero leaves the rectangle unscaled.
    float sx = pixels.width > 0 ? points.width / pixels.width : 1.0f;
    float sy = pixels.height > 0 ? points.height / pixels.height : 1.0f;
    SDL_Rect rect{static_cast<int>(std::lround(inputRect.getMinX() * sx)),
                  static_cast<int>(std::lround(inputRect.getMinY() * sy)),
                  static_cast<int>(std::lround(inputRect.size.width * sx)),
                  static_cast<int>(std::lround(inputRect.size.height * sy))};
#ifdef __EMSCRIPTEN__
    // A canvas gets no soft keyboard and little IME: the page lays a real input over
    // the edit box instead, and hands its text back as text events.
    lumoraShowTextInput(rect.x, rect.y, rect.w, rect.h);
#else
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
#endif
}

void Window::stopTextInput() {
#ifdef __EMSCRIPTEN__
    lumoraHideTextInput();
#else
    SDL_StopTextInput();
#endif
    // Key events that follow must not be marked as part of a composition that was cut off here.
    composing_ = false;
}

// Reads and clears the flag, so one loss is reported once. translate sets it from events it does
// not pass on, so a caller learns of them only by asking here after taking events.
bool Window::takePictureLost() {
    const bool lost = pictureLost_;
    pictureLost_ = false;
    return lost;
}

bool Window::pollEvent(WindowEvent& event) {
    SDL_Event sdl;
    // Events that translate handles itself or has no use for are skipped, so false means the queue
    // is empty, not that nothing happened. Side effects such as rebuilt textures may still have
    // taken place.
    while (SDL_PollEvent(&sdl) == 1) {
        if (translate(sdl, event)) {
            return true;
        }
    }
    return false;
}

// Waits up to timeoutMs for an event that translate passes on; a negative timeout counts as 0.
// Ignored events do not restart the wait: with a timeout of 100, one that arrives after 40 ms
// leaves 60.
bool Window::waitEvent(WindowEvent& event, int timeoutMs) {
    SDL_Event sdl;
    Uint32 deadline = SDL_GetTicks() + static_cast<Uint32>(std::max(0, timeoutMs));
    for (;;) {
        // The unsigned difference read as a signed number stays right when the tick counter wraps:
        // a deadline of 5 seen 5 ticks before the wrap gives 10. Past the deadline it is negative.
        int left = static_cast<int>(deadline - SDL_GetTicks());
        if (SDL_WaitEventTimeout(&sdl, std::max(0, left)) != 1) {
            return false;
        }
        if (translate(sdl, event)) {
            return true;
        }
        // left was measured before the wait, so once time is up the queue is still looked at once
        // without blocking. Returning here keeps a stream of ignored events from holding the
        // caller beyond that.
        if (left <= 0) {
            return false;
        }
    }
}

// Turns one SDL event into a WindowEvent, starting from a cleared one so that nothing carries over
// from the last. True means the caller should see it; false means it was ignored, or only changed
// this window's own state. sdl is not const because one event carries text that is freed here.
bool Window::translate(SDL_Event& sdl, WindowEvent& event) {
    event = WindowEvent{};
    switch (sdl.type) {
        case SDL_QUIT:
            event.type = WindowEventType::Quit;
            return true;
        case SDL_WINDOWEVENT:
            switch (sdl.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Minimized and Restored are passed on strictly in turn: a repeat of the state
                    // already known is dropped.
                    if (minimized_) {
                        return false;
                    }
                    minimized_ = true;
                    event.type = WindowEventType::Minimized;
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    // RESTORED also follows an un-maximise; only the way back from
                    // minimised is news.
                    if (!minimized_) {
                        return false;
                    }
                    minimized_ = false;
                    event.type = WindowEventType::Restored;
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                    // Uncovered: what was presented may have to be drawn again.
                    pictureLost_ = true;
                    return false;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    Size pixels = pixelSize();
                    int w = static_cast<int>(pixels.width), h = static_cast<int>(pixels.height);
                    // Compared in pixels, so a size event that leaves the output as it was is not
                    // news to whoever lays out the frame.
                    if (w == reportedWidth_ && h == reportedHeight_) {
                        return false;
                    }
                    reportedWidth_ = w;
                    reportedHeight_ = h;
                    event.type = WindowEventType::Resized;
                    event.width = w;
                    event.height = h;
                    return true;
                }
                default:
                    return false;
            }
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (renderer_) {
                // Only textures with kept pixels come back here; the rest are made anew by their
                // holders. The picture is marked lost as well, because what was presented may have
                // gone with the reset.
                renderer_->restoreTextures();
            }
            pictureLost_ = true;
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A touch arrives twice: as a finger and as a mouse event SDL (or the browser)
            // made from it. The finger is the one handled.
            if (sdl.button.which == SDL_TOUCH_MOUSEID)
                return false;
            event.type = sdl.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::MouseDown
                                                         : WindowEventType::MouseUp;
            event.button = toButton(sdl.button.button);
            event.position =
                toPixels(static_cast<float>(sdl.button.x), static_cast<float>(sdl.button.y));
            return true;
        case SDL_MOUSEMOTION:
            // As with the buttons, the finger event already reports this movement.
            if (sdl.motion.which == SDL_TOUCH_MOUSEID)
                return false;
            event.type = WindowEventType::MouseMove;
            event.position =
                toPixels(static_cast<float>(sdl.motion.x), static_cast<float>(sdl.motion.y));
            event.leftHeld = (sdl.motion.state & SDL_BUTTON_LMASK) != 0;
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return translateFinger(sdl, event);
        case SDL_MOUSEWHEEL: {
            // A flipped wheel delivers its values negated, as with natural scrolling. Turning the
            // sign back makes a value of -1 count as 1, so the wheel direction means the same
            // under either setting.
            float sign = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            event.type = WindowEventType::MouseWheel;
            event.wheel = Vec2(sdl.wheel.preciseX * sign, sdl.wheel.preciseY * sign);
            event.position = toPixels(static_cast<float>(sdl.wheel.mouseX),
                                      static_cast<float>(sdl.wheel.mouseY));
            return true;
        }
        case SDL_KEYDOWN:
            // Keys are matched by symbol, so they follow the user's keyboard layout. Keypad Enter
            // and the keypad digits 1 to 3 count as their main-block keys, and a key not listed is
            // ignored.
            switch (sdl.key.keysym.sym) {
                case SDLK_F11:
                    event.key = WindowKey::F11;
                    break;
                case SDLK_ESCAPE:
                    event.key = WindowKey::Escape;
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    event.key = WindowKey::Return;
                    break;
                case SDLK_BACKSPACE:
                    event.key = WindowKey::Backspace;
                    break;
                case SDLK_SPACE:
                    event.key = WindowKey::Space;
                    break;
                case SDLK_UP:
                    event.key = WindowKey::Up;
                    break;
                case SDLK_DOWN:
                    event.key = WindowKey::Down;
                    break;
                case SDLK_LEFT:
                    event.key = WindowKey::Left;
                    break;
                case SDLK_RIGHT:
                    event.key = WindowKey::Right;
                    break;
                case SDLK_PAGEUP:
                    event.key = WindowKey::PageUp;
                    break;
                case SDLK_PAGEDOWN:
                    event.key = WindowKey::PageDown;
                    break;
                case SDLK_HOME:
                    event.key = WindowKey::Home;
                    break;
                case SDLK_END:
                    event.key = WindowKey::End;
                    break;
                case SDLK_1:
                case SDLK_KP_1:
                    event.key = WindowKey::Digit1;
                    break;
                case SDLK_2:
                case SDLK_KP_2:
                    event.key = WindowKey::Digit2;
                    break;
                case SDLK_3:
                case SDLK_KP_3:
                    event.key = WindowKey::Digit3;
                    break;
                default:
                    return false;
            }
            event.type = WindowEventType::KeyDown;
            // Set for the events a held key produces after its first, so a receiver can act once
            // per press.
            event.repeat = sdl.key.repeat != 0;
            event.alt = (sdl.key.keysym.mod & KMOD_ALT) != 0;
            // Tells the receiver that the key came while a composition was open, when it may
            // belong to the input method and not to the edit box.
            event.composing = composing_;
            return true;
        case SDL_TEXTINPUT:
            // Committed text ends the composition, so the next key counts as an ordinary one
            // again.
            composing_ = false;
            event.type = WindowEventType::TextInput;
            event.text = sdl.text.text;
            return true;
        case SDL_TEXTEDITING:
            event.type = WindowEventType::TextEditing;
            event.text = sdl.edit.text;
            event.editStart = sdl.edit.start;
            event.editLength = sdl.edit.length;
            // An editing event with empty text means the composition was emptied or cancelled, so
            // it closes it.
            composing_ = !event.text.empty();
            return true;
        case SDL_TEXTEDITING_EXT:
            // The text of this event is the application's to free.
            event.type = WindowEventType::TextEditing;
            // event.text stays empty when SDL sends no text, which below closes the composition
            // like an empty one. The pointer is cleared after the free so that sdl keeps no stale
            // address.
            if (sdl.editExt.text != nullptr) {
                event.text = sdl.editExt.text;
                SDL_free(sdl.editExt.text);
                sdl.editExt.text = nullptr;
            }
            event.editStart = sdl.editExt.start;
            event.editLength = sdl.editExt.length;
            composing_ = !event.text.empty();
            return true;
        default:
            return false;
    }
}

}  // namespace engine
