#pragma once

#include <memory>

#include "game/Common.h"

// The first screen of every start: one full-width picture for 2.5 s, then loading.
class SplashScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    // The splash timer: on to the loading screen.
    void replaceLoadScene(float dt);
};
