#pragma once

#include <memory>

#include "game/Common.h"

// The true ending after every follower is cleared: the texts of
// "res/TrueEndingScene.csb", paged by taps (the page logic is the base layer's
// trueEndingTouchEnded, which the touch hooks run on this screen).
class TrueEndingScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;
    void onEnterTransitionDidFinish() override;
};
