#pragma once

#include <memory>

#include "game/Common.h"

namespace engine {
class Label;
}

// A follower's flaming ending: the follower's own animation "show" of
// "res/FireEnding%02d.csb" with a chime on each of its frame events, while the share,
// favourite and third counters race upwards; when "show" ends the screen goes back to
// where the ending was entered.
class FireEndingScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    // The counter timer: each count grows by its own draw of 1 to 10.
    void countUp(float dt);

    int shareCount = 0;
    int favCount = 0;
    int thirdCount = 0;
    engine::Label* shareLabel = nullptr;  // "labelRt"
    engine::Label* favLabel = nullptr;    // "labelFav"
    engine::Label* thirdLabel = nullptr;  // "spriteBatch" / "labelBatch"

  private:
    void showEnded();
    // The card shows the follower's post that caught fire; the counters get their captions.
    void fillCard(int followerId);
};
