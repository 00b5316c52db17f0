#pragma once

#include <string>

#include "engine/base/Value.h"

// The launch check of the game's own files: before the first screen, every file of
// game/DataFiles.h and every picture the scenario book names must be there and be
// usable, so that a missing or broken one stops the game with its name rather than
// leave a screen empty later. What it reads:
//   layouts        read and parsed (the parsed files stay in the loader's cache)
//   atlases        the index parsed; each page there, with a size its header gives
//   fonts          the descriptor parsed and its face opened (shared with the labels)
//   sounds.plist   parsed; every sound it names there
//   particles      parsed; the picture each names there, with a size
//   privacy page   there, no larger than the web view shows
//   pictures       there, with a size their header gives (nothing is decoded)
namespace dataCheck {

// True when every file of game/DataFiles.h passed; false with error naming the first
// file at fault and what is wrong with it.
bool run(std::string& error);
// The same for the pictures that book, the scenario book the game will play, names.
bool checkBookPictures(const engine::ValueMap& book, std::string& error);

}  // namespace dataCheck
