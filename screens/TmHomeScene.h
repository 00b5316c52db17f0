#pragma once

#include <memory>

#include "game/Common.h"

// A follower's home page (screen 8), for the current follower id: the page of
// Common::reloadHomePage under a back arrow, with the footer. Its ending buttons replay
// the endings reached; scrolling down the posts shrinks the big icon and pins the cover
// over the list.
class TmHomeScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;

    // Normal end: follower 7's true ending, else the follower's normal-end dialog.
    // Flaming end: follower 7's normal-end dialog, else the flaming ending.
    void homeEndingTapped(bool flamingEnd) override;
    void homeListScrolled(HomeScroll event) override;

  private:
    void createBackArrow();
};
