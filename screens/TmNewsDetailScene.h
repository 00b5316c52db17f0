#pragma once

#include <memory>

#include "game/Common.h"

// A news article (screen 11): the picture of the news id handed over as the current
// follower id. Opening it marks that article read.
class TmNewsDetailScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;
};
