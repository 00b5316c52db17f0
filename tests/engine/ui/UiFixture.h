#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"

namespace engine::ui::test {

// A renderer that keeps what the last frame drew, so tests can look at geometry.
// Output is 640 x 1136 pixels: one pixel per design point, y down.
class RecordingRenderer final : public Renderer {
  public:
    struct Draw {
        const Texture* texture;
        std::vector<Vertex> vertices;
    };

    Size outputSize() const override { return {640, 1136}; }
    std::shared_ptr<Texture> createTexture(const Image& image) override {
        return std::make_shared<RecordedTexture>(image.width, image.height, ++nextId_);
    }
    void updateTexture(Texture&, int, int, const Image&) override {}
    void beginFrame(Color4B) override { frame_.clear(); }
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override {
        Draw d{texture, {}};
        for (int i : indices)
            d.vertices.push_back(vertices[static_cast<std::size_t>(i)]);
        frame_.push_back(std::move(d));
    }
    void setClipRect(const std::optional<Rect>&) override {}
    void endFrame() override { draws = frame_; }
    bool readPixels(Image&, std::string& error) override {
        error = "no pixels";
        return false;
    }

    // The distinct x (or y) positions, in design points (y up), and u (or v)
    // coordinates of the triangles drawn with texture, rounded to 1/100.
    std::vector<float> xs(const Texture* t) const {
        return distinct(t, [](const Vertex& v) { return v.x; });
    }
    std::vector<float> ys(const Texture* t) const {
        return distinct(t, [](const Vertex& v) { return 1136.0f - v.y; });
    }
    std::vector<float> us(const Texture* t) const {
        return distinct(t, [](const Vertex& v) { return v.u; });
    }
    std::size_t triangles(const Texture* t) const {
        std::size_t n = 0;
        for (const Draw& d : draws)
            n += d.texture == t ? d.vertices.size() / 3 : 0;
        return n;
    }

    std::vector<Draw> draws;

  private:
    class RecordedTexture : public Texture {
      public:
        RecordedTexture(int w, int h, std::uint64_t id) : Texture(w, h, id) {}
    };
    template <class F>
    std::vector<float> distinct(const Texture* t, F get) const {
        std::set<float> values;
        for (const Draw& d : draws) {
            if (d.texture != t)
                continue;
            for (const Vertex& v : d.vertices)
                values.insert(std::round(get(v) * 100.0f) / 100.0f);
        }
        return {values.begin(), values.end()};
    }
    std::vector<Draw> frame_;
    std::uint64_t nextId_ = 0;
};

// A running scene at the design size with a recording renderer, fonts from the build's
// resource folder, and helpers that drive frames and touches through the director.
class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        director = Director::getInstance();
        director->reset();
        director->setDesignResolution({640, 1136});
        auto renderer = std::make_unique<RecordingRenderer>();
        recorder = renderer.get();
        director->setRenderer(std::move(renderer));
        FileUtils& files = FileUtils::getInstance();
        savedRoot_ = files.getResourceRoot();
        savedPaths_ = files.getSearchPaths();
        files.setResourceRoot(LUMORA_BINARY_DIR);
        files.setSearchPaths({""});
        auto s = Scene::create();
        scene = s.get();
        director->runWithScene(std::move(s));
    }
    void TearDown() override {
        director->reset();
        FileUtils::getInstance().setResourceRoot(savedRoot_);
        FileUtils::getInstance().setSearchPaths(savedPaths_);
    }

    // A plain picture of w x h pixels under key, for buttons and scale-9 sprites.
    std::shared_ptr<Texture> picture(const std::string& key, int w, int h) {
        Image image;
        image.width = w;
        image.height = h;
        image.pixels.assign(static_cast<std::size_t>(w * h * 4), 255);
        return TextureCache::getInstance().addImage(image, key);
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            director->mainLoop(1.0f / 60.0f);
    }
    void advance(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    TouchDispatcher& touches() { return director->getTouchDispatcher(); }
    void tap(Vec2 at) {
        touches().touchBegan(0, at);
        touches().touchEnded(0, at);
    }
    // Presses at from, moves to to in steps (one frame between moves), and releases
    // unless told not to.
    void drag(Vec2 from, Vec2 to, int steps, bool release = true) {
        touches().touchBegan(0, from);
        for (int i = 1; i <= steps; ++i) {
            frames();
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            touches().touchMoved(0, from + (to - from) * t);
        }
        if (release)
            touches().touchEnded(0, to);
    }

    Director* director = nullptr;
    RecordingRenderer* recorder = nullptr;
    Scene* scene = nullptr;

  private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

// Collects log lines while it lives.
class LogLines {
  public:
    LogLines() {
        setLogSink([this](LogLevel level, const std::string& tag, const std::string& message) {
            lines.push_back({level, tag + ": " + message});
        });
    }
    ~LogLines() { setLogSink({}); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    bool has(LogLevel level, const std::string& fragment) const {
        return std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
            return l.first == level && l.second.find(fragment) != std::string::npos;
        });
    }

    std::vector<std::pair<LogLevel, std::string>> lines;
};

}  // namespace engine::ui::test
