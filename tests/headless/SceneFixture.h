#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace headless::test {

// A running scene on the director at the design size (null renderer), for trees that
// tests build by hand. Nodes are placed by their bottom-left corner.
class SceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        director->reset();
        director->setDesignResolution({640, 1136});
        static engine::NullRenderer renderer(engine::Size(640, 1136));
        director->useRenderer(&renderer);
        director->runWithScene(engine::Scene::create());
        scene = director->getRunningScene();
        layer = scene->addChild(engine::Layer::create());
    }
    void TearDown() override {
        director->reset();
        director->useRenderer(nullptr);
    }

    template <class T>
    T* add(engine::Node* parent, std::unique_ptr<T> node, const std::string& name, engine::Rect box,
           int z = 0) {
        node->setName(name);
        node->setAnchorPoint({0, 0});
        node->setPosition(box.origin);
        node->setContentSize(box.size);
        return parent->addChild(std::move(node), z);
    }
    engine::Node* add(engine::Node* parent, const std::string& name, engine::Rect box, int z = 0) {
        return add(parent, engine::Node::create(), name, box, z);
    }

  public:  // for the set-up steps of table cases
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    engine::Node* layer = nullptr;
};

}  // namespace headless::test
