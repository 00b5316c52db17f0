/*
 * Plays the keyframe tracks and frame events of a layout document on a node tree. Choosing a range
 * goes through begin, which resets the position and shows the start frame; step then advances the
 * position, fires the events it has passed, applies the tracks, and at the end of a range calls
 * the last-frame callback and loops or stops. Callbacks may restart, pause or stop the timeline
 * while step is running, so a generation counter tells step to leave without touching the new
 * state. Nodes are not owned: bindings are found by path and checked before use.
 */
#include "engine/layout/LayoutTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

constexpr const char* kTag = "Layout";
// Frame times are sums of float frame lengths: a frame counts as reached this close.
constexpr double kEpsilon = 1e-4;
// A step longer than this many passes of a loop skips the passes beyond (their
// callbacks included) rather than running them all at once.
constexpr int kMaxPassesPerStep = 16;

// Maps the progress t between two keys, from 0 to 1, to the share of the second key. With a rate
// of 2 and t = 0.5, In gives 0.25 and Out gives 0.75; InOut at t = 0.25 gives 0.125. Constant
// holds the first key until the next one is reached.
float ease(LayoutEasing easing, float rate, float t) {
    switch (easing) {
        case LayoutEasing::Linear:
            return t;
        case LayoutEasing::In:
            return std::pow(t, rate);
        case LayoutEasing::Out:
            return 1.0f - std::pow(1.0f - t, rate);
        case LayoutEasing::InOut:
            return t < 0.5f ? 0.5f * std::pow(2.0f * t, rate)
                            : 1.0f - 0.5f * std::pow(2.0f * (1.0f - t), rate);
        case LayoutEasing::Constant:
            return 0.0f;
    }
    return t;
}

// Rounds and clamps before narrowing, since a bare cast would wrap: 254.6 gives 255, 300 gives 255
// and -3 gives 0.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

LayoutTimeline::LayoutTimeline(std::shared_ptr<const LayoutDocument> document)
    : document_(std::move(document)) {
    // An empty document replaces a null one, so the other methods use document_ without a check.
    if (!document_)
        document_ = std::make_shared<LayoutDocument>();
    // These three arrays run parallel to the document's tracks and events and are addressed by the
    // same index. The document is const, so the sizes stay matched.
    tracks_.resize(document_->timeline.tracks.size());
    events_.resize(document_->timeline.events.size());
    active_.assign(tracks_.size(), false);
}

LayoutTimeline::~LayoutTimeline() = default;

int LayoutTimeline::getDuration() const {
    return document_->timeline.duration;
}

float LayoutTimeline::getFrameRate() const {
    return document_->timeline.frameRate;
}

bool LayoutTimeline::hasRange(std::string_view name) const {
    return document_->timeline.findRange(name) != nullptr;
}

const std::string& LayoutTimeline::getSource() const {
    return document_->source;
}

int LayoutTimeline::getCurrentFrame() const {
    // The tolerance keeps a sum that falls just short from showing the frame before: 11.99995
    // counts as frame 12.
    const int frame = static_cast<int>(std::floor(position_ + kEpsilon));
    return std::clamp(frame, start_, end_);
}

// ---- playing ------------------------------------------------------------------------

bool LayoutTimeline::play(std::string_view range, bool loop) {
    const LayoutRange* r = document_->timeline.findRange(range);
    // An unknown name leaves the current playback as it was.
    if (!r) {
        std::string names;
        for (const LayoutRange& each : document_->timeline.ranges)
            names += (names.empty() ? "" : ", ") + each.name;
        // The name is printed with an explicit length because a string_view need not end in a null
        // character.
        logError(kTag, "%s: the timeline has no range \"%.*s\" (it has: %s)",
                 document_->source.c_str(), static_cast<int>(range.size()), range.data(),
                 names.empty() ? "none" : names.c_str());
        return false;
    }
    begin(r->start, r->end, loop);
    return true;
}

bool LayoutTimeline::gotoFrameAndPlay(int start, int end, bool loop) {
    // Both ends are clamped before they are compared. With a duration of 60, frames 70 to 80
    // become the single frame 60, while 50 to 10 is refused.
    start = std::clamp(start, 0, getDuration());
    end = std::clamp(end, 0, getDuration());
    if (start > end) {
        logError(kTag, "%s: cannot play from frame %d to the earlier frame %d",
                 document_->source.c_str(), start, end);
        return false;
    }
    begin(start, end, loop);
    return true;
}

void LayoutTimeline::gotoFrameAndPause(int frame) {
    frame = std::clamp(frame, 0, getDuration());
    // A one-frame range shows the frame through begin. The two lines after it then take back the
    // playing state and mark the frame's events as fired, so a jump triggers none of them.
    begin(frame, frame, false);
    playing_ = false;
    firedThrough_ = frame;
}

void LayoutTimeline::pause() {
    playing_ = false;
}

