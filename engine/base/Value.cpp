/*
 * Stores one loosely typed value in a variant and converts it on request. getType() is the
 * variant's index cast to the enum, so the enumerators and the variant's alternatives must stay in
 * the same order, or the std::get calls in these switches would throw. Scalars and strings sit in
 * the variant itself, while vectors and maps sit behind unique_ptr, which is why copying is
 * spelled out here. The const container accessors leave the value alone; the non-const ones may
 * change its type.
 */
#include "engine/base/Value.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

// The const accessors return references to these two, so they must outlive the calls, and being
// const they can be shared between values.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// Integer conversion of a double that stays defined for NaN and out-of-range values.
std::int64_t clampToInt64(double d) {
    // NaN is the one double that differs from itself, and casting it to an integer is undefined.
    if (d != d)
        return 0;
    // The literal is 2^63, one more than the largest int64, so equality has to be caught here as
    // well.
    if (d >= 9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::max();
    if (d <= -9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647, not a negative number.
int clampToInt(std::int64_t v) {
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

// Takes the container by value and moves it to the heap, so a caller that passes a temporary pays
// for no element copies.
Value::Value(ValueVector v) : data_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : data_(std::make_unique<ValueMap>(std::move(v))) {}
Value::~Value() = default;

// data_ starts as Null, then the assignment operator does the deep copy, which keeps the copying
// rules in one place.
Value::Value(const Value& other) {
    *this = other;
}

Value& Value::operator=(const Value& other) {
    if (this == &other)
        return *this;
    switch (other.getType()) {
        case Type::Vector:
            // Copying the vector runs this class's copy constructor on each element, so nested
            // containers are cloned to the bottom. The clone is complete before data_ changes, so
            // a failed allocation leaves the old content in place.
            data_ =
                std::make_unique<ValueVector>(*std::get<std::unique_ptr<ValueVector>>(other.data_));
            break;
        case Type::Map:
            data_ = std::make_unique<ValueMap>(*std::get<std::unique_ptr<ValueMap>>(other.data_));
            break;
        case Type::Null:
            data_ = std::monostate{};
            break;
        case Type::Bool:
            data_ = std::get<bool>(other.data_);
            break;
        case Type::Integer:
            data_ = std::get<std::int64_t>(other.data_);
            break;
        case Type::Real:
            data_ = std::get<double>(other.data_);
            break;
        case Type::String:
            data_ = std::get<std::string>(other.data_);
            break;
    }
    return *this;
}

std::int64_t Value::asInt64() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_) ? 1 : 0;
        case Type::Integer:
            return std::get<std::int64_t>(data_);
        case Type::Real:
            return clampToInt64(std::get<double>(data_));
        case Type::String:
            // Reading stops at the first character that does not fit: "12abc" gives 12, "3.7"
            // gives 3, "1e3" gives 1 (asDouble() gives 1000), and text without a leading number
            // gives 0.
            return std::strtoll(std::get<std::string>(data_).c_str(), nullptr, 10);
        default:
            return 0;
    }
}

// Goes through 64 bits first, so a large real or numeric string ends at the int limits.
int Value::asInt() const {
    return clampToInt(asInt64());
}

double Value::asDouble() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::Integer:
            return static_cast<double>(std::get<std::int64_t>(data_));
        case Type::Real:
            return std::get<double>(data_);
        case Type::String:
            return std::strtod(std::get<std::string>(data_).c_str(), nullptr);
        default:
            return 0.0;
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

bool Value::asBool() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_);
        case Type::Integer:
            return std::get<std::int64_t>(data_) != 0;
        case Type::Real:
            // NaN differs from zero and so counts as true.
            return std::get<double>(data_) != 0.0;
        case Type::String: {
            const std::string& s = std::get<std::string>(data_);
            // The match is exact and case-sensitive, so "False" and "0.0" are true, although a
            // real 0.0 is false.
            return !(s.empty() || s == "0" || s == "false");
        }
        default:
            return false;
    }
}

std::string Value::asString() const {
    char buf[64];
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_) ? "true" : "false";
        case Type::Integer:
            std::snprintf(buf, sizeof buf, "%lld",
                          static_cast<long long>(std::get<std::int64_t>(data_)));
            return buf;
        case Type::Real:
            // 17 significant digits are enough to read the same finite double back, at the price
            // of long text: 0.1 becomes 0.10000000000000001, while 2.0 becomes "2".
            std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(data_));
            return buf;
        case Type::String:
            return std::get<std::string>(data_);
        default:
            return "";
    }
}

const ValueVector& Value::asValueVector() const {
    if (getType() != Type::Vector)
        return kEmptyVector;
    return *std::get<std::unique_ptr<ValueVector>>(data_);
}

const ValueMap& Value::asValueMap() const {
    if (getType() != Type::Map)
        return kEmptyMap;
    return *std::get<std::unique_ptr<ValueMap>>(data_);
}

// Any other content is thrown away by the conversion. On a non-const Value this overload is chosen
// even for a plain read, so use a const reference where the value must survive.
ValueVector& Value::asValueVector() {
    if (getType() != Type::Vector)
        data_ = std::make_unique<ValueVector>();
    return *std::get<std::unique_ptr<ValueVector>>(data_);
}

ValueMap& Value::asValueMap() {
    if (getType() != Type::Map)
        data_ = std::make_unique<ValueMap>();
    return *std::get<std::unique_ptr<ValueMap>>(data_);
}

// Types are compared first, so integer 1 and real 1.0 are unequal. Containers compare element by
// element through this operator, and the order of a map's entries does not matter.
bool Value::operator==(const Value& other) const {
    if (getType() != other.getType())
        return false;
    switch (getType()) {
        case Type::Null:
            return true;
        case Type::Bool:
            return std::get<bool>(data_) == std::get<bool>(other.data_);
        case Type::Integer:
            return std::get<std::int64_t>(data_) == std::get<std::int64_t>(other.data_);
        case Type::Real:
            return std::get<double>(data_) == std::get<double>(other.data_);
        case Type::String:
            return std::get<std::string>(data_) == std::get<std::string>(other.data_);
        case Type::Vector:
            return asValueVector() == other.asValueVector();
        case Type::Map:
            return asValueMap() == other.asValueMap();
    }
    return false;
}

// Containers get the property-list words, not the enumerator names. The results are string
// literals, so nobody frees them.
const char* Value::typeName(Type type) {
    switch (type) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "bool";
        case Type::Integer:
            return "integer";
        case Type::Real:
            return "real";
        case Type::String:
            return "string";
        case Type::Vector:
            return "array";
        case Type::Map:
            return "dictionary";
    }
    return "?";
}

}  // namespace engine
