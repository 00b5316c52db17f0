/*
 * Checks file lookup and plist error reporting against real files. The fixture gives each test its
 * own temporary root and points files_ at it; a test then writes files there, adds search paths
 * and compares what is found. The order of the search paths decides which of two files with the
 * same name is read.
 */
#include "engine/base/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ =
            fs::temp_directory_path() /
            ("lumora-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name.
        fs::remove_all(root_);
        fs::create_directories(root_ / "res");
        files_.setResourceRoot(root_.string());
    }
    void TearDown() override { fs::remove_all(root_); }

    // The parent directory must already exist, as ofstream creates none. The temporary stream
    // closes at the end of the statement, so the content can be read straight afterwards.
    void write(const fs::path& relative, const std::string& content) {
        std::ofstream(root_ / relative, std::ios::binary) << content;
    }

    fs::path root_;
    engine::FileUtils files_;
};

}  // namespace

TEST_F(FileUtilsTest, SearchPathsResolveInOrder) {
    write("res/settings.plist", "<plist><dict/></plist>");
    write("res/font.fnt", "font");
    write("top.txt", "root copy");
    write("res/top.txt", "res copy");

    EXPECT_EQ(files_.fullPathForFilename("settings.plist"), "");
    files_.addSearchPath("res");
    EXPECT_EQ(files_.fullPathForFilename("settings.plist"),
              (root_ / "res/settings.plist").string());
    // Found from the root, which is still searched after a path is added.
    EXPECT_EQ(files_.fullPathForFilename("res/font.fnt"), (root_ / "res/font.fnt").string());
    // The root comes first, so its copy wins until a path is put in front.
    EXPECT_EQ(files_.getStringFromFile("top.txt"), "root copy");
    // Passing true puts the path in front; this one is absolute, unlike the relative "res" above.
    files_.addSearchPath((root_ / "res").string(), true);
    EXPECT_EQ(files_.getStringFromFile("top.txt"), "res copy");
    EXPECT_EQ(files_.fullPathForFilename("res"), "") << "a directory is not a file";
}

TEST_F(FileUtilsTest, ErrorsNameTheFileAndTheFault) {
    files_.addSearchPath("res");
    // This one fails in parsing because its tags are left open; list.plist parses but has the
    // wrong root type.
    write("res/broken.plist", "<plist><dict><key>a</key>");
    write("res/list.plist", "<plist><array/></plist>");

    engine::ValueMap map;
    std::string error;
    EXPECT_FALSE(files_.readValueMap("missing.plist", map, error));
    EXPECT_NE(error.find("missing.plist"), std::string::npos) << error;
    EXPECT_NE(error.find("not found"), std::string::npos) << error;

    EXPECT_FALSE(files_.readValueMap("broken.plist", map, error));
    EXPECT_NE(error.find("broken.plist"), std::string::npos) << error;
    EXPECT_NE(error.find("malformed"), std::string::npos) << error;

    EXPECT_FALSE(files_.readValueMap("list.plist", map, error));
    EXPECT_NE(error.find("list.plist: root is array"), std::string::npos) << error;

    // These getters take no error string, so failure shows only as an empty result.
    EXPECT_TRUE(files_.getValueMapFromFile("broken.plist").empty());
    EXPECT_EQ(files_.getStringFromFile("missing.plist"), "");
}
