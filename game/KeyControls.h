#pragma once

namespace engine {
struct WindowEvent;
}

// The keyboard, as a desktop player expects it. Each key presses what a finger would
// press on the screen on show (through the touch dispatcher, so a covered button stays
// out of reach) or scrolls its list:
//
//   Esc, Backspace    a dialog's close button (or "no"), else the header's back button
//   Enter, Space      a dialog's main button (OK, 見てみる, 決定 ...), else the reply bar
//   1, 2, 3           the reply of that number while the reply choices are open
//   Left, Right       the help pages
//   Up, Down          the list, a wheel notch at a time
//   PageUp, PageDown  the list, most of its height at a time
//   Home, End         the list's top and bottom
//
// Keys do nothing during a screen transition. While the video has the window, Esc,
// Backspace, Enter and Space press its close button once it shows.
namespace keyControls {

// Acts on a key press; true when the key did something.
bool handle(const engine::WindowEvent& event);

// Installs handle as the engine's key handler (Application::setKeyHandler).
void install();

}  // namespace keyControls
