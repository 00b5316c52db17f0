#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/layout/LayoutDocument.h"

namespace engine {

class Node;

// The animation of a layout file, run on the node tree loaded from the same file:
//
//     auto root = LayoutLoader::createNode("res/DialogNormal.csb");
//     auto timeline = LayoutLoader::createTimeline("res/DialogNormal.csb");
//     LayoutTimeline* anim = timeline.get();
//     root->runAction(std::move(timeline));
//     anim->play("show", false);
//
// The timeline finds the nodes its tracks animate under the node it runs on, by the
// names along the way from the file's root (or the node a track's action tag marks),
// when it starts and again at every play or goto. It never finishes by itself: it stays
// on its node, so another range can be played later, until it is stopped or its node
// is cleaned up. A tracked node that is removed (or moved out from under the root) is
// left alone from then on; so is everything once the timeline is stopped.
//
// Time runs in frames of the file's frame rate. Playing a range starts at its start
// frame (shown at once) and moves one frame per 1 / frameRate seconds; the end frame is
// reached when the whole length has passed. At every step each track that takes part
// in the range sets its property to the value interpolated between its keyframes
// (fractions of frames included). A track takes part when its keyframes overlap the
// range; before its first keyframe it holds the first value, after its last the last.
//
// Frame events fire when the playhead reaches their frame, in frame order (file order
// within a frame), once per pass; an event on the start frame fires at the first step.
// When the end frame is reached the last-frame callback runs; then a looping range
// starts its next pass (the time left over carries on) and a single play stops at the
// end frame. A callback may play another range, goto a frame, pause, or remove the
// node: the timeline then drops the rest of the step.
class LayoutTimeline : public Action {
  public:
    using LastFrameCallback = std::function<void()>;
    using FrameEventCallback = std::function<void(const std::string& event, Node* node)>;

    explicit LayoutTimeline(std::shared_ptr<const LayoutDocument> document);
    ~LayoutTimeline() override;

    // Plays a named range once or looping. False (logged, with the file) when the file
    // has no such range; what was playing then goes on.
    bool play(std::string_view range, bool loop);
    // Plays frames start..end (clamped to the timeline). False when start > end.
    bool gotoFrameAndPlay(int start, int end, bool loop);
    // Plays from start to the end of the timeline.
    bool gotoFrameAndPlay(int start, bool loop) {
        return gotoFrameAndPlay(start, getDuration(), loop);
    }
    // Shows one frame (clamped to the timeline) and stops there.
    void gotoFrameAndPause(int frame);
    // Stops advancing where the playhead is / goes on from there.
    void pause();
    void resume();

    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    // The frame the playhead is on (whole frames).
    int getCurrentFrame() const;
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    // The timeline's length in frames, and its frame rate.
    int getDuration() const;
    float getFrameRate() const;
    bool hasRange(std::string_view name) const;
    // The file the animation came from.
    const std::string& getSource() const;

    void setLastFrameCallback(LastFrameCallback fn) { lastFrame_ = std::move(fn); }
    // The node is the one the event names in the file, or the node the timeline runs on.
    void setFrameEventCallback(FrameEventCallback fn) { frameEvent_ = std::move(fn); }

    // ---- Action -----------------------------------------------------------------------
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

  private:
    struct Bound {
        Node* node = nullptr;
        std::weak_ptr<const void> life;
        bool warned = false;
    };

    void begin(int start, int end, bool loop);
    void resolve();
    Node* live(Bound& bound);
    void apply(double frame);
    void applyTrack(const LayoutTrack& track, Node* node, double frame);
    // Fires events on frames after firedThrough_ up to frame. False when a callback
    // changed what plays (or paused or stopped the timeline).
    bool fireThrough(int frame);
    bool changedSince(unsigned generation) const;

    std::shared_ptr<const LayoutDocument> document_;
    std::vector<Bound> tracks_;  // one per document track
    std::vector<Bound> events_;  // one per document event
    std::vector<bool> active_;   // tracks taking part in the range playing
    LastFrameCallback lastFrame_;
    FrameEventCallback frameEvent_;

    int start_ = 0, end_ = 0;
    double position_ = 0;  // in frames
    int firedThrough_ = -1;
    bool loop_ = false;
    bool playing_ = false;
    bool stopped_ = false;
    unsigned generation_ = 0;  // moves on at every play, goto and stop
};

}  // namespace engine
