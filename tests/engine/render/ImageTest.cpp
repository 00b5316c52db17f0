#include "engine/render/Image.h"

#include <SDL_image.h>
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

std::string be16(unsigned v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}
std::string be32(unsigned v) {
    return be16(v >> 16) + be16(v & 0xFFFF);
}

// A PNG's signature and header chunk, claiming width x height RGBA pixels, and nothing
// after it.
std::string pngHeader(unsigned width, unsigned height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) +
           std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
}

// A marker segment of a JPEG: FF, the marker, the length, the payload.
std::string segment(unsigned char marker, const std::string& payload) {
    return std::string{'\xFF', static_cast<char>(marker)} + be16(2 + payload.size()) + payload;
}
// A frame header (SOFn) of 8-bit samples, three components.
std::string frame(unsigned char marker, unsigned width, unsigned height) {
    return segment(marker, "\x08" + be16(height) + be16(width) + "\x03" +
                               std::string("\x01\x22\x00\x02\x11\x01\x03\x11\x01", 9));
}
const std::string kSoi("\xFF\xD8", 2);
const std::string kJfif =
    segment(0xE0, std::string("JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14));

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

TEST_F(ImageTest, HeadersBeyondTheLimitsFailBeforeAnythingDecodes) {
    // Each file is a few hundred bytes claiming a picture far beyond the limits (or one
    // whose size cannot be known first): a decoder reaching any of them would try to
    // allocate gigabytes, or fail with its own words instead of these.
    const std::string comment = segment(0xFE, std::string(300, 'c'));
    const std::string tables = segment(0xDB, std::string(65, '\x01'));
    struct Case {
        const char* file;
        std::string bytes;
        const char* fault;
    };
    const Case cases[] = {
        {"sides.png", pngHeader(65000, 65000), "exceeds the limit"},
        {"wide.png", pngHeader(engine::Image::kMaxSide + 1, 1), "exceeds the limit"},
        {"pixels.png", pngHeader(8000, 8000), "exceeds the limit"},
        {"empty.png", pngHeader(0, 10), "empty size"},
        {"no-header.png", pngHeader(10, 10).replace(12, 4, "IDAT"), "no header chunk"},
        {"baseline.jpg", kSoi + kJfif + comment + tables + frame(0xC0, 65000, 65000),
         "exceeds the limit"},
        // Fill bytes before a marker, then a progressive frame.
        {"progressive.jpg", kSoi + kJfif + "\xFF\xFF" + tables + frame(0xC2, 60000, 40000),
         "exceeds the limit"},
        {"arithmetic.jpg", kSoi + frame(0xC9, 9000, 9000), "exceeds the limit"},
        {"later-height.jpg", kSoi + kJfif + frame(0xC0, 640, 0), "height only after"},
        {"scan-first.jpg", kSoi + kJfif + segment(0xDA, std::string("\x01\x01\x00\x00\x3f\x00", 6)),
         "no frame header"},
        {"cut-short.jpg", kSoi + kJfif + comment.substr(0, 40), "ends"},
        {"bmp.bmp",
         "BM" + std::string(12, '\0') + std::string("\x28\0\0\0\xe8\xfd\0\0\xe8\xfd\0\0", 12),
         "not a PNG or JPEG"},
        {"gif.gif", std::string("GIF89a\xe8\xfd\xe8\xfd\0\0\0", 13), "not a PNG or JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeAll(path(c.file), c.bytes);
        engine::Image out;
        std::string error;
        EXPECT_FALSE(engine::Image::load(path(c.file), out, error));
        EXPECT_NE(error.find(path(c.file)), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_TRUE(out.empty());

        int w = 0, h = 0;
        error.clear();
        EXPECT_FALSE(engine::Image::readSize(path(c.file), w, h, error));
        EXPECT_NE(error.find(path(c.file)), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;

        error.clear();
        EXPECT_FALSE(engine::Image::decode(c.bytes.data(), c.bytes.size(), out, error));
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST_F(ImageTest, SizesWithinTheLimitsAreReadFromTheHeader) {
    struct Case {
        const char* file;
        std::string bytes;
        int width, height;
    };
    const Case cases[] = {
        {"square.png", pngHeader(4096, 4096), 4096, 4096},
        {"long.png", pngHeader(engine::Image::kMaxSide, 2048), engine::Image::kMaxSide, 2048},
        {"photo.jpg", kSoi + kJfif + frame(0xC0, 640, 480), 640, 480},
        {"exif.jpg", kSoi + segment(0xE1, std::string(2000, 'x')) + frame(0xC1, 333, 222), 333,
         222},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeAll(path(c.file), c.bytes);
        int w = 0, h = 0;
        std::string error;
        EXPECT_TRUE(engine::Image::readSize(path(c.file), w, h, error)) << error;
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
    writeAll(path("over.png"), pngHeader(4096, 4097));
    int w = 0, h = 0;
    std::string error;
    EXPECT_FALSE(engine::Image::readSize(path("over.png"), w, h, error));
    EXPECT_FALSE(engine::Image::readPngSize(path("photo.jpg"), w, h)) << "PNG only";
}

TEST_F(ImageTest, JpegPicturesLoad) {
    engine::Image original;
    original.width = 40;
    original.height = 30;
    original.pixels.assign(40 * 30 * 4, 255);
    for (std::size_t i = 0; i < original.pixels.size(); i += 4)
        original.pixels[i] = static_cast<std::uint8_t>(i / 4 % 40 * 6);  // a red ramp
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(original.pixels.data(), 40, 30, 32,
                                                              40 * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(IMG_SaveJPG(surface, path("ramp.jpg").c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(surface);

    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(engine::Image::readSize(path("ramp.jpg"), w, h, error)) << error;
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    engine::Image loaded;
    ASSERT_TRUE(engine::Image::load(path("ramp.jpg"), loaded, error)) << error;
    ASSERT_EQ(loaded.width, 40);
    ASSERT_EQ(loaded.height, 30);
    EXPECT_NEAR(loaded.pixels[4 * 39], 39 * 6, 12) << "the right end of the ramp";
    EXPECT_EQ(loaded.pixels[3], 255);
}

}  // namespace
