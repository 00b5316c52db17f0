// Rendering without a display: frames of textured quads on the software renderer at the
// design size, batched into one draw call or sent one call per quad with alternating
// textures, and cut either from top-left to bottom-right (SDL then blits each quad as a
// rectangle) or the other way (rasterised as two triangles, as rotated quads always
// are); a screenshot (read back and PNG encode); the null renderer's cost per draw call
// (what headless runs pay); and decoding a PNG.

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::Vertex;

// The size of the offscreen output. layOut() wraps its positions by the same numbers, so quads
// stay inside the picture whatever their count.
constexpr int kWidth = 640, kHeight = 1136;

// A side x side image with a pattern and partial alpha, so that blending is not skipped.
Image pattern(int side) {
    Image image;
    image.width = side;
    image.height = side;
    // Four bytes a pixel, rows packed without padding. Widening to size_t first keeps the product
    // out of int arithmetic.
    image.pixels.resize(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * side + x) * 4];
            // Dividing by side keeps the ramp within a byte: at side 64 the last column gets 63 *
            // 255 / 64 = 251.
            p[0] = static_cast<std::uint8_t>(x * 255 / side);
            p[1] = static_cast<std::uint8_t>(y * 255 / side);
            p[2] = 128;
            // A chequerboard of opaque and three-quarter alpha, so neighbouring pixels differ in
            // both directions.
            p[3] = static_cast<std::uint8_t>((x + y) % 2 == 0 ? 255 : 192);
        }
    }
    return image;
}

// count quads of 64 x 64 pixels laid over the output in rows; rectangles: cut from
// top-left to bottom-right.
struct Quads {
    // Four per quad, in the order top-left, top-right, bottom-left, bottom-right;
    // BM_SoftwareFramePerQuad slices them by that count.
    std::vector<Vertex> vertices;
    // Six per quad, counted from the start of the whole vertex list, so they fit a single call
    // that passes all the vertices.
    std::vector<int> indices;
};
Quads layOut(int count, bool rectangles = true) {
    Quads q;
    const Color4B white{255, 255, 255, 255};
    for (int i = 0; i < count; ++i) {
        // Steps of 48 wrap at 576, giving 12 quads a row, each overlapping its neighbour by 16
        // pixels.
        float x = static_cast<float>((i * 48) % (kWidth - 64));
        // The integer division yields the row before it is scaled by 40: quad 13 gives 624 / 576 =
        // 1, so it lies at (48, 40). From quad 324 on (row 27, 1080 % 1072 = 8) the rows start
        // again near the top, over the earlier ones.
        float y = static_cast<float>((i * 48 / (kWidth - 64) * 40) % (kHeight - 64));
        int base = static_cast<int>(q.vertices.size());
        q.vertices.push_back({x, y, 0, 0, white});
        q.vertices.push_back({x + 64, y, 1, 0, white});
        q.vertices.push_back({x, y + 64, 0, 1, white});
        q.vertices.push_back({x + 64, y + 64, 1, 1, white});
        static constexpr int kRectangle[6] = {0, 1, 3, 0, 3, 2};
        static constexpr int kTriangles[6] = {0, 1, 2, 2, 1, 3};
        // Both arrays need the same length: only then does the conditional yield an array that the
        // loop can walk, not a pointer.
        for (int k : rectangles ? kRectangle : kTriangles) {
            q.indices.push_back(base + k);
        }
    }
    return q;
}

// Returns null after marking the benchmark as skipped, so callers must return before they use the
// renderer.
std::unique_ptr<engine::SdlRenderer> offscreen(benchmark::State& state) {
    std::string error;
    auto renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
    }
    return renderer;
}

