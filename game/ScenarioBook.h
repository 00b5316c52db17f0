#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/Book.h"

namespace book {
struct Fault;
}

// The scenario book: every text and structure of the story, a property list that the
// game only reads. It is parsed once and shared; each reader may take its own copy.
namespace scenarioBook {

inline constexpr const char* kFileName = book::kFileName;

// Reads the book through the file utility's search paths. On failure returns false
// and sets error to a message naming the file and what is wrong.
bool load(engine::ValueMap& out, std::string& error);

// The whole book, parsed again only when the file the search paths find is another one
// or has changed since the last read. On failure returns nullptr and sets error to a
// message naming the file and what is wrong (a failed read is not kept, so the next
// call tries again).
std::shared_ptr<const engine::ValueMap> read(std::string& error);
// The same, with a failure logged and read as the empty map.
std::shared_ptr<const engine::ValueMap> shared();
// A copy of it.
engine::ValueMap getSettings();
// Drops the last read, so that the next one parses the file again (a cold start in a
// bench).
void forget();

// The same book as typed records, read again whenever shared() reads the file again.
// Values that do not fit their records are given in faults when the caller asks for
// them, and logged once otherwise; the records then hold what could be read.
std::shared_ptr<const book::Book> model(std::vector<book::Fault>* faults = nullptr);

}  // namespace scenarioBook
