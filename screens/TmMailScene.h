#pragma once

#include <memory>

#include "game/Common.h"

// The screen of the mail conversation. Until its content is built it shows the base layer only.
class TmMailScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
};
