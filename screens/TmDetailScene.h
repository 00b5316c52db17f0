#pragma once

#include <memory>

#include "game/Common.h"

// The screen of a tmeet's detail thread. Until its content is built it shows the base layer only.
class TmDetailScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
};
