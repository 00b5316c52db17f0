/*
 * Changes screens through a table of builder functions indexed by screen id. Builders are
 * registered first; a switch then writes its hand-over values to the GameManager singleton, builds
 * the target scene, wraps it in a transition and gives it to the Director. A builder takes no
 * arguments, so what the new screen needs from the switch must be in GameManager before the
 * builder runs.
 */
#include "game/ScreenSwitch.h"

#include <array>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "game/DataFault.h"
#include "game/GameManager.h"

namespace screenSwitch {
namespace {

// The table is a function-local static, so it exists from the first call on, and {} leaves each
// slot null, which buildScene reads as no builder.
std::array<SceneFactory, ScreenId::kCount>& factories() {
    static std::array<SceneFactory, ScreenId::kCount> table{};
    return table;
}

}  // namespace

void registerScreen(int screenId, SceneFactory factory) {
    if (screenId < 0 || screenId >= ScreenId::kCount) {
        engine::logError("screen", "no screen id %d to register", screenId);
        return;
    }
    // A second registration for the same id replaces the first.
    factories()[static_cast<std::size_t>(screenId)] = factory;
}

std::unique_ptr<engine::Scene> buildScene(int screenId) {
    // The range test comes first, so an id outside 0 to kCount - 1 never indexes the table.
    SceneFactory factory = screenId >= 0 && screenId < ScreenId::kCount
                               ? factories()[static_cast<std::size_t>(screenId)]
                               : nullptr;
    if (factory == nullptr) {
        engine::logError("screen", "screen id %d has no builder; showing an empty scene", screenId);
        dataFault::report("screen " + std::to_string(screenId),
                          "screen id " + std::to_string(screenId) + " has no builder");
        return engine::Scene::create();
    }
    return factory();
}

std::unique_ptr<engine::Scene> wrap(std::unique_ptr<engine::Scene> scene,
                                    const Transition& transition) {
    using Kind = Transition::Kind;
    switch (transition.kind) {
        case Kind::None:
            return scene;
        case Kind::SlideInLeft:
            return engine::TransitionSlideInL::create(transition.duration, std::move(scene));
        case Kind::SlideInRight:
            return engine::TransitionSlideInR::create(transition.duration, std::move(scene));
        case Kind::MoveInRight:
            return engine::TransitionMoveInR::create(transition.duration, std::move(scene));
        case Kind::Fade:
            return engine::TransitionFade::create(transition.duration, std::move(scene),
                                                  transition.color);
    }
    return scene;
}

void switchTo(const Switch& change) {
    GameManager* gm = GameManager::getInstance();
    // An unset optional leaves the value of an earlier switch in place.
    if (change.followerId) {
        gm->currentFollowerId = *change.followerId;
    }
    if (change.detailEntry) {
        gm->detailTmeetEntry = *change.detailEntry;
    }
    // These three copies must come before currentScreenId is overwritten: a switch from 3 to 5
    // records 3, but after the assignment it would record 5.
    if (change.recordHeaderBack) {
        gm->headerBackTarget = gm->currentScreenId;
    }
    if (change.recordPrevious) {
        gm->previousScreenId = gm->currentScreenId;
    }
    if (change.recordEndingReturn) {
        gm->endingReturnScreen = gm->currentScreenId;
    }
    gm->currentScreenId = change.target;
    std::unique_ptr<engine::Scene> scene = wrap(buildScene(change.target), change.transition);
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene() == nullptr) {
        director->runWithScene(std::move(scene));
    } else {
        director->replaceScene(std::move(scene));
    }
}

}  // namespace screenSwitch
