/*
 * Runs the rewarded video as an overlay of the game and reports its course to a delegate per app
 * id. Initialising starts a timer that marks the id prepared; play uses up that mark and shows the
 * overlay, and closing it starts the timer again. A play that is refused reports failure and close
 * instead. All of it shares one State, whose address also serves as the scheduler target of the
 * timers.
 */
#include "platform/Adfurikun.h"

#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "platform/Config.h"
#include "platform/VideoOverlay.h"

namespace Adfurikun {
namespace {

constexpr const char* kTag = "video";
// The desktop videos are the game's own; this names their source in startPlaying.
constexpr const char* kNetworkKey = "lumora_house";
// While videos are switched off in the settings, preparing is tried again this often.
constexpr float kRetryPrepareSeconds = 10.0f;

struct State {
    bool initialized = false;
    // The pointers are not owned: a delegate must be removed before it is destroyed, or a later
    // callback would reach a dead object.
    std::map<std::string, ADFMovieRewardDelegate*> delegates;
    std::map<std::string, bool> prepared;
};
State& state() {
    static State s;
    return s;
}

engine::Scheduler& scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

// A video (the only overlay there is) has the screen.
bool videoOnScreen() {
    return engine::Director::getInstance()->getOverlay() != nullptr;
}

// Looks the delegate up at the moment of the call, so a delayed callback goes to whoever is
// registered by then, or to nobody.
template <class Call>
void tell(const std::string& appId, Call call) {
    if (ADFMovieRewardDelegate* delegate = ADFMovieReward::getDelegate(appId))
        call(*delegate);
}

// Marks appId prepared after delay seconds and tells the delegate. While videos are switched off
// it schedules itself again, so switching them on takes effect within about 10 seconds. The id is
// captured by value because the timer outlives the caller's string.
void prepare(const std::string& appId, float delay) {
    scheduler().scheduleOnce(
        [appId](float) {
            if (!platform::Config::get().videoReady) {
                prepare(appId, kRetryPrepareSeconds);
                return;
            }
            state().prepared[appId] = true;
            tell(appId, [&](ADFMovieRewardDelegate& d) { d.prepareSuccess(appId); });
        },
        &state(), delay, "prepare " + appId);
}

// A play that cannot happen still ends with a close, on the main thread after the
// caller has returned, as a real video would.
void failLater(const std::string& appId) {
    scheduler().performFunctionInMainThread([appId] {
        // Each call does its own lookup, so a delegate may remove itself in failedPlaying; it then
        // simply gets no adClose.
        tell(appId, [&](ADFMovieRewardDelegate& d) { d.failedPlaying(appId); });
        tell(appId, [&](ADFMovieRewardDelegate& d) { d.adClose(appId); });
    });
}

}  // namespace

void ADFMovieReward::initializeWithAppID(const std::string& appId) {
    State& s = state();
    engine::logInfo(kTag, "video layer initialised (app id of %zu characters)", appId.size());
    // A known id already has its timer, its mark or a video running, so a repeated call must not
    // reset the mark. A further id gets its own entry and timer.
    if (s.initialized && s.prepared.count(appId))
        return;
    s.initialized = true;
    s.prepared[appId] = false;
    prepare(appId, kPrepareSeconds);
}

bool ADFMovieReward::isInitialized() {
    return state().initialized;
}

void ADFMovieReward::setDelegate(const std::string& appId, ADFMovieRewardDelegate* delegate) {
    if (delegate == nullptr) {
        state().delegates.erase(appId);
    } else {
        state().delegates[appId] = delegate;
    }
}

void ADFMovieReward::removeDelegate(ADFMovieRewardDelegate* delegate) {
    auto& delegates = state().delegates;
    // One delegate may be registered under several ids, so the whole map is searched; erase
    // returns the next valid iterator.
    for (auto it = delegates.begin(); it != delegates.end();) {
        it = it->second == delegate ? delegates.erase(it) : std::next(it);
    }
}

ADFMovieRewardDelegate* ADFMovieReward::getDelegate(const std::string& appId) {
    auto it = state().delegates.find(appId);
    return it == state().delegates.end() ? nullptr : it->second;
}

// The setting is checked again here because it can be switched off after the mark was set. A video
// on screen also gives false, which keeps a second play from replacing the overlay.
bool ADFMovieReward::isPrepared(const std::string& appId) {
    const State& s = state();
    auto it = s.prepared.find(appId);
    return s.initialized && !videoOnScreen() && it != s.prepared.end() && it->second &&
           platform::Config::get().videoReady;
}

void ADFMovieReward::play(const std::string& appId) {
    if (!isPrepared(appId)) {
        engine::logWarning(kTag, "play: no video is ready");
        failLater(appId);
        return;
    }
    State& s = state();
    // The mark is spent at the start, so isPrepared stays false after closing until the new timer
    // has run.
    s.prepared[appId] = false;
    platform::VideoOverlay::Handlers handlers;
    handlers.finished = [appId] {
        tell(appId, [&](ADFMovieRewardDelegate& d) { d.finishedPlaying(appId); });
    };
    handlers.closed = [appId] {
        // The overlay is taken down before adClose, so the delegate can go on with the game's
        // screen clear.
        engine::Director::getInstance()->hideOverlay();
        prepare(appId, kPrepareSeconds);
        tell(appId, [&](ADFMovieRewardDelegate& d) { d.adClose(appId); });
    };
    engine::Director::getInstance()->showOverlay(
        std::make_unique<platform::VideoOverlay>(kVideoSeconds, std::move(handlers)));
    // Sent once the overlay is up, so the delegate hears of a start when the video already has the
    // screen.
    tell(appId, [&](ADFMovieRewardDelegate& d) { d.startPlaying(appId, kNetworkKey); });
}

void ADFMovieReward::reset() {
    State& s = state();
    // Timers go first, as a pending one would mark its id prepared in the fresh state. Failure
    // reports already queued are not cancelled, but find no delegate unless one has been
    // registered since.
    scheduler().unscheduleAllForTarget(&s);
    engine::Director::getInstance()->hideOverlay();
    s = State{};
}

}  // namespace Adfurikun
