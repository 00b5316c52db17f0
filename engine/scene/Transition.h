#pragma once

#include <memory>

#include "engine/scene/Scene.h"

namespace engine {

// Shows the change from the running scene to a new one. The director hands the old
// scene over when the transition starts; when it ends, the new scene runs on its own
// and the old one is destroyed. Touches are not delivered meanwhile.
class TransitionScene : public Scene {
  public:
    TransitionScene(float duration, std::unique_ptr<Scene> in);
    ~TransitionScene() override;

    void setOutScene(std::unique_ptr<Scene> out);
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    std::unique_ptr<Scene> takeInScene() { return std::move(in_); }
    std::unique_ptr<Scene> takeOutScene() { return std::move(out_); }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void visit(RenderQueue& queue, const VisitState& parent) override;
    void update(float dt) override;

  protected:
    // Places the scenes for progress t in 0..1.
    virtual void layout(float t) = 0;
    // Draws the two scenes for progress t (default: the old one, then the new one).
    virtual void drawScenes(RenderQueue& queue, const VisitState& parent, float t);

    float duration_;
    float elapsed_ = 0;
    std::unique_ptr<Scene> in_;
    std::unique_ptr<Scene> out_;

  private:
    bool finished_ = false;
};

// Fades to a colour over the old scene, then from it over the new one.
class TransitionFade : public TransitionScene {
  public:
    TransitionFade(float duration, std::unique_ptr<Scene> in, Color3B color = Color3B::BLACK)
        : TransitionScene(duration, std::move(in)), color_(color) {}
    static std::unique_ptr<TransitionFade> create(float d, std::unique_ptr<Scene> in,
                                                  Color3B color = Color3B::BLACK) {
        return std::make_unique<TransitionFade>(d, std::move(in), color);
    }

  protected:
    void layout(float) override {}
    void drawScenes(RenderQueue& queue, const VisitState& parent, float t) override;

  private:
    Color3B color_;
};

// The new scene slides in from the left (the old one leaves to the right), or the
// other way round.
class TransitionSlideIn : public TransitionScene {
  public:
    enum class From { Left, Right };
    TransitionSlideIn(float duration, std::unique_ptr<Scene> in, From from)
        : TransitionScene(duration, std::move(in)), from_(from) {}

  protected:
    void layout(float t) override;

  private:
    From from_;
};

struct TransitionSlideInL {
    static std::unique_ptr<TransitionSlideIn> create(float d, std::unique_ptr<Scene> in) {
        return std::make_unique<TransitionSlideIn>(d, std::move(in), TransitionSlideIn::From::Left);
    }
};
struct TransitionSlideInR {
    static std::unique_ptr<TransitionSlideIn> create(float d, std::unique_ptr<Scene> in) {
        return std::make_unique<TransitionSlideIn>(d, std::move(in),
                                                   TransitionSlideIn::From::Right);
    }
};

// The new scene moves in from the right over the old one, which stays in place.
class TransitionMoveInR : public TransitionScene {
  public:
    TransitionMoveInR(float duration, std::unique_ptr<Scene> in)
        : TransitionScene(duration, std::move(in)) {}
    static std::unique_ptr<TransitionMoveInR> create(float d, std::unique_ptr<Scene> in) {
        return std::make_unique<TransitionMoveInR>(d, std::move(in));
    }

  protected:
    void layout(float t) override;
};

}  // namespace engine
