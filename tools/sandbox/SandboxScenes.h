#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

// The sandbox's scenes, one per engine feature.
struct SandboxScene {
    std::string name;
    std::string description;
    std::function<std::unique_ptr<engine::Scene>()> create;
};

const std::vector<SandboxScene>& sandboxScenes();