void BM_SoftwareFrameBatched(benchmark::State& state) {
    auto renderer = offscreen(state);
    if (!renderer) {
        return;
    }
    // Texture and geometry are made before the loop, so the timing covers only the frame. Declared
    // after the renderer, this handle is also released before it.
    auto texture = renderer->createTexture(pattern(64));
    Quads q = layOut(static_cast<int>(state.range(0)), state.range(1) == 0);
    for (auto _ : state) {
        renderer->beginFrame({20, 20, 30, 255});
        renderer->drawTriangles(texture.get(), q.vertices, q.indices);
        renderer->endFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Second argument: 0 rectangle blits, 1 rasterised triangles.
BENCHMARK(BM_SoftwareFrameBatched)
    ->ArgsProduct({{50, 200, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_SoftwareFramePerQuad(benchmark::State& state) {
    auto renderer = offscreen(state);
    if (!renderer) {
        return;
    }
    // Two separate textures with equal pixels: consecutive quads differ in the texture bound, not
    // in what is drawn.
    std::shared_ptr<engine::Texture> textures[2] = {renderer->createTexture(pattern(64)),
                                                    renderer->createTexture(pattern(64))};
    int count = static_cast<int>(state.range(0));
    Quads q = layOut(count);
    // Indices local to one quad, since each call below gets a span that starts at its own first
    // vertex. For quad 3 that is vertex 12, and q.indices, which would start at 12 too, would
    // point past the four vertices passed.
    static constexpr int kCut[6] = {0, 1, 3, 0, 3, 2};
    for (auto _ : state) {
        renderer->beginFrame({20, 20, 30, 255});
        for (int i = 0; i < count; ++i) {
            renderer->drawTriangles(textures[i % 2].get(),
                                    std::span<const Vertex>(q.vertices).subspan(i * 4, 4),
                                    std::span<const int>(kCut));
        }
        renderer->endFrame();
    }
    // Counts quads, not frames, so the rates of different counts can be compared with each other
    // and with the batched run.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SoftwareFramePerQuad)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Screenshot(benchmark::State& state) {
    auto renderer = offscreen(state);
    if (!renderer) {
        return;
    }
    auto texture = renderer->createTexture(pattern(64));
    Quads q = layOut(200);
    // One frame is drawn ahead of the loop; every iteration reads that same picture back, so
    // drawing is not timed.
    renderer->beginFrame({20, 20, 30, 255});
    renderer->drawTriangles(texture.get(), q.vertices, q.indices);
    renderer->endFrame();
    // The process id keeps two runs at the same time from writing to one file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("lumora-bench-shot-" + std::to_string(::getpid()) + ".png"))
                           .string();
    for (auto _ : state) {
        Image shot;
        std::string error;
        // Saving is tried only if the read succeeded, so error holds the message of the step that
        // failed. The time includes writing the file as well as encoding it.
        if (!renderer->readPixels(shot, error) || !shot.savePng(path, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::error_code ec;
    // The error_code overload does not throw, which matters when the loop stopped before a file
    // was written.
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

void BM_NullRendererDrawCall(benchmark::State& state) {
    engine::NullRenderer renderer;
    auto texture = renderer.createTexture(pattern(4));
    Quads q = layOut(1);
    // The frame is opened and closed outside the loop, so all iterations add their calls to one
    // frame and only drawTriangles is timed.
    renderer.beginFrame({0, 0, 0, 255});
    for (auto _ : state) {
        renderer.drawTriangles(texture.get(), q.vertices, q.indices);
    }
    renderer.endFrame();
}
BENCHMARK(BM_NullRendererDrawCall);

void BM_DecodePng(benchmark::State& state) {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("lumora-bench-decode-" + std::to_string(::getpid()) + ".png"))
                           .string();
    std::string error;
    int side = static_cast<int>(state.range(0));
    // The PNG is produced by the engine's own encoder, then loaded into memory and deleted, so
    // that the loop decodes without touching the disk.
    if (!pattern(side).savePng(path, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<char> bytes(std::filesystem::file_size(path));
    {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::size_t got = f ? std::fread(bytes.data(), 1, bytes.size(), f) : 0;
        if (f) {
            std::fclose(f);
        }
        // Trims the buffer to what was really read, which is nothing if the file could not be
        // opened.
        bytes.resize(got);
    }
    std::filesystem::remove(path);
    for (auto _ : state) {
        // A fresh image each time, so allocating the pixels is part of the measured cost.
        Image image;
        if (!Image::decode(bytes.data(), bytes.size(), image, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(image.pixels.data());
    }
    // Measured in decoded pixels, not PNG bytes: side 256 counts 256 * 256 * 4 = 262144 bytes per
    // iteration.
    state.SetBytesProcessed(state.iterations() * side * side * 4);
}
BENCHMARK(BM_DecodePng)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
