#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/Book.h"

// Reads the scenario book's property list into its typed records. This is the book's
// schema: every value must have its type, and every record the fields it requires.
// A key the book leaves out reads as absent (an empty list, no text); whether it may be
// left out is the start-up lint's business, with the references between lists.
namespace book {

struct Fault {
    std::string path;     // "branch[0][3][1].tmeet"
    std::string message;  // "is not a string (found an integer)"
};

// Every fault of source; out is filled as far as the values allow and is to be used
// only when there is none.
std::vector<Fault> load(const engine::ValueMap& source, Book& out);

// "an integer", "an array", ... as the property list names its values.
const char* typeWord(engine::Value::Type type);

// "settings.plist: branch[0][3][1].tmeet is not a string (found an integer)"
std::string describe(const Fault& fault, const std::string& file = kFileName);
// The first of faults (not empty) and how many more there are: "... (and 1 more)".
std::string describe(const std::vector<Fault>& faults, const std::string& file = kFileName);

}  // namespace book
