#pragma once

#include <memory>

#include "game/Common.h"

// The credits roll after follower 6 is cleared: "res/EndRollScene.csb"'s "show" over
// the rising fire at the bottom. The first time it ends it releases follower 7 and
// shows the closing message, whose button leads to the timeline; once the credits
// have been seen they go back to where they were entered.
class EndRollScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    // "show" has ended.
    void endRollFinished();
    // Follower 7 joins: its first message, its first tmeet, its release and the badge;
    // the credits count as seen from now on.
    void releaseLastFollower();
};
