/*
 * Feeds XML and binary property lists to parseMap and checks the resulting ValueMap or the error
 * text. One XML sample covers both formats: libplist converts it to binary, and the same
 * expectations run on both results. Binary inputs that a normal writer would not produce are put
 * together by hand: container and ref encode the objects, and binaryPlist adds the header, offset
 * table and trailer. The malformed inputs share one table, whose entries must each fail with a
 * message containing the given text.
 */
#include "engine/base/Plist.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// A failed ASSERT here leaves only this helper, not the calling test. The size checks come first
// so that the indexing after them stays in range.
void expectSample(const ValueMap& map) {
    ASSERT_EQ(map.size(), 5u);
    const auto& names = map.at("name").asValueVector();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].asString(), "ミナ");
    EXPECT_EQ(names[1].asString(), "Ren & Co");
    const auto& gauge = map.at("gauge").asValueVector();
    ASSERT_EQ(gauge.size(), 3u);
    EXPECT_FLOAT_EQ(gauge[0].asFloat(), 20.5f);
    // An integer between reals keeps its own type; asFloat converts it on reading.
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
    // Binary data can contain zero bytes, so the copy goes by length. The buffer and the tree both
    // belong to the caller and are released after the copy.
    std::string out(bin, len);
    std::free(bin);
    plist_free(root);
    return out;
}

// A binary property list of the given objects (each its encoded bytes), object 0 at the
// top, with two-byte offsets and references.
std::string binaryPlist(const std::vector<std::string>& objects) {
    std::string out = "bplist00";
    std::vector<std::size_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(out.size());
        out += object;
    }
    const std::size_t table = out.size();
    // Offsets are written high byte first in two bytes, so each object must start below 65536. An
    // object at offset 300 is listed as 01 2C.
    for (std::size_t offset : offsets) {
        out += static_cast<char>(offset >> 8);
        out += static_cast<char>(offset & 0xFF);
    }
    std::string trailer(32, '\0');
    trailer[6] = 2;  // offset width
    trailer[7] = 2;  // reference width
    // Both eight-byte numbers are big-endian: the object count in bytes 8 to 15 and the offset
    // table's position in bytes 24 to 31. With 301 objects, byte 14 becomes 1 and byte 15 becomes
    // 0x2D. Bytes 16 to 23, the index of the top object, stay zero, which makes object 0 the top.
    for (int i = 0; i < 8; ++i) {
        trailer[8 + i] = static_cast<char>((objects.size() >> (56 - 8 * i)) & 0xFF);
        trailer[24 + i] = static_cast<char>((table >> (56 - 8 * i)) & 0xFF);
    }
    return out + trailer;
}

// An object reference as binaryPlist writes it.
std::string ref(int object) {
    // The braces build a string of exactly two characters, so a zero high byte is kept: ref(5) is
    // 00 05.
    return {static_cast<char>(object >> 8), static_cast<char>(object & 0xFF)};
}

