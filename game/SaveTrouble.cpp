#include "game/SaveTrouble.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/store/KeyValueStore.h"
#include "game/Common.h"
#include "game/GameManager.h"

namespace saveTrouble {

const char* const kNotice =
    "セーブデータを書き込めませんでした。\n"
    "空き容量と書き込み権限を\n"
    "確かめてください。\n"
    "自動で保存し直します。";

namespace {

constexpr const char* kTag = "save";
constexpr const char* kCheckKey = "saveTroubleNotice";
constexpr int kNoticeTextSize = 23;

enum class Phase {
    Healthy,  // the last flush reached the file
    Owed,     // in trouble, the player not told yet: waiting for a screen to tell it on
    Showing,  // the notice is on show, not closed yet
    Told,     // the player closed the notice; quiet until the trouble ends
};

struct State {
    engine::KeyValueStore* store = nullptr;
    std::uint64_t watching = 0;  // counts the calls of watch() and unwatch()
    Phase phase = Phase::Healthy;
    std::uint64_t lastSequence = 0;
    // The life tokens of the notice on show (or shown last) and of the screen layer
    // carrying it: expired once the node is gone.
    std::weak_ptr<const void> layerLife;
    std::weak_ptr<const void> dialogLife;
};

State& state() {
    static State s;
    return s;
}

engine::Scheduler& scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

void check(float);

void startChecking() {
    State& s = state();
    if (!scheduler().isScheduled(kCheckKey, &s)) {
        scheduler().schedule(check, &s, 0.0f, engine::Scheduler::kRepeatForever, 0.0f, kCheckKey);
    }
}

void stopChecking() {
    scheduler().unschedule(kCheckKey, &state());
}

// The layer of the screen on show, when a notice can go on it now: no transition is
// running and the screen is not the credits roll (closing a message dialog there leads
// on to the timeline).
Common* layerForNotice() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || dynamic_cast<engine::TransitionScene*>(scene) != nullptr) {
        return nullptr;
    }
    if (GameManager::getInstance()->currentScreenId == ScreenId::EndRoll) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<Common*>(child)) {
            return layer;
        }
    }
    return nullptr;
}

std::vector<engine::Node*> dialogsOf(const engine::Node* layer) {
    std::vector<engine::Node*> out;
    for (engine::Node* child : layer->getChildren()) {
        if (child->getTag() == nodeTag::kDialog) {
            out.push_back(child);
        }
    }
    return out;
}

void show() {
    State& s = state();
    Common* layer = layerForNotice();
    if (layer == nullptr) {
        return;  // the next frame looks again
    }
    const std::vector<engine::Node*> before = dialogsOf(layer);
    layer->createNormalDialog(kNotice, kNoticeTextSize);
    engine::Node* dialog = nullptr;
    for (engine::Node* node : dialogsOf(layer)) {
        if (std::find(before.begin(), before.end(), node) == before.end()) {
            dialog = node;
        }
    }
    if (dialog == nullptr) {
        // The dialog kit has logged why; trying every frame would only repeat that.
        engine::logError(kTag, "the save-trouble notice cannot be shown");
        s.phase = Phase::Told;
        stopChecking();
        return;
    }
    s.layerLife = layer->lifeToken();
    s.dialogLife = dialog->lifeToken();
    s.phase = Phase::Showing;
    engine::logInfo(kTag, "the player is told on %s that the game cannot save",
                    ScreenId::className(GameManager::getInstance()->currentScreenId));
}

// Runs every frame while the player is owed the notice or it is on show.
void check(float) {
    State& s = state();
    switch (s.phase) {
        case Phase::Owed:
            show();
            return;
        case Phase::Showing:
            if (!s.dialogLife.expired()) {
                return;  // waiting for the player to close it
            }
            if (!s.layerLife.expired()) {
                s.phase = Phase::Told;
                stopChecking();
            } else {
                // The screen went away with the notice still up: the next one shows it.
                s.phase = Phase::Owed;
                show();
            }
            return;
        case Phase::Healthy:
        case Phase::Told:
            stopChecking();
            return;
    }
}

}  // namespace

void watch(engine::KeyValueStore& store) {
    unwatch();
    State& s = state();
    s.store = &store;
    const std::uint64_t watching = ++s.watching;
    store.setFlushObserver([watching](const engine::StoreFlushReport& report) {
        // Any thread may flush; the notice is the main thread's work. A report still
        // queued when the watch ends is dropped.
        scheduler().performFunctionInMainThread([watching, report] {
            if (state().watching == watching) {
                onFlush(report);
            }
        });
    });
    const std::string error = store.lastError();
    if (!error.empty()) {
        engine::StoreFlushReport report;
        report.path = store.path();
        report.error = error;
        report.pending = store.pendingWriteCount();
        onFlush(report);
    }
}

void unwatch() {
    State& s = state();
    if (s.store != nullptr) {
        s.store->setFlushObserver({});
    }
    stopChecking();
    const std::uint64_t watching = s.watching;
    s = State();
    s.watching = watching + 1;
}

void onFlush(const engine::StoreFlushReport& report) {
    State& s = state();
    if (s.store == nullptr) {
        return;
    }
    if (report.sequence != 0) {
        if (report.sequence < s.lastSequence) {
            return;  // a flush on another thread has reported a later state already
        }
        s.lastSequence = report.sequence;
    }
    if (report.ok) {
        if (s.phase != Phase::Healthy) {
            engine::logInfo(kTag, "saving works again: the trouble with %s is over",
                            report.path.c_str());
        }
        // A notice still on show stays until the player closes it; a new trouble
        // before that takes it over rather than showing a second one.
        s.phase = Phase::Healthy;
        stopChecking();
        return;
    }
    if (s.phase != Phase::Healthy) {
        return;  // this trouble is told already, or about to be
    }
    engine::logWarning(kTag, "%s; %zu changes wait in memory for the next save",
                       report.error.c_str(), report.pending);
    s.phase = s.dialogLife.expired() ? Phase::Owed : Phase::Showing;
    startChecking();
}

bool inTrouble() {
    return state().phase != Phase::Healthy;
}

}  // namespace saveTrouble
