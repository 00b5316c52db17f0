#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/Book.h"

// Walks a follower's conversation the way the game plays it: from the opening message
// through every choice set, with the fire gauge moving by each choice's fire_flag
// (clamped to 0..100), until an ending choice (cleared below 60, flamed at 60 or more)
// or a block, over the book's records. Used by the book checks, the story graph and the
// tests; the overloads that take the property list read it into records first.
namespace bookPaths {

// Null-safe lookups into the book: nullptr (or 0) when v is null, of another type, or
// has no such element.
const engine::Value* element(const engine::Value* v, std::size_t i);
const engine::Value* member(const engine::Value* v, const char* key);
std::size_t sizeOf(const engine::Value* v);
// The gauge follower's conversation starts at: the book's `gauge`, floored and clamped to
// 0..100 (0 when missing or not a number).
int startGauge(const book::Book& book, int follower);
int startGauge(const engine::ValueMap& book, int follower);

// The records of a property list, as far as its values allow.
book::Book records(const engine::ValueMap& book);

// One pick: choice `choice` of choice set `set`.
struct Step {
    int set = -1;
    int choice = -1;
};

struct Fault {
    std::string path;  // book path, e.g. "branch_tmeet[2][14]"
    std::string message;
};

struct Walk {
    int follower = 0;
    // False when the conversation could not be walked to its end: an unresolved
    // reference (reported by the schema checks) or a fault below.
    bool complete = false;
    int sets = 0, choices = 0, replies = 0;
    int longest = 0, shortest = 0;  // player replies up to and including the last pick
    int shortestEnding = 0;         // the same, counting only ways that end in an ending
    std::uint64_t sequences = 0;    // distinct choice sequences, saturating at 2^64 - 1
    bool canClear = false, canFlame = false, canBlock = false;
    int lowestEndGauge = -1, highestEndGauge = -1;  // gauge at ending choices; -1: none
    std::vector<bool> setReached, replyReached;
    std::vector<bool> specialPosted;  // special groups a reply or an ending posts
    std::vector<Fault> faults;        // dead ends and loops
};

Walk walk(const book::Book& book, int follower);
Walk walk(const engine::ValueMap& book, int follower);

// Whether every way from the opening to an ending or a block sends a reply from choice
// set `set`. When not, `escape` (if given) receives one way around it.
bool onEveryPath(const book::Book& book, int follower, int set,
                 std::vector<Step>* escape = nullptr);
bool onEveryPath(const engine::ValueMap& book, int follower, int set,
                 std::vector<Step>* escape = nullptr);

// "set 4 choice 2 -> set 7 choice 0 -> ..." for messages.
std::string describe(const std::vector<Step>& steps);

}  // namespace bookPaths
