/*
 * Builds typed store values and converts them when they are read as another type. A factory sets
 * the type tag and the one field that goes with it; the readers switch on that tag and look at no
 * other field. Conversions report no errors: numbers out of int range are clamped, and text
 * without a number reads as 0.
 */
#include "engine/store/StoreTypes.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/store/FloatText.h"

namespace engine {

namespace {

std::int32_t clampToInt32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int32_t floatToInt32(float f) {
    // Tested first because NaN fails both range checks below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(f))
        return 0;
    // The int maximum 2147483647 has no exact float, so the bound is 2^31; the next float below,
    // 2147483520, casts without overflow.
    if (f >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (f <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(f);
}

// atoi's reading (leading blanks, sign, digits up to the first other character),
// clamped to the 32-bit range instead of overflowing.
std::int32_t parseInt(const std::string& text) {
    // For example, "3000000000x" parses as 3000000000 and is then clamped to 2147483647.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return clampToInt32(v);  // strtoll saturates at the 64-bit range
}

// atof's reading in the "C" locale, whatever locale the process runs in: a save file
// written under one locale must read the same under another.
float parseFloat(const std::string& text) {
    // Created once on first use and kept for the life of the process, so later calls only pass it
    // on.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtof_l(text.c_str(), nullptr, cLocale);
}

}  // namespace

const char* storeValueTypeName(StoreValueType type) {
    switch (type) {
        case StoreValueType::Bool:
            return "bool";
        case StoreValueType::Integer:
            return "int";
        case StoreValueType::Float:
            return "float";
        case StoreValueType::String:
            return "string";
    }
    // Reached only when type holds a number outside the enum.
    return "unknown";
}

// operator== compares every field, so the factories leave the unused ones at their defaults;
// otherwise equal values could compare unequal.
StoreValue StoreValue::ofBool(bool v) {
    StoreValue value;
    value.type = StoreValueType::Bool;
    value.boolValue = v;
    return value;
}

StoreValue StoreValue::ofInteger(std::int32_t v) {
    StoreValue value;
    value.type = StoreValueType::Integer;
    value.intValue = v;
    return value;
}

// A NaN stored here compares unequal even to its own copy.
StoreValue StoreValue::ofFloat(float v) {
    StoreValue value;
    value.type = StoreValueType::Float;
    value.floatValue = v;
    return value;
}

StoreValue StoreValue::ofString(std::string v) {
    StoreValue value;
    value.type = StoreValueType::String;
    value.stringValue = std::move(v);
    return value;
}

bool StoreValue::asBool() const {
    switch (type) {
        case StoreValueType::Bool:
            return boolValue;
        case StoreValueType::Integer:
            return intValue != 0;
        case StoreValueType::Float:
            return floatValue != 0.0f;
        case StoreValueType::String:
            // The match is exact: "False", "0.0" and " 0" are true, although asInt() gives 0 for
            // them.
            return !(stringValue.empty() || stringValue == "0" || stringValue == "false");
    }
    return false;
}

int StoreValue::asInt() const {
    switch (type) {
        case StoreValueType::Bool:
            return boolValue ? 1 : 0;
        case StoreValueType::Integer:
            return intValue;
        case StoreValueType::Float:
            return floatToInt32(floatValue);
        case StoreValueType::String:
            // The text "true" has no digits and gives 0, while a Bool true gives 1.
            return parseInt(stringValue);
    }
    return 0;
}

float StoreValue::asFloat() const {
    switch (type) {
        case StoreValueType::Bool:
            return boolValue ? 1.0f : 0.0f;
        case StoreValueType::Integer:
            // Beyond 2^24 not every int has an exact float: 16777217 becomes 16777216.
            return static_cast<float>(intValue);
        case StoreValueType::Float:
            return floatValue;
        case StoreValueType::String:
            return parseFloat(stringValue);
    }
    return 0.0f;
}

std::string StoreValue::asString() const {
    char buf[32];
    switch (type) {
        case StoreValueType::Bool:
            return boolValue ? "true" : "false";
        case StoreValueType::Integer: {
            // to_chars adds no terminator, so result.ptr marks the end. The longest value,
            // -2147483648, takes 11 characters and fits buf.
            auto result = std::to_chars(buf, buf + sizeof buf, intValue);
            return std::string(buf, result.ptr);
        }
        case StoreValueType::Float:
            return shortestFloatText(floatValue);
        case StoreValueType::String:
            return stringValue;
    }
    return {};
}

}  // namespace engine
