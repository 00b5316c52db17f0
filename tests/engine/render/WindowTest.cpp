/*
 * Checks the engine's window against SDL itself, mostly by pushing raw SDL events into SDL's queue
 * and reading back what the window makes of them. The fixture opens a window on the dummy video
 * driver and empties the queue first, so a test sees its own events in the order it pushed them.
 * Separate tests cover the opening size, the start and end of SDL's video around the display
 * probe, and the saved window placement. The environment and SDL's video state belong to the whole
 * process, so each test that sets the driver variable here also removes it.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/engine/render/LogCapture.h"

namespace {

using engine::Window;
using engine::WindowEvent;
using engine::WindowEventType;

TEST(WindowTest, FitsThePortraitDesignAspectIntoTheUsableArea) {
    struct Case {
        int usableW, usableH, wantW, wantH;
    };
    // The wanted sizes are 90% of the usable area with the 640 : 1136 shape kept, rounded to whole
    // units. For 1920 x 1050 the height is 1050 * 0.9 = 945 and the width 945 * 640 / 1136 =
    // 532.4, so 532. For 700 x 2000 the width is 630 and the height 630 * 1136 / 640 = 1118.25, so
    // 1118. Without a usable area the result is half the design size.
    const Case cases[] = {
        {1920, 1050, 532, 945},    // landscape desktop: height decides
        {3840, 2110, 1070, 1899},  // large desktop: the window grows past the design size
        {700, 2000, 630, 1118},    // tall and narrow: width decides
        {0, 0, 320, 568},          // no usable area reported
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usableW << " x " << c.usableH);
        int w = 0, h = 0;
        Window::fitPortrait(c.usableW, c.usableH, w, h);
        EXPECT_EQ(w, c.wantW);
        EXPECT_EQ(h, c.wantH);
        // The extra 1 leaves room for rounding. The case without an area is left out, since its
        // fallback size is larger than zero.
        if (c.usableW > 0) {
            EXPECT_LE(w, c.usableW * 0.9 + 1);
            EXPECT_LE(h, c.usableH * 0.9 + 1);
        }
    }
}

// Runs in a child process, so that the environment and SDL's state stay the test's own.
TEST(WindowDeathTest, NoDisplayIsReportedWithoutCrashing) {
    // A failed expectation inside the child would not reach the parent, so the child folds its
    // checks into ok and reports through its exit code; the line on stderr shows what it found.
    // Besides the refusal itself, the window's error must contain the probe's reason, and SDL's
    // video must not be left running. The empty pattern accepts any output.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            engine::DisplayProbe probe = Window::probeDisplay();
            std::string error;
            auto window = Window::open("Lumora", error);
            bool ok = !probe.available && !probe.reason.empty() && !window &&
                      error.find(probe.reason) != std::string::npos &&
                      SDL_WasInit(SDL_INIT_VIDEO) == 0;
            std::fprintf(stderr, "driver '%s': %s\n", probe.driver.c_str(), error.c_str());
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The probe's start of video is handed to the window that follows it (SDL connects to the
// display once), and nothing of it is left once the window has gone.
TEST(WindowTest, TheProbesStartOfVideoGoesWithTheWindow) {
    // The last argument replaces a value already in the environment, so the test does not depend
    // on the desktop it is started from.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::DisplayProbe probe = Window::probeDisplay();
    ASSERT_TRUE(probe.available) << probe.reason;
    // The probe leaves video running on success; this is the start that open takes over.
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    std::string error;
    auto window = Window::open("Lumora", error);
    ASSERT_TRUE(window) << error;
    // Destroyed by hand, because the next check is about what remains once the window no longer
    // exists.
    window.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    unsetenv("SDL_VIDEODRIVER");
}

// SDL's dummy video driver, chosen on purpose, stands in for a desktop. (Its "offscreen"
// driver would do too, but renders through Mesa, which leaks under the leak checker.)
class StandInWindowTest : public ::testing::Test {
  protected:
    // The variable has to be set before the window is opened, as SDL reads it when video starts. A
    // failed ASSERT here makes the test framework skip the test body, so the tests can use window_
    // without checking it.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        window_ = Window::open("Lumora", error);
        ASSERT_TRUE(window_) << error;
        // Opening a window can queue events of its own; they are taken out here so that the first
        // next() in a test returns the test's own event.
        WindowEvent drain;
        while (window_->pollEvent(drain)) {
        }
    }
    // Runs after a failed SetUp too, where window_ is empty and reset does nothing.
    void TearDown() override {
        window_.reset();
        unsetenv("SDL_VIDEODRIVER");
    }

    // SDL_PushEvent copies the event into the queue, so a local one is enough. It returns a
    // negative number on failure and 0 when an event filter dropped the event, which is accepted
    // here. A failed ASSERT leaves only this helper, not the test that called it.
    void push(SDL_Event event) { ASSERT_GE(SDL_PushEvent(&event), 0) << SDL_GetError(); }
    void pushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window_->sdlWindow());
        e.window.event = what;
        push(e);
    }
    void pushKey(SDL_Keycode key, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        push(e);
    }
    // SDL carries text in three ways: input and plain editing events hold a fixed array inside the
    // event, while the extended editing event points to a separate string. The start values 1 and
    // 2 differ so that a test can see which editing event was read.
    void pushText(Uint32 type, const char* text) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_TEXTINPUT) {
            // Copies at most one byte less than the array holds. For a shorter text strncpy fills
            // the rest of that range with zeros, which ends the string.
            std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        } else if (type == SDL_TEXTEDITING) {
            std::strncpy(e.edit.text, text, sizeof e.edit.text - 1);
            e.edit.start = 1;
        } else {
            // By SDL's convention the receiver of this event releases the string with SDL_free, so
            // it must come from SDL's own allocator.
            e.editExt.text = SDL_strdup(text);
            e.editExt.start = 2;
        }
        push(e);
    }
    // The next event, or a Quit with text "none" when the queue is empty.
    WindowEvent next() {
        WindowEvent e;
        if (!window_->pollEvent(e)) {
            // Starts again from a default event, so nothing a failed poll may have written is left
            // in it.
            e = WindowEvent{};
            // The marker goes into the text because the type alone would look like a real Quit.
            // Checking for "none" is how the tests prove that nothing more was reported.
            e.text = "none";
        }
        return e;
    }

    std::unique_ptr<Window> window_;
};

TEST_F(StandInWindowTest, AStandInDriverChosenOnPurposeCountsAsADisplay) {
    engine::DisplayProbe probe = Window::probeDisplay();
    EXPECT_TRUE(probe.available) << probe.reason;
    EXPECT_EQ(probe.driver, "dummy");
    // The hints are compared as strings for their content; comparing the bare char pointers would
    // compare addresses.
    EXPECT_EQ(SDL_GetHint(SDL_HINT_APP_NAME), std::string("Lumora"));
    EXPECT_EQ(SDL_GetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER), std::string("1"));
    EXPECT_EQ(SDL_GetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR), std::string("0"));
    // With this hint SDL can send a composition too long for a plain editing event as
    // SDL_TEXTEDITING_EXT.
    EXPECT_EQ(SDL_GetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT), std::string("1"));
    // Masks out the one flag of interest, so other window flags may vary with the driver.
    EXPECT_EQ(SDL_GetWindowFlags(window_->sdlWindow()) & SDL_WINDOW_RESIZABLE,
              static_cast<Uint32>(SDL_WINDOW_RESIZABLE));
    engine::Size size = window_->windowSize();
    // 640 / 1136 is about 0.563; the tolerance covers the rounding of both sides to whole units.
    EXPECT_NEAR(size.width / size.height, 640.0 / 1136.0, 0.01);

    engine::Image out;
    std::string error;
    EXPECT_FALSE(window_->renderer().readPixels(out, error));
    EXPECT_NE(error.find("window renderer"), std::string::npos) << error;
}

TEST_F(StandInWindowTest, WindowRendererDrawsAndRebuildsTexturesAfterAReset) {
    engine::SdlRenderer& renderer = window_->renderer();
    EXPECT_FALSE(renderer.isOffscreen());
    engine::Image white;
    white.width = 4;
    white.height = 4;
    // 4 x 4 pixels of four bytes each make the 64 bytes.
    white.pixels.assign(64, 255);
    auto texture = renderer.createTexture(white);
    ASSERT_TRUE(texture);

    {
        // Lives only in this block, so the capture further down starts empty and sees the drawing
        // alone.
        engine::test::LogCapture log;
        SDL_Event reset{};
        reset.type = SDL_RENDER_DEVICE_RESET;
        push(reset);
        EXPECT_EQ(next().text, "none") << "a reset is handled inside the window";
        // The texture created above is the only one, hence the 1. The same Texture pointer is
        // drawn with below, so the rebuild has to keep the object its holders already have.
        EXPECT_TRUE(log.saw("rebuilt 1 textures")) << "renderer " << renderer.driverName();
        EXPECT_TRUE(log.errors.empty());
    }

    const engine::Color4B white4{255, 255, 255, 255};
    engine::Vertex quad[4] = {
        {0, 0, 0, 0, white4}, {40, 0, 1, 0, white4}, {0, 40, 0, 1, white4}, {40, 40, 1, 1, white4}};
    // Two triangles that share the edge between corners 1 and 2.
    int indices[6] = {0, 1, 2, 2, 1, 3};
    engine::test::LogCapture log;
    renderer.beginFrame({0, 0, 0, 255});
    renderer.setClipRect(engine::Rect(0, 0, 20, 20));
    renderer.drawTriangles(texture.get(), quad, indices);
    renderer.drawTriangles(nullptr, quad, indices);
    renderer.endFrame();
    // errors.front() is evaluated only when the check fails, and then the list has a first entry.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 2);
    // One draw with the texture and one without count as a single switch.
    EXPECT_EQ(renderer.lastFrameStats().textureSwitches, 1);
}

TEST_F(StandInWindowTest, MinimiseAndRestoreAreReportedOncePerChange) {
    // Four events go in and one comes out: the window is not minimised yet, so this restore is
    // dropped; the first minimise is reported, its repeat is not, and the exposure is handled
    // inside the window.
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);  // after an un-maximise: not news
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_EQ(next().type, WindowEventType::Minimized);
    EXPECT_TRUE(window_->isMinimized());
    EXPECT_EQ(next().text, "none");

    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    // Shown follows the restore that already ended the minimised state, so it must not bring a
    // second Restored.
    pushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    EXPECT_EQ(next().type, WindowEventType::Restored);
    EXPECT_FALSE(window_->isMinimized());
    EXPECT_EQ(next().text, "none");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    WindowEvent e;
    // The quit is already queued, so the wait returns it; the second wait finds the queue empty
    // and gives up at its time limit.
    EXPECT_TRUE(window_->waitEvent(e, 1000));
    EXPECT_EQ(e.type, WindowEventType::Quit);
    EXPECT_FALSE(window_->waitEvent(e, 10));
}

// takePictureLost reads and clears in one step, so each loss is told to one caller. The tests poll
// before asking, so that the window has gone through the SDL event by then.
TEST_F(StandInWindowTest, AnUncoveredWindowOrAResetSaysItsPictureIsLost) {
    EXPECT_FALSE(window_->takePictureLost());
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_EQ(next().text, "none") << "not an event of the engine's";
    EXPECT_TRUE(window_->takePictureLost());
    EXPECT_FALSE(window_->takePictureLost()) << "told once";
    SDL_Event reset{};
    // Here only the contents of render targets are lost, yet it counts as a lost picture just like
    // the exposure.
    reset.type = SDL_RENDER_TARGETS_RESET;
    push(reset);
    EXPECT_EQ(next().text, "none");
    EXPECT_TRUE(window_->takePictureLost());
}

TEST_F(StandInWindowTest, ResizeReportsTheNewPixelSizeOnce) {
    // SDL queues the window events for this change itself. 300 x 500 does not have the design's
    // shape and must still be reported as it is: the portrait fit is not applied to a resize.
    SDL_SetWindowSize(window_->sdlWindow(), 300, 500);
    WindowEvent e = next();
    EXPECT_EQ(e.type, WindowEventType::Resized);
    EXPECT_EQ(e.width, 300);
    EXPECT_EQ(e.height, 500);
    EXPECT_EQ(window_->renderer().outputSize(), engine::Size(300, 500));
    // A size event without a change of size: the window still measures 300 x 500, so there is
    // nothing to tell.
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    EXPECT_EQ(next().text, "none") << "the size did not change again";
}

TEST_F(StandInWindowTest, MouseEventsCarryButtonAndPosition) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 12;
    e.button.y = 34;
    push(e);
    // SDL_Event is a union, so the fields of one kind of event share memory with those of another.
    // Starting afresh keeps the button data out of the motion event.
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 15;
    e.motion.y = 40;
    e.motion.state = SDL_BUTTON_LMASK;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 16;
    e.button.y = 41;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1.5f;
    // Flipped means the system has already reversed the direction, so 1.5 must come out as -1.5.
    // The position is taken from the wheel event's own mouse coordinates.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    e.wheel.mouseX = 7;
    e.wheel.mouseY = 9;
    push(e);

    // Variables in one declaration are initialised from left to right, so the four calls take the
    // events in the order they were pushed.
    WindowEvent down = next(), move = next(), up = next(), wheel = next();
    EXPECT_EQ(down.type, WindowEventType::MouseDown);
    EXPECT_EQ(down.button, engine::MouseButton::Left);
    EXPECT_EQ(down.position, engine::Vec2(12, 34));
    EXPECT_EQ(move.type, WindowEventType::MouseMove);
    EXPECT_EQ(move.position, engine::Vec2(15, 40));
    EXPECT_TRUE(move.leftHeld);
    EXPECT_EQ(up.type, WindowEventType::MouseUp);
    EXPECT_EQ(up.button, engine::MouseButton::Right);
    EXPECT_EQ(wheel.type, WindowEventType::MouseWheel);
    EXPECT_EQ(wheel.wheel, engine::Vec2(0, -1.5f)) << "natural scrolling is turned back";
    EXPECT_EQ(wheel.position, engine::Vec2(7, 9));
}

TEST_F(StandInWindowTest, KeysOfInterestAreReportedAndFullscreenIsTheLoopsToSwitch) {
    // Has no key of the engine's and must vanish: the next three events are the other three keys,
    // and after them the queue is empty.
    pushKey(SDLK_a);  // not ours
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_BACKSPACE, /*repeat=*/true);
    pushKey(SDLK_KP_ENTER);
    WindowEvent escape = next(), backspace = next(), enter = next();
    EXPECT_EQ(escape.type, WindowEventType::KeyDown);
    EXPECT_EQ(escape.key, engine::WindowKey::Escape);
    EXPECT_EQ(backspace.key, engine::WindowKey::Backspace);
    EXPECT_TRUE(backspace.repeat);
    EXPECT_EQ(enter.key, engine::WindowKey::Return);
    EXPECT_EQ(next().text, "none");

    // Digits come from the main row and from the keypad, and both must end in the same engine
    // keys.
    const std::pair<SDL_Keycode, engine::WindowKey> keys[] = {
        {SDLK_SPACE, engine::WindowKey::Space},       {SDLK_UP, engine::WindowKey::Up},
        {SDLK_DOWN, engine::WindowKey::Down},         {SDLK_LEFT, engine::WindowKey::Left},
        {SDLK_RIGHT, engine::WindowKey::Right},       {SDLK_PAGEUP, engine::WindowKey::PageUp},
        {SDLK_PAGEDOWN, engine::WindowKey::PageDown}, {SDLK_HOME, engine::WindowKey::Home},
        {SDLK_END, engine::WindowKey::End},           {SDLK_1, engine::WindowKey::Digit1},
        {SDLK_KP_2, engine::WindowKey::Digit2},       {SDLK_3, engine::WindowKey::Digit3},
    };
    std::vector<engine::WindowKey> wanted, got;
    for (const auto& [sdl, key] : keys) {
        pushKey(sdl);
        wanted.push_back(key);
    }
    // Reads until the queue is empty and keeps only key presses. Comparing the whole lists then
    // checks the order as well, and shows a key that was lost or reported twice.
    for (WindowEvent e; window_->pollEvent(e);) {
        if (e.type == WindowEventType::KeyDown)
            got.push_back(e.key);
    }
    EXPECT_EQ(got, wanted);

    // F11 and Alt+Enter are keys like the others here: the frame loop switches the
    // window for them (once; a held key repeats and is left alone). Switching here too
    // would undo the loop's switch.
    pushKey(SDLK_F11);
    // The modifier travels beside the key: the event stays a plain Return with alt set, and the
    // reader has to look at both. The keypad Enter pressed earlier without a modifier must have
    // alt false.
    pushKey(SDLK_RETURN, false, KMOD_LALT);
    WindowEvent f11 = next(), altEnter = next();
    EXPECT_EQ(f11.key, engine::WindowKey::F11);
    EXPECT_TRUE(altEnter.alt);
    EXPECT_EQ(altEnter.key, engine::WindowKey::Return);
    EXPECT_FALSE(enter.alt);
    EXPECT_FALSE(window_->isFullscreen()) << "reporting a key switches nothing";
    window_->toggleFullscreen();
    EXPECT_TRUE(window_->isFullscreen());
    window_->toggleFullscreen();
    EXPECT_FALSE(window_->isFullscreen());
}

