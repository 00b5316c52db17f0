#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The type a value was stored under. The numbers are written to the save file's
// `type` column: never renumber them.
enum class StoreValueType : std::uint8_t { Bool = 0, Integer = 1, Float = 2, String = 3 };

const char* storeValueTypeName(StoreValueType type);

// One typed value of the save store. Reading it as another type converts the way
// engine::Value does, so the game sees the same rules everywhere:
//   as bool:   a number is true when non-zero (NaN is true); a string is true unless it
//              is "", "0" or "false".
//   as int:    bool gives 0/1; a float is truncated toward zero and clamped to the
//              32-bit range (NaN gives 0); a string is read as atoi reads it (leading
//              blanks, optional sign, digits up to the first other character, 0 when
//              there are none), clamped to the 32-bit range.
//   as float:  bool gives 0/1; an int converts; a string is read as atof reads it in
//              the "C" locale (so '.' is the decimal point whatever the locale).
//   as string: bool gives "true"/"false"; numbers give their shortest decimal form
//              that reads back to the same value ("42", "0.1", "1e+20", "inf", "nan").
struct StoreValue {
    StoreValueType type = StoreValueType::Integer;
    bool boolValue = false;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    static StoreValue ofBool(bool v);
    static StoreValue ofInteger(std::int32_t v);
    static StoreValue ofFloat(float v);
    static StoreValue ofString(std::string v);

    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    std::string asString() const;

    bool operator==(const StoreValue& other) const = default;
};

// What happened when a store opened its file, so that the game can tell the player.
struct StoreOpenReport {
    std::string path;  // the save file

    // A file is open: flushes go to disk. When false, values live in memory only; every
    // flush tries to open the file again and, once it can, writes everything pending.
    bool available = false;
    std::string error;  // when !available: why no file could be used

    // When !available: a save file is (or may be) there, but it could not be read (it is
    // locked, not readable, a sidecar cannot be used, an I/O error). Its content is
    // unknown, so the store never writes it: it keeps this session in memory only, and
    // the file stays exactly as it was until a store can read it.
    bool unreadable = false;

    // No usable file was there (none at all, or a bad one was moved aside): the store
    // started empty.
    bool created = false;

    // A file that could not be used as a save store (not a database, damaged, wrong
    // schema, unreadable) was moved aside, never deleted, and a fresh store started.
    bool recovered = false;
    std::string problem;  // what was wrong with the bad file
    std::string keptAs;   // where the bad file is now; its -wal/-shm files sit beside it
                          // with the same suffixes

    // Rows of an otherwise good file that were not loaded because their type code is
    // unknown or their value does not fit the type. They stay in the file untouched
    // (until the game writes the same key) and are named in the log.
    std::size_t skippedRows = 0;
};

// The outcome of a flush (or checkpoint) for whoever tells the player about a save file
// that cannot be written: every failure, and the first success after failures, which
// ends the trouble.
struct StoreFlushReport {
    std::string path;   // the save file
    bool ok = false;    // the pending changes reached the file
    std::string error;  // when !ok: why (it names the file)
    // Changes waiting for the next flush (all of them are kept after a failure).
    std::size_t pending = 0;
    // Counts the flushes of the store. Reports of flushes on different threads may
    // arrive out of order: the one with the higher number is the later state.
    std::uint64_t sequence = 0;
};

}  // namespace engine
