/*
 * Checks how Font turns a plist descriptor into an open face, and what that face then measures and
 * draws. The FontDescriptorTest cases write small descriptors into a temporary directory and load
 * them, covering errors, the fallback for a missing face file, the choice of face in a collection
 * and relative paths. The plain FontTest cases use the game's own descriptors for metrics and
 * glyph bitmaps. Several cases need the Noto CJK collections installed under /usr/share/fonts.
 */
#include "engine/text/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TextTestSupport.h"
#include "engine/base/FileUtils.h"

namespace fs = std::filesystem;
using engine::Font;

namespace {

const std::string kRegularTtc = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

class FontDescriptorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("lumora-fonts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name is built from the random seed and the test name, so a later run can arrive at
        // the same path; anything left there by an aborted run must go first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& content) {
        // The stream is a temporary, closed at the end of the statement, so the content is written
        // out before the path is returned. An existing file is replaced, but a missing
        // subdirectory is not created.
        std::ofstream(dir_ / name, std::ios::binary) << content;
        return (dir_ / name).string();
    }
    // A descriptor from the entries of its dictionary.
    std::string descriptor(const std::string& name, const std::string& entries) {
        return write(name,
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" +
                         entries + "</dict></plist>");
    }
    // Key and value are pasted in as they are: value must already be an XML element, and text
    // containing & or < would break the descriptor.
    static std::string entry(const std::string& key, const std::string& value) {
        return "<key>" + key + "</key>" + value;
    }
    static std::string str(const std::string& s) { return "<string>" + s + "</string>"; }
    static std::string files(const std::string& path) {
        return entry("files", "<array>" + str(path) + "</array>");
    }

    fs::path dir_;
};

}  // namespace

