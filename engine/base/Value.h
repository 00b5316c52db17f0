#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

// A variant value as property lists and layout files hold them. Copies are deep.
// The as* conversions never fail: a value of another type converts the way a
// reader of loosely typed content expects (numbers from strings as atoi/atof do,
// an empty vector or map for anything that is not one).
class Value {
  public:
    enum class Type { Null, Bool, Integer, Real, String, Vector, Map };

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(static_cast<std::int64_t>(v)) {}
    Value(std::int64_t v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(float v) : data_(static_cast<double>(v)) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(ValueVector v);
    Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept = default;
    ~Value();

    Type getType() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return getType() == Type::Null; }
    bool isNumber() const { return getType() == Type::Integer || getType() == Type::Real; }

    int asInt() const;
    std::int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    // The contained vector or map, or a shared empty one when the value is of another type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();  // converts this value into an empty vector first if needed
    ValueMap& asValueMap();        // converts this value into an empty map first if needed

    bool operator==(const Value& other) const;

    static const char* typeName(Type type);

    // The text of a string value without copying it; nullptr for any other type.
    const std::string* getStringIf() const { return std::get_if<std::string>(&data_); }

  private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string,
                 std::unique_ptr<ValueVector>, std::unique_ptr<ValueMap>>
        data_;
};

}  // namespace engine