void LayoutTimeline::resume() {
    // A range without a loop that has reached its end cannot be resumed. That includes the state
    // left by gotoFrameAndPause; a new range has to be started.
    if (stopped_ || (!loop_ && position_ + kEpsilon >= end_))
        return;
    playing_ = true;
}

void LayoutTimeline::begin(int start, int end, bool loop) {
    // Tells a step that is waiting on a callback that its range is gone.
    ++generation_;
    start_ = start;
    end_ = end;
    loop_ = loop;
    position_ = start;
    // One before the start, so events on the start frame itself fire in the first step.
    firedThrough_ = start - 1;
    playing_ = !stopped_;
    const auto& tracks = document_->timeline.tracks;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        // A track takes part when its keys overlap the range; others leave their property alone.
        // Keys from 10 to 20 are idle in the range 0 to 5 and active in 15 to 30. Tracks without
        // keys are excluded here, which applyTrack depends on.
        active_[i] = !tracks[i].keys.empty() && tracks[i].keys.front().frame <= end &&
                     tracks[i].keys.back().frame >= start;
    }
    if (target_) {
        resolve();
        apply(position_);
    }
}

// Pausing does not raise the generation, so the playing flag is tested as well.
bool LayoutTimeline::changedSince(unsigned generation) const {
    return generation != generation_ || stopped_ || !target_ || !playing_;
}

void LayoutTimeline::step(float dt) {
    if (stopped_ || !target_ || !playing_)
        return;
    // The position is counted in frames: a dt of 0.1 at a frame rate of 60 adds 6.
    position_ += static_cast<double>(dt) * document_->timeline.frameRate;
    // Whole frames stay whole, so that steps and events land on the frame they name.
    if (const double nearest = std::round(position_); std::abs(position_ - nearest) < kEpsilon)
        position_ = nearest;
    const unsigned generation = generation_;
    for (int passes = 1;; ++passes) {
        if (position_ + kEpsilon < end_) {
            if (!fireThrough(static_cast<int>(std::floor(position_ + kEpsilon))))
                return;
            apply(position_);
            return;
        }
        // The end frame is fired and shown exactly, even when the step went past it, so final
        // values are not skipped.
        if (!fireThrough(end_))
            return;
        apply(end_);
        if (lastFrame_) {
            // A copy: the callback may replace itself.
            LastFrameCallback callback = lastFrame_;
            callback();
            if (changedSince(generation))
                return;
        }
        // Reached after the callback, so a range started from inside it has already left through
        // changedSince and is not switched off here.
        if (!loop_) {
            playing_ = false;
            position_ = end_;
            return;
        }
        const double length = end_ - start_;
        // Lets the events of the range fire again in the next pass, those on the start frame
        // included.
        firedThrough_ = start_ - 1;
        // Subtracting a zero length would not bring the position below the end, and this loop
        // would not finish.
        if (length <= 0) {  // one pass per step
            position_ = start_;
            return;
        }
        // The overshoot carries into the next pass, which keeps the motion even: in a loop from 0
        // to 10, position 12 becomes 2.
        position_ -= length;
        // In a loop from 0 to 10, position 205 is down to 45 after 16 passes; the remainder puts
        // it at 5, and the next round ends the step.
        if (passes >= kMaxPassesPerStep && position_ + kEpsilon >= end_)
            position_ = start_ + std::fmod(position_ - start_, length);
    }
}

// Fires the events after firedThrough_ up to and including frame. A false result means a callback
// changed the playback and the caller must return at once.
bool LayoutTimeline::fireThrough(int frame) {
    if (frame <= firedThrough_)
        return true;
    const auto& events = document_->timeline.events;
    const unsigned generation = generation_;
    // The search needs events sorted by frame. With 4 already fired and a target of 7, events on 5
    // and 7 run and one on 4 does not.
    auto first = std::upper_bound(events.begin(), events.end(), firedThrough_,
                                  [](int f, const LayoutFrameEvent& e) { return f < e.frame; });
    // Recorded before the callbacks run, because one that starts a new range sets this field
    // itself and must not be overwritten.
    firedThrough_ = frame;
    for (auto it = first; it != events.end() && it->frame <= frame; ++it) {
        Node* node = target_;
        if (it->hasNode) {
            node = live(events_[static_cast<std::size_t>(it - events.begin())]);
            // The event of a node that has gone is dropped, not delayed.
            if (!node)
                continue;
        }
        if (!frameEvent_)
            continue;
        FrameEventCallback callback = frameEvent_;
        callback(it->name, node);
        if (changedSince(generation))
            return false;
    }
    return true;
}

// ---- nodes --------------------------------------------------------------------------

void LayoutTimeline::startWithTarget(Node* target) {
    // Comes first because resolve looks up paths under target_.
    Action::startWithTarget(target);
    stopped_ = false;
    resolve();
    // A range played before the timeline was run starts showing now.
    if (generation_ > 0)
        apply(position_);
}