// An array (marker 0xA) or dictionary (0xD, keys then values) of up to 14 references.
std::string container(char kind, const std::vector<int>& refs) {
    // The low four bits hold the element count, and a dictionary counts pairs rather than
    // references. container(0xD, {1, 2}) therefore gives D1 00 01 00 02: one pair, with key object
    // 1 and value object 2.
    std::string out(1,
                    static_cast<char>((kind << 4) | (kind == 0xD ? refs.size() / 2 : refs.size())));
    for (int r : refs)
        out += ref(r);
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
    // Makes sure the input really is binary, so the test cannot pass by reading XML a second time.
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
    // The trailer is 32 bytes long, and overwriting the last 26 spares only its first six. Both
    // widths, the object count, the top index and the table offset all become 0xFF bytes.
    for (std::size_t i = corruptTrailer.size() - 26; i < corruptTrailer.size(); ++i) {
        corruptTrailer[i] = '\xFF';
    }
    std::string deep = "<plist><array>";
    std::string deepEnd = "</array></plist>";
    // Every array is closed again, so this document is well formed and fails for its depth alone.
    for (int i = 0; i < 400; ++i) {
        deep += "<array>";
        deepEnd = "</array>" + deepEnd;
    }
    deep += deepEnd;
    std::string deepXml = "<plist>";
    // These tags are never closed, yet the expected error is about depth, so the nesting limit has
    // to be noticed before the missing closing tags.
    for (int i = 0; i < 300000; ++i)
        deepXml += "<array>";
    std::vector<std::string> chain, doubling;
    // Object i holds just object i + 1, and object 300 is an empty array. That makes 301 levels
    // out of objects of at most three bytes each.
    for (int i = 0; i < 300; ++i)
        chain.push_back(container(0xA, {i + 1}));
    chain.push_back(container(0xA, {}));
    const std::string deepBinary = binaryPlist(chain);
    // Each array refers to the next one twice, so the number of values doubles per level: 41 small
    // objects expand to 2^40 copies of the last one.
    for (int i = 0; i < 40; ++i)
        doubling.push_back(container(0xA, {i + 1, i + 1}));
    doubling.push_back(container(0xA, {}));
    const std::string bomb = binaryPlist(doubling);

    struct Case {
        const char* name;
        std::string data;
        const char* expected;  // part of the error text
    };
    // Strings with an embedded NUL are built with an explicit length or by appending the
    // character, because a plain literal would end there. In binary strings the marker's low digit
    // counts characters: 0x51 is one ASCII character, 0x62 two UTF-16 units. "\x51" and "a" are
    // separate literals because the hex escape would otherwise swallow the "a". Offset 34 is the
    // number of bytes before the NUL in the XML case.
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

        // libplist aborts the process on reading a string that holds a NUL character, and
        // cuts an ASCII one at it without a word.
        {"NUL byte in XML text",
         std::string("<plist><dict><key>a</key><string>x") + '\0' + "y</string></dict></plist>",
         "NUL byte at offset 34"},
        {"UTF-16 NUL in a binary string",
         binaryPlist({container(0xD, {1, 2}),
                      "\x51"
                      "a",
                      std::string("\x62\x00\xe9\x00\x00", 5)}),
         "string object 2 holds a NUL character"},
        {"UTF-16 NUL in a binary key",
         binaryPlist({container(0xD, {1, 2}), std::string("\x62\x00\x00\x00\x62", 5), "\x10\x01"}),
         "string object 1 holds a NUL character"},
        {"ASCII NUL in a binary string",
         binaryPlist({container(0xD, {1, 2}),
                      "\x51"
                      "a",
                      std::string("\x53x\0y", 4)}),
         "string object 2 holds a NUL character"},
        // libplist parses binary lists and frees every tree recursively, and builds a shared
        // object once per reference.
        {"deep binary nesting", deepBinary, "nesting deeper than 256 levels"},
        {"deep XML nesting", deepXml, "nesting deeper than 256 levels"},
        {"shared objects that expand to billions of values", bomb,
         "more than 1000000 values once its shared objects are expanded"},
        {"binary array that contains itself", binaryPlist({container(0xA, {0})}),
         "object 0 contains itself"},
        {"binary reference to a missing object", binaryPlist({container(0xA, {5})}),
         "refers to a missing object"},
        {"markup that hides a closing tag",
         "<plist><array><string a=\"</array>\">x</string></array></plist>",
         "unexpected markup <string a=\"</array> inside an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueMap map;
        std::string error;
        EXPECT_FALSE(engine::plist::parseMap(c.data.data(), c.data.size(), map, error));
        EXPECT_FALSE(error.empty());
        // An empty expected text is found in every string, so the "deep nesting" case only
        // requires that some error is given.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(Plist, SharedObjectsCommentsAndDeclarationsStillRead) {
    // One string object referred to twice, as Apple's and libplist's writers share them.
    const std::string shared = binaryPlist({container(0xD, {1, 2}),
                                            "\x51"
                                            "a",
                                            container(0xA, {3, 3}), "\x52hi"});
    ValueMap map;
    std::string error;
    ASSERT_TRUE(engine::plist::parseMap(shared.data(), shared.size(), map, error)) << error;
    ASSERT_EQ(map.at("a").asValueVector().size(), 2u);
    EXPECT_EQ(map.at("a").asValueVector()[1].asString(), "hi");

    // Markup in comments and CDATA does not count as nesting; declarations before the
    // top element are fine.
    std::string xml =
        R"(<?xml version="1.0"?><!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "x">
<plist version="1.0"><dict><key>a</key>)";
    // 250 arrays inside the dictionary come close to the 256 levels accepted, which tests the
    // limit from below. The CDATA text holds an opening tag with no partner, so counting it as
    // markup would unbalance the document.
    for (int i = 0; i < 250; ++i)
        xml += "<array><!-- <array> </array> -->";
    xml += "<string><![CDATA[<dict>]]></string>";
    for (int i = 0; i < 250; ++i)
        xml += "</array>";
    xml += "</dict></plist>";
    // The map still holds the first document's "a", so it is emptied before the second parse.
    map.clear();
    ASSERT_TRUE(engine::plist::parseMap(xml.data(), xml.size(), map, error)) << error;
    const Value* v = &map.at("a");
    // Follows the first element down through all 250 arrays by pointer, without copying a subtree
    // at each level.
    for (int i = 0; i < 250; ++i)
        v = &v->asValueVector().at(0);
    EXPECT_EQ(v->asString(), "<dict>");
}
