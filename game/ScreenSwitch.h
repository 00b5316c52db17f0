#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Scene;
}

// The one procedure of every screen change, and the table of screen builders (the
// screen classes live in a higher layer and register their createScene here).
namespace screenSwitch {

using SceneFactory = std::unique_ptr<engine::Scene> (*)();

void registerScreen(int screenId, SceneFactory factory);
// The scene of screenId built by its createScene; an empty scene (logged) when the id
// has no builder.
std::unique_ptr<engine::Scene> buildScene(int screenId);

struct Transition {
    enum class Kind { None, SlideInLeft, SlideInRight, MoveInRight, Fade };
    Kind kind = Kind::None;
    float duration = 0;
    engine::Color3B color = engine::Color3B::BLACK;  // of a fade

    static Transition none() { return {}; }
    static Transition slideInLeft(float d) { return {Kind::SlideInLeft, d}; }
    static Transition slideInRight(float d) { return {Kind::SlideInRight, d}; }
    static Transition moveInRight(float d) { return {Kind::MoveInRight, d}; }
    static Transition fade(float d, engine::Color3B c = engine::Color3B::BLACK) {
        return {Kind::Fade, d, c};
    }
};

// What a switch sets before the target is built.
struct Switch {
    int target = 0;
    Transition transition;
    std::optional<int> followerId;           // hand-over: current follower id
    std::optional<std::string> detailEntry;  // hand-over: detail tmeet entry
    bool recordPrevious = false;             // "prev": current id -> previous screen id
    bool recordHeaderBack = false;           // current id -> header back target
    bool recordEndingReturn = false;         // "ret": current id -> ending return screen
};

// 1. hand-over values, 2. the current id into the named fields, 3. current id =
// target, 4. build the target, 5. wrap it in the transition, 6. replace the running
// scene (run it when there is none yet).
void switchTo(const Switch& change);

// Convenience forms of the common cases.
inline Switch to(int target, Transition transition = Transition::none()) {
    Switch s;
    s.target = target;
    s.transition = transition;
    return s;
}
// Into an ending or the credits: a 1 s fade through black, recording where to return.
inline Switch toEnding(int target) {
    Switch s = to(target, Transition::fade(1.0f));
    s.recordEndingReturn = true;
    return s;
}
inline Switch withPrevious(int target, Transition transition = Transition::none()) {
    Switch s = to(target, transition);
    s.recordPrevious = true;
    return s;
}

// Wraps scene in transition (or returns it unchanged for none).
std::unique_ptr<engine::Scene> wrap(std::unique_ptr<engine::Scene> scene,
                                    const Transition& transition);

}  // namespace screenSwitch