TEST(FontTest, GameDescriptorsOpenNotoSansCjkJpAtFiftyPoints) {
    struct Case {
        const engine::Font& font;
        const char* style;
    } cases[] = {{text_test::regularFont(), "Regular"}, {text_test::boldFont(), "Bold"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(c.font.familyName(), "Noto Sans CJK JP");
        EXPECT_EQ(c.font.styleName(), c.style);
        EXPECT_EQ(c.font.nominalSize(), 50);
        EXPECT_TRUE(fs::is_regular_file(c.font.facePath())) << c.font.facePath();
        // Ideographs and kana are a full em wide; the metrics are those of 50 points.
        EXPECT_EQ(c.font.advance(U'あ'), 50);
        EXPECT_EQ(c.font.advance(U'漢'), 50);
        EXPECT_EQ(c.font.advance(U'　'), 50);
        EXPECT_GT(c.font.advance(U'W'), c.font.advance(U'i'));
        EXPECT_GT(c.font.advance(U' '), 0);
        // Loose bounds that still pin the scale: ascent and descent together exceed 45, and the
        // line height lies between their sum and 100, which metrics left in font units or taken at
        // another size would be likely to miss.
        EXPECT_GT(c.font.ascent(), 40);
        EXPECT_GT(c.font.descent(), 5);
        EXPECT_GE(c.font.lineHeight(), c.font.ascent() + c.font.descent());
        EXPECT_LT(c.font.lineHeight(), 100);
        EXPECT_TRUE(c.font.hasGlyph(U'。'));
    }
    EXPECT_NE(text_test::regularFont().id(), text_test::boldFont().id());
}

// Each row breaks one thing and keeps the entries before it valid, so the error can only come from
// the fault named. Fault strings for keys include the quotation marks, so a message that merely
// uses the word "family" or "size" does not match.
TEST_F(FontDescriptorTest, ErrorsNameTheFileAtFault) {
    const std::string family = entry("family", str("Noto Sans CJK JP"));
    const std::string notAFont = write("notafont.ttc", "this is not a font");
    struct Case {
        const char* what;
        std::string content;  // descriptor entries; empty: the file is not written
        std::string named;    // must appear in the error
        std::string fault;    // and so must this
    } cases[] = {
        {"missing descriptor", "", "absent.fnt", "not found"},
        {"no family", files(kRegularTtc), "d.fnt", "\"family\""},
        {"no files", family, "d.fnt", "\"files\""},
        {"empty files", family + entry("files", "<array/>"), "d.fnt", "\"files\""},
        {"files entry not a string", family + entry("files", "<array><integer>3</integer></array>"),
         "d.fnt", "\"files\""},
        {"size not whole", family + files(kRegularTtc) + entry("size", "<real>50.5</real>"),
         "d.fnt", "\"size\""},
        {"size zero", family + files(kRegularTtc) + entry("size", "<integer>0</integer>"), "d.fnt",
         "\"size\""},
        {"negative face index",
         family + files(kRegularTtc) + entry("faceIndex", "<integer>-1</integer>"), "d.fnt",
         "\"faceIndex\""},
        // A family Debian does not install: nothing to fall back to.
        {"face file missing",
         entry("family", str("Lumora Test Sans")) + files("/nowhere/LumoraTest.ttf"), "d.fnt",
         "/nowhere/LumoraTest.ttf"},
        {"face file not a font", entry("family", str("Lumora Test Sans")) + files(notAFont),
         "d.fnt", notAFont + ": not a readable font face"},
        {"family not in the file", entry("family", str("Lumora Test Sans")) + files(kRegularTtc),
         "d.fnt", "no face \"Lumora Test Sans\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row without content points at a file that was never written; the others overwrite
        // the same d.fnt in turn.
        std::string path =
            c.content.empty() ? (dir_ / "absent.fnt").string() : descriptor("d.fnt", c.content);
        // Fresh for each row, so text from an earlier failure cannot satisfy the checks.
        std::string error;
        EXPECT_EQ(Font::load(path, error), nullptr);
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST_F(FontDescriptorTest, MalformedDescriptorsAreRefusedWithTheirPath) {
    // In order: XML that breaks off, plain text, and a well-formed plist whose root is an array
    // where a dictionary is needed.
    for (const char* content : {"<plist><dict><key>family</key>", "not a plist at all",
                                "<plist version=\"1.0\"><array/></plist>"}) {
        SCOPED_TRACE(content);
        std::string path = write("broken.fnt", content);
        std::string error;
        EXPECT_EQ(Font::load(path, error), nullptr);
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

// The counterpart of the "face file missing" row above: there the family is unknown and loading
// fails, here it is one the system provides, so a missing file is no error. facePath() then
// reports the file really opened, while descriptorPath() stays the descriptor that was asked for.
TEST_F(FontDescriptorTest, MissingFaceFileFallsBackToDebiansNotoCollection) {
    std::string path =
        descriptor("bold.fnt", entry("family", str("Noto Sans CJK JP")) +
                                   entry("style", str("Bold")) + files("fonts/NotThere-Bold.ttc"));
    std::string error;
    auto font = Font::load(path, error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_EQ(font->facePath(), "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc");
    EXPECT_EQ(font->styleName(), "Bold");
    EXPECT_EQ(font->descriptorPath(), path);
}

TEST_F(FontDescriptorTest, FamilyDecidesTheFaceOfACollection) {
    // The index is only tried first: a wrong one is corrected by the family name.
    struct Case {
        // index goes into the descriptor and expected is the face that must be opened. For
        // example, index 3 with the JP family still ends at face 0, and 99, past the end of the
        // collection, ends at face 5 for the mono family. The expected numbers follow the order of
        // faces in the installed collection.
        const char* family;
        int index;
        int expected;
    } cases[] = {{"Noto Sans CJK JP", 0, 0},
                 {"Noto Sans CJK JP", 3, 0},
                 {"Noto Sans CJK KR", 0, 1},
                 {"Noto Sans Mono CJK JP", 99, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        std::string path = descriptor(
            "f.fnt", entry("family", str(c.family)) + files(kRegularTtc) +
                         entry("faceIndex", "<integer>" + std::to_string(c.index) + "</integer>"));
        std::string error;
        auto font = Font::load(path, error);
        ASSERT_NE(font, nullptr) << error;
        EXPECT_EQ(font->faceIndex(), c.expected);
        EXPECT_EQ(font->familyName(), c.family);
    }
}

TEST_F(FontDescriptorTest, RelativePathsResolveThroughFileUtils) {
    engine::FileUtils& files_ = engine::FileUtils::getInstance();
    // FileUtils is a singleton shared with the other tests in this process, so its root and search
    // paths are saved here and put back below.
    const std::string savedRoot = files_.getResourceRoot();
    const auto savedPaths = files_.getSearchPaths();
    // Must come before the descriptor is written, as write() does not create directories.
    fs::create_directories(dir_ / "res");
    fs::create_symlink(kRegularTtc, dir_ / "res/face.ttc");
    descriptor("res/small.fnt", entry("family", str("Noto Sans CJK JP")) + files("face.ttc") +
                                    entry("size", "<integer>25</integer>"));
    files_.setResourceRoot(dir_.string());
    // The empty entry finds "res/small.fnt" directly under the root, and "res" finds both
    // "small.fnt" and "face.ttc". The two descriptor names therefore lead to one file, for which
    // the cache must return one font.
    files_.setSearchPaths({"", "res"});

    std::string error;
    auto font = engine::FontCache::getInstance().get("res/small.fnt", error);
    auto again = engine::FontCache::getInstance().get("small.fnt", error);
    // Restored before the first assertion, because a failing ASSERT returns at once and would
    // leave the temporary root in place for later tests. Clearing the cache drops the font tied to
    // this directory; font is still used afterwards, so the returned pointer has to keep it alive.
    files_.setResourceRoot(savedRoot);
    files_.setSearchPaths(savedPaths);
    engine::FontCache::getInstance().clear();

    ASSERT_NE(font, nullptr) << error;
    EXPECT_EQ(font, again) << "one font per descriptor file";
    // The path of the link itself is expected, not the collection it points to.
    EXPECT_EQ(font->facePath(), (dir_ / "res/face.ttc").string());
    EXPECT_EQ(font->nominalSize(), 25);
    EXPECT_EQ(font->advance(U'あ'), 25) << "metrics are in points of the nominal size";
}

TEST(FontTest, RasterisedGlyphsSitOnTheBaseline) {
    const Font& font = text_test::regularFont();
    struct Case {
        char32_t cp;
        bool descends;
    } cases[] = {{U'A', false}, {U'g', true}, {U'j', true}, {U'あ', false}};
    for (int size : {16, 52, 104}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "U+" << std::hex << unsigned(c.cp) << " at " << std::dec << size);
            engine::GlyphBitmap bitmap;
            std::string error;
            ASSERT_TRUE(font.rasterize(c.cp, size, bitmap, error)) << error;
            ASSERT_FALSE(bitmap.empty());
            EXPECT_EQ(bitmap.alpha.size(), std::size_t(bitmap.width * bitmap.height));
            // top counts rows from the baseline up to the bitmap's first row, so what remains of
            // the height lies below. At size 52 a descending glyph needs more than 5 such rows,
            // while the others may have up to 6 for overshoot and antialiasing.
            int bottom = bitmap.height - bitmap.top;  // rows below the baseline
            if (c.descends) {
                EXPECT_GT(bottom, size / 10);
            } else {
                EXPECT_LE(bottom, size / 10 + 1);
            }
            // The ink is within the advance, give or take a side bearing.
            float scale = float(size) / font.nominalSize();
            // advance() is in units of the nominal size, hence the scale. For U'あ' at 52 with
            // nominal size 50, the advance becomes 52 pixels; the left edge may reach -6 and the
            // right edge 58.5.
            EXPECT_GE(bitmap.left, -size / 8);
            EXPECT_LE(bitmap.left + bitmap.width, font.advance(c.cp) * scale + size / 8.0f);
            EXPECT_LE(bitmap.top, size);
        }
    }
    engine::GlyphBitmap space;
    std::string error;
    // A blank glyph is a success with an empty bitmap, so the return value alone tells it from a
    // failure.
    ASSERT_TRUE(font.rasterize(U' ', 52, space, error)) << error;
    EXPECT_TRUE(space.empty());
}

// One face serves every pixel size: moving it between sizes must leave nothing of the
// last size behind (metrics, hinting, cached outlines).
TEST(FontTest, AGlyphIsTheSameWhateverSizesWereRasterisedBefore) {
    std::string error;
    std::shared_ptr<Font> fresh = Font::load(LUMORA_FONT_ASSETS "/font.fnt", error);
    ASSERT_NE(fresh, nullptr) << error;
    // Loaded a second time with Font::load, not through FontCache, which gives one font per
    // descriptor: the comparison means something only if fresh and used are separate objects.
    std::shared_ptr<Font> used = Font::load(LUMORA_FONT_ASSETS "/font.fnt", error);
    ASSERT_NE(used, nullptr) << error;
    engine::GlyphBitmap scratch;
    // Moves the face up and then down before it goes to 52; fresh never sees a size other than 52.
    // Only U'g' is drawn here, so below it tests a glyph already drawn at other sizes, and the
    // other two test glyphs first drawn after the changes.
    for (int size : {16, 104, 31}) {
        ASSERT_TRUE(used->rasterize(U'g', size, scratch, error)) << error;
    }
    for (char32_t cp : {U'g', U'あ', U'漢'}) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << unsigned(cp));
        engine::GlyphBitmap want, got;
        ASSERT_TRUE(fresh->rasterize(cp, 52, want, error)) << error;
        ASSERT_TRUE(used->rasterize(cp, 52, got, error)) << error;
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        // Every pixel must match, which also catches a difference in hinting that leaves the box
        // unchanged.
        EXPECT_EQ(got.alpha, want.alpha);
    }
}