TEST_F(StandInWindowTest, TextInputIsOffUntilAskedAndCompositionsArriveWhole) {
    EXPECT_FALSE(SDL_IsTextInputActive()) << "SDL starts with text input on; the window stops it";

    window_->startTextInput(engine::Rect(10, 20, 200, 40));
    EXPECT_TRUE(SDL_IsTextInputActive());
    pushText(SDL_TEXTEDITING, "か");
    // The two Returns look the same to SDL. This one comes while a composition is open and must be
    // marked composing; the text input that follows closes the composition, so the second Return
    // is not marked. Without the flag, confirming a word would submit the text.
    pushKey(SDLK_RETURN);  // confirms the composition
    pushText(SDL_TEXTINPUT, "蚊");
    pushKey(SDLK_RETURN);  // a submit
    // Longer than the 32 bytes a plain editing event holds.
    const std::string longComposition = "きょうはとてもいいてんきですね";
    // Fifteen characters of three UTF-8 bytes each make 45 bytes, so a cut at the plain event's
    // size would show in the comparison below.
    pushText(SDL_TEXTEDITING_EXT, longComposition.c_str());

    WindowEvent editing = next(), confirm = next(), input = next(), submit = next(),
                longer = next();
    EXPECT_EQ(editing.type, WindowEventType::TextEditing);
    EXPECT_EQ(editing.text, "か");
    EXPECT_EQ(editing.editStart, 1);
    EXPECT_TRUE(confirm.composing);
    EXPECT_EQ(input.type, WindowEventType::TextInput);
    EXPECT_EQ(input.text, "蚊");
    EXPECT_FALSE(submit.composing);
    EXPECT_EQ(longer.type, WindowEventType::TextEditing);
    EXPECT_EQ(longer.text, longComposition);
    EXPECT_EQ(longer.editStart, 2);

    window_->stopTextInput();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace

namespace {

// What counts is whether the window's top edge can still be reached, not whether some part of it
// shows. At y = -200 a window 900 high still has 700 units on the display and is refused. At x =
// -480 a width of 500 leaves 20 units in view, which is enough. The second display ends at 1920 +
// 1280 = 3200, so x = 3300 lies past both.
TEST(WindowPlacementTest, APlaceOffEveryDisplayIsNotRestored) {
    const std::vector<engine::Rect> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        engine::WindowPlacement place;
        bool shown;
    } const cases[] = {
        {{100, 50, 500, 900}, true},    {{2000, 100, 500, 900}, true},  // the second display
        {{3300, 100, 500, 900}, false},  // right of both (a display since unplugged)
        {{100, -200, 500, 900}, false},  // title bar above the top
        {{-480, 10, 500, 900}, true},    // mostly off the left, its right end grabbable
        {{100, 1070, 500, 900}, true},   // the top 10 units still show
        {{100, 1080, 500, 900}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.place.x) + "," + std::to_string(c.place.y));
        EXPECT_EQ(engine::isOnAnyDisplay(c.place, displays), c.shown);
    }
    EXPECT_FALSE(engine::isOnAnyDisplay({0, 0, 500, 900}, {})) << "no display at all";
}

