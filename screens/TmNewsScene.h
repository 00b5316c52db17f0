#pragma once

#include <memory>

#include "game/Common.h"

namespace engine::ui {
class Layout;
}

// The news list (screen 10): a hint row while the mail follower's normal end has not
// been seen, then one row per flamed follower 1 to 6; a tap on a follower's row opens
// its article.
class TmNewsScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;

    // The row of news id newsId (1..6), or the hint row for 0.
    std::unique_ptr<engine::ui::Layout> getNewsCell(int newsId);
};
