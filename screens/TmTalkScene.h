#pragma once

#include <memory>

#include "game/Common.h"

// The conversation list (screen 9): the latest message of every follower whose
// conversation the player has opened, newest first.
class TmTalkScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;
};
