#pragma once

#include <memory>

#include "game/Common.h"

// The screen of a follower's flaming ending. Until its content is built it shows the base layer
// only.
class FireEndingScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
};
