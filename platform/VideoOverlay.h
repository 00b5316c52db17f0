#pragma once

#include <functional>

#include "engine/scene/Director.h"

namespace engine {
class DrawNode;
class Label;
class Node;
namespace ui {
class Widget;
}
}  // namespace engine

namespace platform {

// The desktop rewarded video: a full-window advertisement of the game's world (flame
// insurance) that plays for a fixed time with a countdown, then offers its close button.
// Node names for automation: "VideoOverlay" (this), "labelCountdown", "btnClose".
class VideoOverlay : public engine::Overlay {
  public:
    struct Handlers {
        std::function<void()> finished;  // the countdown ran out
        std::function<void()> closed;    // the close button was tapped after that
    };
    VideoOverlay(float seconds, Handlers handlers);

    void tick(float dt) override;
    bool isFinished() const { return finished_; }
    float getElapsed() const { return elapsed_; }

  private:
    void build();
    void showProgress();
    void finish();

    float seconds_;
    Handlers handlers_;
    float elapsed_ = 0;
    bool finished_ = false;
    bool closing_ = false;
    engine::Size size_;
    engine::Node* flame_ = nullptr;
    engine::DrawNode* bar_ = nullptr;
    engine::Label* countdown_ = nullptr;
    engine::ui::Widget* close_ = nullptr;
    engine::Node* copy_[3] = {};
};

}  // namespace platform
