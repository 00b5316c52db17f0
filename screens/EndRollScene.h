#pragma once

#include <memory>

#include "game/Common.h"

// The screen of the credits roll. Until its content is built it shows the base layer only.
class EndRollScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
};