TEST(WindowPlacementTest, ThePlaceIsWrittenAndReadBackAndABrokenFileIsNamed) {
    // The process id in the name keeps test runs at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lumora-placement-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    // Neither directory exists at this point, so writing has to create the whole path.
    const std::filesystem::path file = dir / "lumora" / "window.txt";
    std::string error;
    EXPECT_FALSE(engine::readWindowPlacement(file, error).has_value());
    EXPECT_EQ(error, "") << "never saved is no error";
    // The negative x is a legal place, partly off the left edge, and must survive the trip through
    // text.
    ASSERT_TRUE(engine::writeWindowPlacement(file, {-20, 35, 480, 852}, error)) << error;
    const std::optional<engine::WindowPlacement> back = engine::readWindowPlacement(file, error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->x, -20);
    EXPECT_EQ(back->y, 35);
    EXPECT_EQ(back->width, 480);
    EXPECT_EQ(back->height, 852);
    // A width of zero, a number too few, no numbers at all, and a number too many. Each must give
    // no placement and an error with the file's path, unlike a missing file, which gives no
    // placement and no error.
    for (const char* broken : {"10 20 0 852\n", "10 20 480\n", "a b c d\n", "1 2 3 4 5\n"}) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before it is read back.
        std::ofstream(file, std::ios::trunc) << broken;
        // Emptied so that the message from the previous broken file cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(engine::readWindowPlacement(file, error).has_value()) << broken;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
