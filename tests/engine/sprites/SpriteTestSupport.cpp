/*
 * Supplies the sprite tests with small pictures, XML property lists and a director in a known
 * state. SetUp() resets the shared director, caches and file search, and TearDown() puts them
 * back, because these singletons outlive a test. In between, a test may swap the renderer, run a
 * scene and step it through Director::mainLoop(). The director owns both renderer and scene; the
 * fixture hands out raw pointers to them and keeps software_ so that lastFrame() can read pixels
 * back.
 */
#include "tests/engine/sprites/SpriteTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "engine/base/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine::test {

namespace {

// Carries a size and an id but no pixels, so tests using the recorder can check which texture was
// drawn, not what it looks like.
class RecordedTexture final : public Texture {
  public:
    RecordedTexture(int w, int h, std::uint64_t id) : Texture(w, h, id) {}
};

// Works through the input one character at a time, so the ampersand of an inserted entity isn't
// escaped again: "a<b&c" becomes "a&lt;b&amp;c". Quotes stay as they are, which is valid in
// element text but wouldn't be in an attribute.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Appends one value to out and calls itself for the items of arrays and dictionaries, so nesting
// depth is recursion depth.
void writeValue(const Value& v, std::string& out) {
    switch (v.getType()) {
        case Value::Type::Null:
            // Property lists have no null element, so a null is written as an empty string and its
            // type is lost in the file.
            out += "<string></string>";
            break;
        case Value::Type::Bool:
            out += v.asBool() ? "<true/>" : "<false/>";
            break;
        case Value::Type::Integer:
            out += "<integer>" + std::to_string(v.asInt64()) + "</integer>";
            break;
        case Value::Type::Real: {
            char buffer[64];
            // Nine significant digits are enough to restore any float exactly, though not every
            // double.
            std::snprintf(buffer, sizeof buffer, "%.9g", v.asDouble());
            out += std::string("<real>") + buffer + "</real>";
            break;
        }
        case Value::Type::String:
            out += "<string>" + escape(v.asString()) + "</string>";
            break;
        case Value::Type::Vector:
            out += "<array>";
            for (const Value& item : v.asValueVector())
                writeValue(item, out);
            out += "</array>";
            break;
        case Value::Type::Map:
            out += "<dict>";
            for (const auto& [key, item] : v.asValueMap()) {
                // A plist dictionary pairs entries by position, so the value has to follow its key
                // directly.
                out += "<key>" + escape(key) + "</key>";
                writeValue(item, out);
            }
            out += "</dict>";
            break;
    }
}

}  // namespace

Image solidImage(int width, int height, Color4B color) {
    Image image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) {
        image.pixels.insert(image.pixels.end(), {color.r, color.g, color.b, color.a});
    }
    return image;
}

// Pixels are rows of four bytes from the top-left: in a 16-wide image, (3, 2) starts at byte (2 *
// 16 + 3) * 4 = 140. The point must lie inside the image.
void setPixel(Image& image, int x, int y, Color4B color) {
    std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = color.a;
}

// Uses the same layout as setPixel(). The image must hold pixels, and lastFrame() returns an empty
// one when reading fails.
Color4B pixelAt(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult pixelNear(const Image& image, int x, int y, Color4B want) {
    const Color4B got = pixelAt(image, x, y);
    // The limit is inclusive: for a wanted 128, 126 to 130 pass.
    auto close = [](int a, int b) { return std::abs(a - b) <= 2; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b) &&
        close(got.a, want.a)) {
        return ::testing::AssertionSuccess();
    }
    // The int() casts print channels as numbers; a byte would be streamed as a character.
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << int(got.r) << ", " << int(got.g) << ", "
           << int(got.b) << ", " << int(got.a) << "), expected (" << int(want.r) << ", "
           << int(want.g) << ", " << int(want.b) << ", " << int(want.a) << ")";
}

std::string xmlPlist(const ValueMap& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">";
    writeValue(Value(root), out);
    out += "</plist>\n";
    return out;
}

std::shared_ptr<Texture> RecordingRenderer::createTexture(const Image& image) {
    // The counter is shared by every recorder in the process, so ids start at 1 and aren't reused
    // when a test makes a new one.
    static std::uint64_t ids = 0;
    return std::make_shared<RecordedTexture>(image.width, image.height, ++ids);
}

