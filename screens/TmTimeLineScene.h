#pragma once

#include <memory>

#include "game/Common.h"

// The timeline (screen 6): the header, the footer and the timeline list. During the
// tutorial the list shows follower 1's first tmeet only; afterwards the stored feed.
// Entering it is also where follower 6 joins and where the true-end dialog shows once.
class TmTimeLineScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;
    // The tutorial's first tmeet and notice, follower 6 joining, or the true-end dialog:
    // at most one of them per entry, in that order of precedence.
    void onEnterTransitionDidFinish() override;
    // Appends follower 1's first tmeet to the timeline and shows its cell.
    void firstTmeet();

  private:
    // Follower 6 joins: its opening message, its release and the mail tab's notice.
    void releaseMailFollower();
};
