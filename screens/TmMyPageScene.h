#pragma once

#include <memory>

#include "game/Common.h"

// The screen of the player's page and settings. Until its content is built it shows the base layer
// only.
class TmMyPageScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
};
