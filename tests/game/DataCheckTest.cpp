/*
 * Builds a throwaway copy of the built resources, spoils one file at a time and requires dataCheck
 * to fail with a message that names the file and the fault. The fixture points the shared
 * FileUtils at the copy and puts the previous root and search paths back afterwards. FileUtils,
 * the layout loader and the font cache outlive a test, so they are emptied after each change on
 * disk and before the check that follows. The image helpers produce headers only, enough to claim
 * a size without holding any pixels.
 */
#include "game/DataCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/text/Font.h"
#include "tests/support/LinkedRes.h"

namespace fs = std::filesystem;

namespace {

// Image headers store numbers with the high byte first. 65000 is 0xFDE8, so it becomes the bytes
// FD E8.
std::string be16(unsigned v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}
std::string be32(unsigned v) {
    return be16(v >> 16) + be16(v & 0xFFFF);
}
// The chunk length 13 covers two four-byte sizes plus the five bytes after them. Those five
// contain zero bytes, so their length is passed explicitly or the string would stop early. The
// checksum is a plain zero and no image data follows.
std::string pngClaiming(unsigned width, unsigned height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) +
           std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
}
std::string jpegClaiming(unsigned width, unsigned height) {
    // JPEG puts height before width. These nine bytes give a segment length of 11, because the
    // length field counts its own two bytes.
    const std::string sof =
        "\x08" + be16(height) + be16(width) + "\x01" + std::string("\x01\x11\x00", 3);
    return std::string("\xFF\xD8\xFF\xC0", 4) + be16(2 + sof.size()) + sof;
}

// The launch check on a copy of the built res/ in which one file is missing or broken.
class DataCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& files = engine::FileUtils::getInstance();
        savedRoot_ = files.getResourceRoot();
        savedPaths_ = files.getSearchPaths();
        // The process id keeps test processes running side by side out of each other's folder. A
        // folder left by an earlier process with the same id is deleted first.
        dir_ = fs::temp_directory_path() / ("lumora-datacheck-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        lumora::test::linkResources(LUMORA_BUILT_RES, dir_ / "res");
        files.setResourceRoot(dir_.string());
        files.setSearchPaths({"", "res"});
        forget();
    }
    void TearDown() override {
        auto& files = engine::FileUtils::getInstance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
        forget();
        fs::remove_all(dir_);
    }
    // Nothing read before the fault may stand in for the file.
    static void forget() {
        engine::FileUtils::getInstance().purgeCachedEntries();
        engine::LayoutLoader::clearCache();
        engine::FontCache::getInstance().clear();
    }
    fs::path res(const std::string& file) const { return dir_ / "res" / file; }
    static engine::ValueMap shippedBook() {
        engine::ValueMap book;
        std::string error;
        EXPECT_TRUE(engine::FileUtils::getInstance().readValueMap("settings.plist", book, error))
            << error;
        return book;
    }

    fs::path dir_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

TEST_F(DataCheckTest, TheBuiltFilesPass) {
    std::string error;
    EXPECT_TRUE(dataCheck::run(error)) << error;
    EXPECT_TRUE(dataCheck::checkBookPictures(shippedBook(), error)) << error;
}

TEST_F(DataCheckTest, EachMissingOrBrokenFileIsNamed) {
    struct Case {
        // An empty content differs from "-": the file stays present but holds nothing.
        const char* file;     // under res/
        std::string content;  // "-": removed
        const char* fault;    // part of the message, besides the file's name
    };
    const Case cases[] = {
        {"DialogHelp.csb", "-", "not found"},
        {"FireEnding07.csb", "-", "not found"},
        {"Header.csb", "{\"version\": 1, \"root\": ", "not a JSON document"},
        {"talk.plist", "-", "not found"},
        {"home.plist", "<plist><dict></dict></plist>", "names no pages"},
        {"home_1.png", "-", "not found"},
        {"dialog_0.png", pngClaiming(65000, 65000), "exceeds the limit"},
        {"oped01_0.png", "GIF89a", "not a PNG or JPEG"},
        {"font_bold.fnt", "-", "font_bold.fnt"},
        {"sounds.plist", "-", "not found"},
        {"sounds/se_tap.wav", "-", "sound 20"},
        {"sounds/bgm_opening.ogg", "", "empty"},
        {"particles/fire_footer01_01.plist",
         "<plist><dict><key>maxParticles</key>"
         "<string>many</string></dict></plist>",
         "maxParticles"},
        {"particles/fire_spark.png", "-", "not found"},
        {"webview/privacy.html", "-", "not found"},
        {"splash_h1136.png", "-", "not found"},
        {"white.png", "", "not a PNG or JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The entries are symbolic links. The target has to be read before the link is touched,
        // since it is needed to rebuild the link below.
        const std::string original = fs::read_symlink(res(c.file)).string();
        if (c.content == "-")
            fs::remove(res(c.file));
        else
            lumora::test::replaceFile(res(c.file), c.content);
        forget();

        std::string error;
        EXPECT_FALSE(dataCheck::run(error));
        // Only the last part of the path is required, so for sounds/bgm_opening.ogg the message
        // must contain bgm_opening.ogg.
        EXPECT_NE(error.find(fs::path(c.file).filename().string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;

        // After a "-" case nothing is left here, and fs::remove then just returns false. Relinking
        // leaves the next case with a single fault.
        fs::remove(res(c.file));
        fs::create_symlink(original, res(c.file));
    }
}

TEST_F(DataCheckTest, ThePicturesOfTheBookAreThereWithASizeTheyMayHave) {
    // The book is read once, while the copy is still whole, and serves both cases.
    const engine::ValueMap book = shippedBook();
    struct Case {
        const char* picture;
        bool remove;
        const char* fault;
    };
    const Case cases[] = {
        {"syrup_jar.jpg", true, "not found"},
        {"cafe_counter.jpg", false, "exceeds the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const fs::path file = res(std::string("jpg/") + c.picture);
        const std::string original = fs::read_symlink(file).string();
        if (c.remove)
            fs::remove(file);
        else
            lumora::test::replaceFile(file, jpegClaiming(65000, 65000));
        forget();
        std::string error;
        EXPECT_FALSE(dataCheck::checkBookPictures(book, error));
        EXPECT_NE(error.find(std::string("jpg/") + c.picture), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_NE(error.find(".image)"), std::string::npos) << "where the book names it: " << error;
        fs::remove(file);
        fs::create_symlink(original, file);
    }
    // A book of its own names a picture nobody drew.
    engine::ValueMap mine;
    // One entry in a list under tmeet, so the expected location reads tmeet[0].image, counted from
    // zero.
    mine["tmeet"] = engine::ValueVector{
        engine::Value(engine::ValueMap{{"image", engine::Value("nobody_drew.jpg")}})};
    std::string error;
    EXPECT_FALSE(dataCheck::checkBookPictures(mine, error));
    EXPECT_NE(error.find("jpg/nobody_drew.jpg"), std::string::npos) << error;
    EXPECT_NE(error.find("tmeet[0].image"), std::string::npos) << error;
}

}  // namespace
