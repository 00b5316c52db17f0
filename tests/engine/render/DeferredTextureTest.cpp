// Deferred textures: pixels loaded only by a draw that rasterises, and ahead of it by the
// background decoder.
#include "engine/render/DeferredTexture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "tests/engine/render/LogCapture.h"

using engine::BackgroundDecoder;
using engine::Color4B;
using engine::DeferredTexture;
using engine::Image;
using engine::Renderer;
using engine::Vertex;
using engine::test::LogCapture;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

Image solid(int w, int h, Color4B c) {
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<std::size_t>(w * h) * 4u);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = c.r;
        image.pixels[i + 1] = c.g;
        image.pixels[i + 2] = c.b;
        image.pixels[i + 3] = c.a;
    }
    return image;
}

// A loader handing out a picture of w x h, counting its calls; gate (when valid) holds it
// until it is opened.
struct Source {
    explicit Source(int w = 8, int h = 8) : width(w), height(h) {}
    DeferredTexture::Loader loader() {
        return [this](Image& out, std::string& error) {
            entered = true;
            if (gate.valid())
                gate.wait();
            ++calls;
            if (fail) {
                error = "picture.png: cannot decode image";
                return false;
            }
            out = solid(width, height, kRed);
            return true;
        };
    }
    int width, height;
    bool fail = false;
    // Waits until the loader has been entered (by the decoder's thread).
    bool waitEntered() {
        for (int i = 0; i < 2000 && !entered; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return entered;
    }

    std::atomic<int> calls{0};
    std::atomic<bool> entered{false};
    std::shared_future<void> gate;
};

// Opens a gate after a while, from another thread.
std::thread openLater(std::promise<void>& gate) {
    return std::thread([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        gate.set_value();
    });
}

std::shared_ptr<DeferredTexture> deferred(Source& source, int w = 8, int h = 8) {
    return std::make_shared<DeferredTexture>(w, h, "picture.png", source.loader());
}

// One frame of a 16 x 16 output: a quad over all of it with texture, clipped to clip.
void drawFrame(Renderer& r, const engine::Texture* texture,
               std::optional<engine::Rect> clip = std::nullopt) {
    const Color4B white{255, 255, 255, 255};
    const Vertex quad[4] = {
        {0, 0, 0, 0, white}, {16, 0, 1, 0, white}, {0, 16, 0, 1, white}, {16, 16, 1, 1, white}};
    const int indices[6] = {0, 1, 2, 2, 1, 3};
    r.beginFrame(kBlack);
    r.setClipRect(clip);
    r.drawTriangles(texture, quad, indices);
    r.endFrame();
}

Color4B centreOf(engine::SdlRenderer& r) {
    Image frame;
    std::string error;
    EXPECT_TRUE(r.readPixels(frame, error)) << error;
    const std::size_t at = (8u * 16u + 8u) * 4u;
    return frame.pixels.size() > at ? Color4B(frame.pixels[at], frame.pixels[at + 1],
                                              frame.pixels[at + 2], frame.pixels[at + 3])
                                    : Color4B();
}

std::unique_ptr<engine::SdlRenderer> software() {
    std::string error;
    auto r = engine::SdlRenderer::createOffscreen(16, 16, error);
    EXPECT_TRUE(r) << error;
    return r;
}

}  // namespace

TEST(DeferredTextureTest, PixelsAreLoadedByTheFirstDrawThatRasterises) {
    LogCapture log;
    Source source;
    auto texture = deferred(source);
    EXPECT_EQ(texture->width(), 8);
    EXPECT_FALSE(texture->isResolved());

    engine::NullRenderer null({16, 16});
    drawFrame(null, texture.get());
    EXPECT_EQ(null.lastFrameStats().drawCalls, 1) << "drawn, as far as a null renderer draws";
    auto r = software();
    ASSERT_TRUE(r);
    drawFrame(*r, texture.get(), engine::Rect(4, 4, 0, 0));
    EXPECT_EQ(source.calls, 0) << "neither the null renderer nor a draw clipped away loads";

    drawFrame(*r, texture.get());
    EXPECT_EQ(source.calls, 1);
    EXPECT_TRUE(texture->isResolved());
    EXPECT_EQ(centreOf(*r), kRed);
    drawFrame(*r, texture.get());
    EXPECT_EQ(source.calls, 1) << "loaded once";
    EXPECT_EQ(centreOf(*r), kRed);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST(DeferredTextureTest, PixelsThatCannotBeHadAreReportedOnceAndDrawNothing) {
    auto r = software();
    ASSERT_TRUE(r);
    {
        LogCapture log;
        Source source;
        source.fail = true;
        auto texture = deferred(source);
        drawFrame(*r, texture.get());
        drawFrame(*r, texture.get());
        EXPECT_EQ(source.calls, 1) << "not tried again";
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("picture.png: cannot decode image"), std::string::npos);
        EXPECT_EQ(centreOf(*r), kBlack);
    }
    {
        LogCapture log;
        Source source(8, 6);  // the header said 8 x 8
        auto texture = deferred(source);
        drawFrame(*r, texture.get());
        EXPECT_TRUE(
            log.sawError("picture.png: the picture has 8 x 6 pixels, its header said 8 x 8"));
        EXPECT_EQ(centreOf(*r), kBlack);
    }
}

TEST(DeferredTextureTest, AnotherRendererGetsATextureOfItsOwn) {
    Source source;
    auto texture = deferred(source);
    auto first = software();
    auto second = software();
    ASSERT_TRUE(first && second);
    drawFrame(*first, texture.get());
    drawFrame(*second, texture.get());
    EXPECT_EQ(centreOf(*second), kRed);
    EXPECT_EQ(source.calls, 2) << "the pixels went with the first upload";
    first.reset();
    drawFrame(*second, texture.get());
    EXPECT_EQ(source.calls, 2);
}

