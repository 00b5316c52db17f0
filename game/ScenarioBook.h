#pragma once

#include <memory>
#include <string>

#include "engine/base/Value.h"
#include "game/Book.h"

// The scenario book: every text and structure of the story, a property list that the
// game only reads. It is parsed once and shared; each reader may take its own copy.
namespace scenarioBook {

inline constexpr const char* kFileName = "settings.plist";

// Reads the book through the file utility's search paths. On failure returns false
// and sets error to a message naming the file and what is wrong.
bool load(engine::ValueMap& out, std::string& error);

// The whole book, parsed again only when the file the search paths find is another one
// or has changed since the last read. On failure the error is logged and the map is
// empty (a failed read is not kept, so the next call tries again).
std::shared_ptr<const engine::ValueMap> shared();
// A copy of it.
engine::ValueMap getSettings();

// The same book as typed records, read again whenever shared() reads the file again.
// Values that do not fit their records are logged once (the file, the field and what
// is wrong); the records then hold what could be read.
std::shared_ptr<const book::Book> model();

}  // namespace scenarioBook
