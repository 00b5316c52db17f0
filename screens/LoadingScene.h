#pragma once

#include <memory>

#include "game/Common.h"

// The loading bar: fills in 200 steps, then leads to the opening story (first start)
// or the timeline. It never runs ahead of the game's data (platform::Host::dataArrived):
// while part of it is still on its way (the browser fetches it after the first frame),
// the bar holds where the data has got to.
class LoadingScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    // The loading timer: one step of the bar, or the switch once it is full.
    void updateLoadingBar(float dt);

  private:
    bool waitLogged_ = false;
};