TEST(DeferredTextureTest, AReleasedOrLostTextureIsLoadedAgainByItsNextDraw) {
    LogCapture log;
    Source source;
    auto texture = deferred(source);
    std::string error;
    // A renderer that keeps copies for a reset keeps none of a picture from a file.
    auto r = engine::SdlRenderer::createOffscreen(16, 16, error, /*keepImages=*/true);
    ASSERT_TRUE(r) << error;
    drawFrame(*r, texture.get());
    EXPECT_TRUE(texture->takeDrawn());
    EXPECT_FALSE(texture->takeDrawn()) << "told once";

    texture->release();
    EXPECT_FALSE(texture->isResolved());
    EXPECT_EQ(source.calls, 1);
    drawFrame(*r, texture.get());
    EXPECT_EQ(source.calls, 2) << "the file is read again";
    EXPECT_EQ(centreOf(*r), kRed);

    // A render reset rebuilds what has copies and leaves pictures to their next draw.
    auto kept = r->createTexture(solid(8, 8, kRed));
    EXPECT_EQ(r->restoreTextures(), 0);
    EXPECT_EQ(source.calls, 2);
    drawFrame(*r, texture.get());
    EXPECT_EQ(source.calls, 3);
    EXPECT_EQ(centreOf(*r), kRed);
    drawFrame(*r, kept.get());
    EXPECT_EQ(centreOf(*r), kRed) << "rebuilt from its copy";
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST(BackgroundDecoderTest, DecodesAheadSoTheFirstDrawOnlyUploads) {
    Source source;
    auto texture = deferred(source);
    BackgroundDecoder decoder;
    decoder.add(*texture);
    decoder.waitUntilIdle();
    EXPECT_TRUE(texture->isDecoded());
    EXPECT_FALSE(texture->isResolved());
    EXPECT_EQ(source.calls, 1);

    auto r = software();
    ASSERT_TRUE(r);
    drawFrame(*r, texture.get());
    EXPECT_EQ(source.calls, 1);
    EXPECT_EQ(centreOf(*r), kRed);
    decoder.add(*texture);
    decoder.waitUntilIdle();
    EXPECT_EQ(source.calls, 1) << "a resolved texture is not decoded again";
}

TEST(BackgroundDecoderTest, ADrawDuringTheDecodeWaitsForItInsteadOfDecodingTwice) {
    std::promise<void> open;
    Source source;
    source.gate = open.get_future().share();
    auto texture = deferred(source);
    auto r = software();
    ASSERT_TRUE(r);
    BackgroundDecoder decoder;
    decoder.add(*texture);
    ASSERT_TRUE(source.waitEntered());
    std::thread opener = openLater(open);
    drawFrame(*r, texture.get());
    opener.join();
    decoder.waitUntilIdle();
    EXPECT_EQ(source.calls, 1);
    EXPECT_EQ(centreOf(*r), kRed);
}

TEST(BackgroundDecoderTest, TexturesReleasedBeforeTheirTurnAreSkipped) {
    std::promise<void> open;
    Source first;
    first.gate = open.get_future().share();
    Source second;
    auto busy = deferred(first);
    auto dropped = deferred(second);
    BackgroundDecoder decoder;
    decoder.add(*busy);
    decoder.add(*dropped);
    ASSERT_TRUE(first.waitEntered());
    dropped.reset();
    open.set_value();
    decoder.waitUntilIdle();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
}

TEST(BackgroundDecoderTest, StoppingLeavesTheRestToTheirFirstDraw) {
    std::promise<void> open;
    Source first;
    first.gate = open.get_future().share();
    Source second;
    auto busy = deferred(first);
    auto later = deferred(second);
    auto decoder = std::make_unique<BackgroundDecoder>();
    decoder->add(*busy);
    decoder->add(*later);
    ASSERT_TRUE(first.waitEntered());
    std::thread opener = openLater(open);
    decoder.reset();  // waits for the picture in progress
    opener.join();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    auto r = software();
    ASSERT_TRUE(r);
    drawFrame(*r, later.get());
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(centreOf(*r), kRed);
}

// The decoder thread reads picture files with the image library while the main thread
// reads and writes others.
TEST(BackgroundDecoderTest, DecodesFilesWhileTheMainThreadUsesTheImageLibrary) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("lumora-decoder-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string error;
    std::vector<std::shared_ptr<DeferredTexture>> textures;
    BackgroundDecoder decoder;
    for (int i = 0; i < 6; ++i) {
        const std::string file = (dir / ("page" + std::to_string(i) + ".png")).string();
        ASSERT_TRUE(solid(64, 48, kRed).savePng(file, error)) << error;
        int w = 0, h = 0;
        ASSERT_TRUE(Image::readPngSize(file, w, h));
        textures.push_back(std::make_shared<DeferredTexture>(
            w, h, file,
            [file](Image& out, std::string& why) { return Image::load(file, out, why); }));
        decoder.add(*textures.back());
        Image again;
        ASSERT_TRUE(Image::load(file, again, error)) << error;
        ASSERT_TRUE(again.savePng(file + ".copy.png", error)) << error;
    }
    decoder.waitUntilIdle();
    auto r = software();
    ASSERT_TRUE(r);
    for (const auto& texture : textures) {
        EXPECT_TRUE(texture->isDecoded()) << texture->label();
        drawFrame(*r, texture.get());
        EXPECT_EQ(centreOf(*r), kRed) << texture->label();
    }
    fs::remove_all(dir);
}
