#pragma once

#include <memory>

#include "game/Common.h"

// The screen of a follower's conversation. Until its content is built it shows the base layer only.
class TmReplyScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
};
