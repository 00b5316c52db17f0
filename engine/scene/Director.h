#pragma once

#include <memory>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/core/Scheduler.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

class Node;
class Scene;
class TransitionScene;

// A full-window screen laid over the running scene without being part of it, as another
// program's window would be (the desktop video player). tick runs every frame with the
// frame time, also while the director is paused or its animation is stopped.
class Overlay : public Node {
  public:
    virtual void tick(float dt) = 0;
};

// Owns the frame: the running scene, the scheduler, actions, touches and the renderer.
//
// The view follows a fixed-width policy: the design width always spans the window
// width, and the visible design height follows the window's aspect ratio. Design points
// have their origin at the bottom-left with y up.
class Director {
  public:
    static Director* getInstance();

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return touchDispatcher_; }

    // The renderer frames are drawn with (none until one is set: nothing is drawn).
    void setRenderer(std::unique_ptr<Renderer> renderer);
    // Draws with a renderer that someone else owns (the window's); it must outlive its use.
    void useRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }

    // ---- view ------------------------------------------------------------------------
    void setDesignResolution(Size design);
    Size getDesignResolution() const { return design_; }
    // Window (frame) size in pixels. A change of the visible height is applied at once to
    // the running scene, the pending one and the overlay (Node::HeightFollow).
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frame_; }
    // Design width by the visible design height.
    Size getWinSize() const { return visible_; }
    Size getVisibleSize() const { return visible_; }
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
    // Pixels per design point.
    float getContentScale() const;
    // Converts between window pixels (origin top-left, y down) and design points.
    Vec2 convertToGL(Vec2 pixels) const;
    Vec2 convertToUI(Vec2 point) const;
    AffineTransform getViewTransform() const;

    // ---- frame loop ------------------------------------------------------------------
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    // While paused, timers, actions and main-thread tasks wait; frames are still drawn.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void setClearColor(Color4B color) { clearColor_ = color; }

    // One frame: swap in a pending scene, advance timers and actions by dt, tick the
    // overlay, draw, then release the nodes removed during the frame. While not
    // animating only an overlay ticks and draws (nothing at all without one).
    void mainLoop(float dt);
    void drawScene();
    std::uint64_t getTotalFrames() const { return frames_; }

    // ---- scenes ----------------------------------------------------------------------
    // Shows the first scene at once.
    void runWithScene(std::unique_ptr<Scene> scene);
    // Replaces the running scene at the start of the next frame. With a transition the
    // old scene stays until the transition ends; it is destroyed after that, with its
    // timers and actions.
    void replaceScene(std::unique_ptr<Scene> scene);
    Scene* getRunningScene() const { return running_.get(); }
    bool isSendCleanupToScene() const { return true; }
    // Ends every scene and forgets pending work (used at exit and between tests).
    void reset();

    // ---- overlay -----------------------------------------------------------------------
    // Shows overlay above the scene; it takes every touch (touches in progress are
    // cancelled) until it is hidden. A second overlay replaces the first.
    void showOverlay(std::unique_ptr<Overlay> overlay);
    // Takes the overlay away; it is released at the end of the frame, so its own
    // handlers may call this.
    void hideOverlay();
    Overlay* getOverlay() const { return overlay_.get(); }

    // Takes a removed node and releases it at the end of the frame.
    void retire(std::unique_ptr<Node> node);
    void purgeRetired();

    // Called by a transition when it has run its course.
    void finishTransition(TransitionScene* transition);

  private:
    Director();
    void setNextScene();
    void updateVisibleSize();

    Scheduler scheduler_;
    ActionManager actionManager_;
    TouchDispatcher touchDispatcher_;
    std::unique_ptr<Renderer> ownedRenderer_;
    Renderer* renderer_ = nullptr;
    RenderQueue queue_;

    Size design_{640, 1136};
    Size frame_{640, 1136};
    Size visible_{640, 1136};
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool paused_ = false;
    Color4B clearColor_{0, 0, 0, 255};
    std::uint64_t frames_ = 0;
    bool sceneSettled_ = false;  // a scene began to run alone this frame

    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> next_;
    std::unique_ptr<Overlay> overlay_;
    std::vector<std::unique_ptr<Node>> retired_;
};

}  // namespace engine
