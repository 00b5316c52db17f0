#include "engine/base/Plist.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <string>

using engine::Value;
using engine::ValueMap;

namespace {

const char* const kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>name</key><array><string>ミナ</string><string>Ren &amp; Co</string></array>
  <key>gauge</key><array><real>20.5</real><integer>30</integer><integer>-4</integer></array>
  <key>flag</key><true/>
  <key>nested</key><dict><key>inner</key><dict><key>n</key><integer>7</integer></dict></dict>
  <key>empty</key><dict/>
</dict>
</plist>
)";

void expectSample(const ValueMap& map) {
    ASSERT_EQ(map.size(), 5u);
    const auto& names = map.at("name").asValueVector();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].asString(), "ミナ");
    EXPECT_EQ(names[1].asString(), "Ren & Co");
    const auto& gauge = map.at("gauge").asValueVector();
    ASSERT_EQ(gauge.size(), 3u);
    EXPECT_FLOAT_EQ(gauge[0].asFloat(), 20.5f);
    EXPECT_EQ(gauge[1].getType(), Value::Type::Integer);
    EXPECT_FLOAT_EQ(gauge[1].asFloat(), 30.0f);
    EXPECT_EQ(gauge[2].asInt(), -4);
    EXPECT_TRUE(map.at("flag").asBool());
    EXPECT_EQ(map.at("nested").asValueMap().at("inner").asValueMap().at("n").asInt(), 7);
    EXPECT_EQ(map.at("empty").getType(), Value::Type::Map);
}

std::string toBinary(const char* xml) {
    plist_t root = nullptr;
    plist_from_xml(xml, static_cast<uint32_t>(std::strlen(xml)), &root);
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(root, &bin, &len);
    std::string out(bin, len);
    std::free(bin);
    plist_free(root);
    return out;
}

}  // namespace

TEST(Plist, ReadsXml) {
    ValueMap map;
    std::string error;
    ASSERT_TRUE(engine::plist::parseMap(kXml, std::strlen(kXml), map, error)) << error;
    expectSample(map);
}

TEST(Plist, ReadsBinaryTheSameAsXml) {
    std::string bin = toBinary(kXml);
    ASSERT_EQ(bin.substr(0, 8), "bplist00");
    ValueMap map;
    std::string error;
    ASSERT_TRUE(engine::plist::parseMap(bin.data(), bin.size(), map, error)) << error;
    expectSample(map);
}

TEST(Plist, MalformedInputIsAnErrorNotACrash) {
    std::string bin = toBinary(kXml);
    std::string truncatedBin = bin.substr(0, bin.size() / 2);
    std::string corruptTrailer = bin;
    for (std::size_t i = corruptTrailer.size() - 26; i < corruptTrailer.size(); ++i) {
        corruptTrailer[i] = '\xFF';
    }
    std::string deep = "<plist><array>";
    std::string deepEnd = "</array></plist>";
    for (int i = 0; i < 400; ++i) {
        deep += "<array>";
        deepEnd = "</array>" + deepEnd;
    }
    deep += deepEnd;

    struct Case {
        const char* name;
        std::string data;
        const char* expected;  // part of the error text
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"not a plist", "hello world", "malformed"},
        {"truncated xml", std::string(kXml).substr(0, 200), "malformed"},
        {"unclosed tag", "<plist><dict><key>a</key><string>x</dict></plist>", "malformed"},
        {"truncated binary", truncatedBin, "binary"},
        {"corrupt binary trailer", corruptTrailer, "binary"},
        {"root is an array", "<plist><array><integer>1</integer></array></plist>", "root is array"},
        {"deep nesting", deep, ""},
        {"zero bytes", std::string(64, '\0'), "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueMap map;
        std::string error;
        EXPECT_FALSE(engine::plist::parseMap(c.data.data(), c.data.size(), map, error));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}
