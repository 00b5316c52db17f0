/*
 * Checks that an image saved as PNG comes back byte for byte, from the file and from memory, and
 * that failed loads and saves report an error the caller can show. The fixture gives each test a
 * directory of its own, made before the body and deleted after it, and path() turns short names
 * into files there. One small sample image feeds both the round trip and the damaged files, which
 * are cut or patched from its PNG bytes.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs out of each other's directory;
        // clearing it first removes what an interrupted run under the same id may have left.
        dir_ = fs::temp_directory_path() /
               ("lumora-image-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string readAll(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void writeAll(const std::string& file, const std::string& bytes) {
        // The unnamed stream closes at the end of the statement, so the bytes are in the file
        // before the next line opens it.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // 3 x 2 pixels, every one different, with opaque, clear and partial alpha: a swapped
    // channel, a flipped row or premultiplied colour shows up as a mismatch.
    static engine::Image sample() {
        engine::Image image;
        image.width = 3;
        image.height = 2;
        // Four bytes a pixel, row after row: pixel (x, y) starts at (y * 3 + x) * 4, so (0, 1)
        // starts at byte 12 with 10, 20, 30, 40.
        image.pixels = {255, 0,  0,  255, 0,   255, 0,  128, 0, 0, 255, 0,
                        10,  20, 30, 40,  200, 100, 50, 255, 1, 2, 3,   1};
        return image;
    }

    fs::path dir_;
};

TEST_F(ImageTest, PngRoundTripKeepsStraightAlphaAndRowOrder) {
    engine::Image original = sample();
    std::string error;
    ASSERT_TRUE(original.savePng(path("shot.png"), error)) << error;
    EXPECT_FALSE(fs::exists(path("shot.png.part")));

    engine::Image loaded;
    ASSERT_TRUE(engine::Image::load(path("shot.png"), loaded, error)) << error;
    EXPECT_EQ(loaded.width, 3);
    EXPECT_EQ(loaded.height, 2);
    // Premultiplying would turn 10, 20, 30 at alpha 40 into about 2, 3, 5, which cannot be turned
    // back exactly.
    EXPECT_EQ(loaded.pixels, original.pixels);

    std::string bytes = readAll(path("shot.png"));
    engine::Image decoded;
    ASSERT_TRUE(engine::Image::decode(bytes.data(), bytes.size(), decoded, error)) << error;
    EXPECT_EQ(decoded.pixels, original.pixels);
}

TEST_F(ImageTest, BadFilesFailWithTheirNameAndTheFault) {
    std::string error;
    ASSERT_TRUE(sample().savePng(path("good.png"), error)) << error;
    std::string png = readAll(path("good.png"));
    writeAll(path("truncated.png"), png.substr(0, png.size() / 2));
    writeAll(path("text.png"), "this is not an image, only some text\n");
    writeAll(path("empty.png"), "");
    // A valid signature and header chunk claiming 100000 x 100000 pixels, then nothing.
    std::string huge =
        png.substr(0, 16) + std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8) + png.substr(24, 9);
    // Width and height sit at bytes 16 to 23 of a PNG, big-endian: 00 01 86 a0 is 100000. The
    // length 8 is spelled out because the literal holds zero bytes, which would otherwise end the
    // string at once.
    writeAll(path("huge.png"), huge);
    fs::create_directories(path("folder.png"));

    struct Case {
        const char* file;
        const char* fault;
    };
    const Case cases[] = {
        {"missing.png", "not found"},  {"truncated.png", "cannot decode"},
        {"text.png", "cannot decode"}, {"empty.png", "cannot decode"},
        {"huge.png", "exceeds"},       {"folder.png", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::Image out;
        out.width = 7;
        // Cleared so that a message from the case before cannot satisfy the searches below.
        error.clear();
        EXPECT_FALSE(engine::Image::load(path(c.file), out, error));
        EXPECT_NE(error.find(path(c.file)), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_EQ(out.width, 7) << "a failed load leaves the output alone";
    }

    engine::Image out;
    // Bytes in memory have no file name, so the message has to speak of image data instead.
    EXPECT_FALSE(engine::Image::decode(png.data(), png.size() / 2, out, error));
    EXPECT_NE(error.find("image data"), std::string::npos) << error;
    EXPECT_FALSE(engine::Image::decode(nullptr, 0, out, error));
}

TEST_F(ImageTest, SaveFailuresNameTheFileAndLeaveNoDebris) {
    std::string error;
    std::string target = path("no-such-dir/shot.png");
    EXPECT_FALSE(sample().savePng(target, error));
    EXPECT_NE(error.find(target), std::string::npos) << error;

    engine::Image inconsistent = sample();
    // Leaves 23 bytes where 3 x 2 pixels need 24.
    inconsistent.pixels.pop_back();
    EXPECT_FALSE(inconsistent.savePng(path("bad.png"), error));
    EXPECT_NE(error.find(path("bad.png")), std::string::npos) << error;
    EXPECT_FALSE(engine::Image{}.savePng(path("empty.png"), error));
    // An empty directory rules out both a half-written target and a leftover .part file, for all
    // three failed saves.
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
