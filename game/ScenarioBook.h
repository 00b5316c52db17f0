#pragma once

#include <string>

#include "engine/base/Value.h"

// The scenario book: every text and structure of the story, a property list that the
// game only reads. Each reader loads its own copy.
namespace scenarioBook {

inline constexpr const char* kFileName = "settings.plist";

// Reads the book through the file utility's search paths. On failure returns false
// and sets error to a message naming the file and what is wrong.
bool load(engine::ValueMap& out, std::string& error);

// The whole book as a map; on failure the error is logged and the map is empty.
engine::ValueMap getSettings();

}  // namespace scenarioBook
