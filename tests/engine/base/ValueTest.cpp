/*
 * Pins down how Value converts between its types, limits numbers to the int range, copies nested
 * containers and answers container access on other types. The expectations double as a table of
 * the conversion rules.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

TEST(Value, ConversionsBetweenScalarTypes) {
    struct Case {
        Value value;
        int asInt;
        float asFloat;
        bool asBool;
        std::string asString;
    };
    // Fractions are cut towards zero, so -2.75 becomes -2. Strings convert by their leading
    // number: "12abc" gives 12 and "abc" gives 0. Truth follows the text and not that number, so
    // "abc" is true while "", "0" and "false" are false.
    const Case cases[] = {
        {Value(), 0, 0.0f, false, ""},
        {Value(true), 1, 1.0f, true, "true"},
        {Value(false), 0, 0.0f, false, "false"},
        {Value(42), 42, 42.0f, true, "42"},
        {Value(-7), -7, -7.0f, true, "-7"},
        {Value(2.75), 2, 2.75f, true, "2.75"},
        {Value(-2.75), -2, -2.75f, true, "-2.75"},
        {Value("12abc"), 12, 12.0f, true, "12abc"},
        {Value("abc"), 0, 0.0f, true, "abc"},
        {Value("0"), 0, 0.0f, false, "0"},
        {Value("false"), 0, 0.0f, false, "false"},
        {Value(""), 0, 0.0f, false, ""},
        {Value("3.5"), 3, 3.5f, true, "3.5"},
        {Value(ValueVector{Value(1)}), 0, 0.0f, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_FLOAT_EQ(c.value.asFloat(), c.asFloat);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(Value, OutOfRangeNumbersClampInsteadOfOverflowing) {
    // 2^40 does not fit in 32 bits and stops at the maximum; NaN has no nearest integer and gives
    // 0.
    EXPECT_EQ(Value(static_cast<std::int64_t>(1) << 40).asInt(), INT32_MAX);
    EXPECT_EQ(Value(-1e300).asInt(), INT32_MIN);
    EXPECT_EQ(Value(0.0 / 0.0).asInt(), 0);
    EXPECT_EQ(Value("99999999999999").asInt(), INT32_MAX);
}

TEST(Value, CopiesAreDeep) {
    ValueMap inner{{"k", Value(1)}};
    Value original(ValueMap{{"list", Value(ValueVector{Value(inner)})}});
    Value copy = original;
    // Changes a value three containers down, where a copy that shared any level would alter the
    // original too.
    copy.asValueMap()["list"].asValueVector()[0].asValueMap()["k"] = Value(2);
    EXPECT_EQ(original.asValueMap().at("list").asValueVector()[0].asValueMap().at("k").asInt(), 1);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector()[0].asValueMap().at("k").asInt(), 2);
    EXPECT_FALSE(original == copy);
    copy = original;
    EXPECT_TRUE(original == copy);
}

TEST(Value, ContainerAccessOnOtherTypesGivesEmptyContainers) {
    const Value s("text");
    EXPECT_TRUE(s.asValueVector().empty());
    EXPECT_TRUE(s.asValueMap().empty());
    Value v;
    // Non-const access turns an empty value into a vector in place, so the pushed element stays.
    v.asValueVector().push_back(Value(3));
    EXPECT_EQ(v.getType(), Value::Type::Vector);
    EXPECT_EQ(v.asValueVector().size(), 1u);
}
