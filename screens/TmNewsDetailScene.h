#pragma once

#include <memory>

#include "game/Common.h"

// The screen of a news article. Until its content is built it shows the base layer only.
class TmNewsDetailScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
};