void SpriteFixture::SetUp() {
    // make_unique builds the new capture before the assignment destroys the old one. Without this
    // reset, an old capture would restore the default sink last and cut off the new one.
    log.reset();  // a capture restores the default sink when it goes
    log = std::make_unique<LogCapture>();
    director = Director::getInstance();
    director->reset();
    director->setDesignResolution({640, 1136});
    director->setRenderer(std::make_unique<NullRenderer>(Size(640, 1136)));
    TextureCache::getInstance().removeAll();
    SpriteFrameCache::getInstance().removeAll();

    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have slashes in their names, which would turn the folder name into a
    // nested path.
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    // The process id keeps test processes running at the same time apart; the test name does so
    // within one process.
    dir = std::filesystem::temp_directory_path() /
          ("lumora-sprites-" + std::to_string(::getpid()) + "-" + name);
    // Clears what an earlier process with the same id may have left behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    FileUtils& files = FileUtils::getInstance();
    // Saved before being overwritten, since FileUtils is shared; TearDown() restores both.
    savedSearchPaths_ = files.getSearchPaths();
    savedRoot_ = files.getResourceRoot();
    files.setResourceRoot(dir.string());
    files.setSearchPaths({""});
}

void SpriteFixture::TearDown() {
    director->reset();
    TextureCache::getInstance().removeAll();
    SpriteFrameCache::getInstance().removeAll();
    director->setDesignResolution({640, 1136});
    director->setRenderer(std::make_unique<NullRenderer>(Size(640, 1136)));
    FileUtils& files = FileUtils::getInstance();
    files.setSearchPaths(savedSearchPaths_);
    files.setResourceRoot(savedRoot_);
    std::error_code ec;
    // With an error code this overload doesn't throw, so a folder that can't be removed doesn't
    // fail the test.
    std::filesystem::remove_all(dir, ec);
    // Released last, so that messages logged during the clean-up above are still captured.
    log.reset();
}

RecordingRenderer* SpriteFixture::useRecorder() {
    auto renderer = std::make_unique<RecordingRenderer>();
    // Taken before the move. The pointer is good for as long as the director keeps this renderer.
    RecordingRenderer* raw = renderer.get();
    director->setDesignResolution({640, 1136});
    director->setRenderer(std::move(renderer));
    // Makes a later lastFrame() report a failure instead of reading from a renderer no longer in
    // use.
    software_ = nullptr;
    return raw;
}

// On failure it records the error, returns null and leaves the current renderer in place, so
// callers should stop on null.
SdlRenderer* SpriteFixture::useSoftware(int width, int height) {
    std::string error;
    auto renderer = SdlRenderer::createOffscreen(width, height, error);
    EXPECT_TRUE(renderer) << error;
    if (!renderer)
        return nullptr;
    software_ = renderer.get();
    director->setDesignResolution(Size(static_cast<float>(width), static_cast<float>(height)));
    director->setRenderer(std::move(renderer));
    return software_;
}

Scene* SpriteFixture::runScene() {
    auto scene = Scene::create();
    Scene* raw = scene.get();
    director->runWithScene(std::move(scene));
    return raw;
}

void SpriteFixture::advance(float seconds) {
    // Rounds to the nearest frame, so a product just under a whole number doesn't lose one: 0.5 s
    // runs 30 frames, 0.01 s runs 1 and 0.005 s none.
    const int frames = static_cast<int>(std::lround(seconds * 60.0f));
    for (int i = 0; i < frames; ++i)
        director->mainLoop(1.0f / 60.0f);
}

void SpriteFixture::drawFrame() {
    director->mainLoop(0.0f);
}

Image SpriteFixture::lastFrame() {
    Image out;
    std::string error;
    EXPECT_NE(software_, nullptr) << "no software renderer in use";
    if (software_ != nullptr) {
        EXPECT_TRUE(software_->readPixels(out, error)) << error;
    }
    return out;
}

std::string SpriteFixture::path(const std::string& name) const {
    return (dir / name).string();
}

void SpriteFixture::writeImage(const std::string& name, const Image& image) {
    std::filesystem::create_directories((dir / name).parent_path());
    std::string error;
    // ASSERT returns from this helper alone; the calling test is marked failed but carries on.
    ASSERT_TRUE(image.savePng(path(name), error)) << error;
}

void SpriteFixture::writeText(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((dir / name).parent_path());
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << "cannot write " << path(name);
}

}  // namespace engine::test
