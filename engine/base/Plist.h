#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace engine::plist {

// Inputs above this size are refused before they reach the parser.
constexpr std::size_t kMaxInputBytes = 64u * 1024u * 1024u;
// Deeper nesting than this is refused while converting, so hostile input cannot
// exhaust the stack.
constexpr int kMaxDepth = 256;
// A binary property list can refer to one object many times, and each reference
// becomes a value of its own: more values than this (every array item, dictionary key
// and value counted) are refused. A scenario book holds about ten thousand.
constexpr std::size_t kMaxValues = 1000000;

// Parses an XML or binary property list. On failure returns false and sets error to
// what is wrong (without a file name; callers add it).
bool parse(const char* data, std::size_t size, Value& out, std::string& error);

// Parses a property list whose root must be a dictionary.
bool parseMap(const char* data, std::size_t size, ValueMap& out, std::string& error);

}  // namespace engine::plist
