#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/base/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "tests/engine/render/LogCapture.h"

namespace engine::test {

// A director with a null renderer and no scene, empty caches, a fresh temporary folder
// that FileUtils searches alone, and the log captured.
class LayoutFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        log = std::make_unique<LogCapture>();
        director = Director::getInstance();
        director->reset();
        director->setDesignResolution({640, 1136});
        director->setRenderer(std::make_unique<NullRenderer>(Size(640, 1136)));
        TextureCache::getInstance().removeAll();
        SpriteFrameCache::getInstance().removeAll();
        LayoutLoader::clearCache();

        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        dir = std::filesystem::temp_directory_path() /
              ("lumora-layout-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        FileUtils& files = FileUtils::getInstance();
        savedRoot_ = files.getResourceRoot();
        savedPaths_ = files.getSearchPaths();
        files.setResourceRoot(dir.string());
        files.setSearchPaths({""});
        // Text nodes use "res/font.fnt" unless they name another font.
        std::filesystem::create_directories(dir / "res");
        std::filesystem::copy_file(std::string(LUMORA_SOURCE_DIR) + "/assets/fonts/font.fnt",
                                   dir / "res/font.fnt");
    }

    void TearDown() override {
        director->reset();
        LayoutLoader::clearCache();
        TextureCache::getInstance().removeAll();
        SpriteFrameCache::getInstance().removeAll();
        FileUtils& files = FileUtils::getInstance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        log.reset();
    }

    void write(const std::string& name, const std::string& text) {
        const std::filesystem::path p = dir / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    void writePicture(const std::string& name, int width, int height) {
        Image image;
        image.width = width;
        image.height = height;
        image.pixels.assign(static_cast<std::size_t>(width * height * 4), 255);
        std::string error;
        ASSERT_TRUE(image.savePng((dir / name).string(), error)) << error;
    }

    Scene* runScene() {
        auto scene = Scene::create();
        Scene* raw = scene.get();
        director->runWithScene(std::move(scene));
        return raw;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            director->mainLoop(1.0f / 60.0f);
    }

    // Whether one logged line (of any level) holds every fragment.
    ::testing::AssertionResult loggedLineWith(const std::vector<std::string>& fragments) const {
        for (const auto* lines : {&log->errors, &log->others}) {
            for (const std::string& line : *lines) {
                bool all = true;
                for (const std::string& f : fragments)
                    all = all && line.find(f) != std::string::npos;
                if (all)
                    return ::testing::AssertionSuccess();
            }
        }
        auto failure = ::testing::AssertionFailure() << "no logged line holds all of:";
        for (const std::string& f : fragments)
            failure << " [" << f << "]";
        failure << "\nlogged:";
        for (const std::string& line : log->errors)
            failure << "\n  E " << line;
        for (const std::string& line : log->others)
            failure << "\n  - " << line;
        return failure;
    }

    Director* director = nullptr;
    std::unique_ptr<LogCapture> log;
    std::filesystem::path dir;

  private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

}  // namespace engine::test
