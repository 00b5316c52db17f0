#pragma once

#include <string>

namespace engine {

// The shortest text that reads back as exactly value, in the form std::to_chars gives
// without a format: fixed or scientific, whichever is shorter (fixed on a tie). The
// save's text form of floats is this on every build, including libraries that have no
// floating-point to_chars (the web build's).
std::string shortestFloatText(float value);

}  // namespace engine
