#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

// A director with a null renderer at the design size and no scene; frames advance by
// exactly the given time.
class SceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        director->reset();
        director->setDesignResolution({640, 1136});
        director->setRenderer(std::make_unique<engine::NullRenderer>(engine::Size(640, 1136)));
    }
    void TearDown() override { director->reset(); }

    // Runs frames of 1/60 s until seconds have passed.
    void advance(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i)
            director->mainLoop(1.0f / 60.0f);
    }

    engine::Scene* runScene() {
        auto scene = engine::Scene::create();
        engine::Scene* raw = scene.get();
        director->runWithScene(std::move(scene));
        return raw;
    }

    engine::Director* director = nullptr;
};