void LayoutTimeline::stop() {
    stopped_ = true;
    playing_ = false;
    ++generation_;
    // A fresh binding also clears the warned flag, so a later start reports missing nodes again.
    for (Bound& b : tracks_)
        b = Bound{};
    for (Bound& b : events_)
        b = Bound{};
    Action::stop();
}

// Runs on start and again for a new range, so nodes added or replaced in the meantime are picked
// up. The warned flag limits the message to one per binding until stop.
void LayoutTimeline::resolve() {
    if (!target_)
        return;
    const auto& tracks = document_->timeline.tracks;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        Bound& b = tracks_[i];
        b.node = LayoutLoader::findByPath(target_, tracks[i].path);
        // The token is held weakly, so a binding can notice that its node is gone without keeping
        // it alive.
        b.life = b.node ? b.node->lifeToken() : std::weak_ptr<const void>();
        if (!b.node && !b.warned) {
            b.warned = true;
            logWarning(kTag,
                       "%s: the %s track of node \"%s\" finds no such node under \"%s\"; "
                       "it is skipped",
                       document_->source.c_str(), layoutPropertyName(tracks[i].property),
                       tracks[i].nodeLabel.c_str(), target_->getName().c_str());
        }
    }
    const auto& events = document_->timeline.events;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!events[i].hasNode)
            continue;
        Bound& b = events_[i];
        b.node = LayoutLoader::findByPath(target_, events[i].path);
        b.life = b.node ? b.node->lifeToken() : std::weak_ptr<const void>();
        if (!b.node && !b.warned) {
            b.warned = true;
            logWarning(kTag,
                       "%s: frame event \"%s\" names node \"%s\", which is not under "
                       "\"%s\"; it is skipped",
                       document_->source.c_str(), events[i].name.c_str(),
                       events[i].nodeLabel.c_str(), target_->getName().c_str());
        }
    }
}

Node* LayoutTimeline::live(Bound& bound) {
    if (!bound.node)
        return nullptr;
    // The token has to be tested before the parent walk below, which reads through the pointer. A
    // binding dropped here stays empty until the next resolve.
    if (bound.life.expired()) {
        bound.node = nullptr;
        return nullptr;
    }
    // Still in the tree the timeline runs on? A removed node waits for the end of the
    // frame before it is released, and a detached one may live on elsewhere.
    for (const Node* n = bound.node; n; n = n->getParent()) {
        if (n == target_)
            return bound.node;
    }
    bound.node = nullptr;
    return nullptr;
}

void LayoutTimeline::apply(double frame) {
    const auto& tracks = document_->timeline.tracks;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (!active_[i])
            continue;
        if (Node* node = live(tracks_[i]))
            applyTrack(tracks[i], node, frame);
    }
}

// Needs at least one key, which active_ ensures. Before the first key and after the last, the
// value of that key is held.
void LayoutTimeline::applyTrack(const LayoutTrack& track, Node* node, double frame) {
    const std::vector<LayoutKeyframe>& keys = track.keys;
    float v[3];
    if (frame <= keys.front().frame || keys.size() == 1) {
        std::copy(std::begin(keys.front().v), std::end(keys.front().v), v);
    } else if (frame >= keys.back().frame) {
        std::copy(std::begin(keys.back().v), std::end(keys.back().v), v);
    } else {
        // Finds the first key after the frame. Both neighbours exist because the ends were handled
        // above, and their frames differ, so the division cannot be by zero. Between keys at 10
        // and 20, frame 15 gives t = 0.5, and linear values 100 and 200 give 150.
        auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                     [](double f, const LayoutKeyframe& k) { return f < k.frame; });
        const LayoutKeyframe& a = *(next - 1);
        const LayoutKeyframe& b = *next;
        const auto t = static_cast<float>((frame - a.frame) / (b.frame - a.frame));
        // Visibility does not blend: a share of zero keeps the earlier key's value until the next
        // key.
        const float e =
            track.property == LayoutProperty::Visible ? 0.0f : ease(a.easing, a.rate, t);
        for (int i = 0; i < 3; ++i)
            v[i] = a.v[i] + (b.v[i] - a.v[i]) * e;
    }
    switch (track.property) {
        case LayoutProperty::Position:
            node->setPosition(v[0], v[1]);
            break;
        case LayoutProperty::Scale:
            node->setScale(v[0] * track.scaleFactor, v[1] * track.scaleFactor);
            break;
        case LayoutProperty::Rotation:
            node->setRotation(v[0]);
            break;
        case LayoutProperty::Opacity:
            node->setOpacity(toByte(v[0]));
            break;
        case LayoutProperty::Visible:
            node->setVisible(v[0] >= 0.5f);
            break;
        case LayoutProperty::Color:
            node->setColor(Color3B{toByte(v[0]), toByte(v[1]), toByte(v[2])});
            break;
    }
}

}  // namespace engine
