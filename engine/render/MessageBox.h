#pragma once

#include <string>
#include <vector>

namespace engine {

// The desktop's own message boxes, for what the player must hear before (or instead
// of) the game's screens: they need no window of the game and no running frame loop.
// Each waits for the player; both return at once, having shown nothing, when there is
// no display.

// A message with an OK button. False when it could not be shown.
bool showMessageBox(const std::string& title, const std::string& text);

// What askMessageBox returns when the box was closed without a button, and when it could
// not be shown at all.
constexpr int kMessageBoxClosed = -1;
constexpr int kMessageBoxNotShown = -2;

// A question with buttons, the first being the default for Return and the last the one
// for Escape. The index of the button pressed, or one of the two values above.
int askMessageBox(const std::string& title, const std::string& text,
                  const std::vector<std::string>& buttons);

}  // namespace engine
