#pragma once

#include <memory>

#include "game/Common.h"

// The screen of the opening story player. Until its content is built it shows the base layer only.
class OpeningScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
};
