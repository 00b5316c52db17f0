#include "game/SaveTrouble.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/store/KeyValueStore.h"
#include "game/BookText.h"
#include "game/Common.h"
#include "game/GameManager.h"

namespace saveTrouble {

const char* const kNotice =
    "セーブデータを書き込めませんでした。\n"
    "空き容量と書き込み権限を\n"
    "確かめてください。\n"
    "自動で保存し直します。";

const char* const kNotSavedNotice =
    "セーブデータを読み込めなかったため、\n"
    "今回のプレイは保存されません。\n"
    "元のデータは消さずに\n"
    "そのまま残してあります。";

const char* const kDamagedNotice =
    "セーブデータが壊れていたため、\n"
    "はじめから始めます。\n"
    "壊れたデータは次の場所に\n"
    "残してあります。\n"
    "%s";

namespace {

constexpr const char* kTag = "save";
constexpr const char* kCheckKey = "saveTroubleNotice";
constexpr int kNoticeTextSize = 23;

struct Notice {
    std::string text;
    bool trouble = false;  // the notice of a write trouble (not one of the launch's)
};

struct State {
    engine::KeyValueStore* store = nullptr;
    std::uint64_t watching = 0;  // counts the calls of watch() and unwatch()
    bool troubled = false;       // the last flush failed; its notice is owed, on show or told
    std::uint64_t lastSequence = 0;
    std::deque<Notice> owed;      // waiting for a screen to be told on, first first
    std::optional<Notice> shown;  // on show and not closed yet
    // The life tokens of the notice on show and of the screen layer carrying it:
    // expired once the node is gone.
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
// running, the game has passed its splash and loading screens (which move on by
// themselves), and the screen is not the credits roll (closing a message dialog there
// leads on to the timeline).
Common* layerForNotice() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || dynamic_cast<engine::TransitionScene*>(scene) != nullptr) {
        return nullptr;
    }
    const int screen = GameManager::getInstance()->currentScreenId;
    if (screen == ScreenId::EndRoll || screen == ScreenId::Splash || screen == ScreenId::Loading) {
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

// Puts the first owed notice on the screen at hand, if there is one that can carry it.
void showNext() {
    State& s = state();
    Common* layer = layerForNotice();
    if (layer == nullptr) {
        return;  // the next frame looks again
    }
    Notice notice = std::move(s.owed.front());
    s.owed.pop_front();
    const std::vector<engine::Node*> before = dialogsOf(layer);
    layer->createNormalDialog(notice.text, kNoticeTextSize);
    engine::Node* dialog = nullptr;
    for (engine::Node* node : dialogsOf(layer)) {
        if (std::find(before.begin(), before.end(), node) == before.end()) {
            dialog = node;
        }
    }
    if (dialog == nullptr) {
        // The dialog kit has logged why; trying every frame would only repeat that.
        engine::logError(kTag, "a save notice cannot be shown");
        return;
    }
    s.layerLife = layer->lifeToken();
    s.dialogLife = dialog->lifeToken();
    s.shown = std::move(notice);
    engine::logInfo(kTag, "the player is told on %s: %s",
                    ScreenId::className(GameManager::getInstance()->currentScreenId),
                    s.shown->trouble ? "the game cannot save" : "about the save found at launch");
}

// Runs every frame while a notice is owed or on show.
void check(float) {
    State& s = state();
    if (s.shown) {
        if (!s.dialogLife.expired()) {
            return;  // waiting for the player to close it
        }
        if (s.layerLife.expired()) {
            // The screen went away with the notice still up: the next one shows it.
            s.owed.push_front(std::move(*s.shown));
        }
        s.shown.reset();
    }
    if (s.owed.empty()) {
        stopChecking();
        return;
    }
    showNext();
}

void owe(Notice notice) {
    state().owed.push_back(std::move(notice));
    startChecking();
}

// "~/..." for a path in the player's home, which is how they know it.
std::string shortPath(const std::string& path) {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        const std::string prefix = std::string(home) + "/";
        if (path.rfind(prefix, 0) == 0) {
            return "~/" + path.substr(prefix.size());
        }
    }
    return path;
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
    const engine::StoreOpenReport opened = store.openReport();
    if (opened.recovered) {
        const std::filesystem::path kept = shortPath(opened.keptAs);
        owe({bookText::fillFormat(kDamagedNotice, kept.parent_path().string() + "/") + "\n" +
                 kept.filename().string(),
             false});
    }
    const std::string error = store.lastError();
    if (store.isSealed()) {
        owe({kNotSavedNotice, false});
    } else if (!error.empty()) {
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
        if (s.troubled) {
            engine::logInfo(kTag, "saving works again: the trouble with %s is over",
                            report.path.c_str());
        }
        // A trouble that is over needs no telling any more. A notice still on show
        // stays until the player closes it; a new trouble before that takes it over
        // rather than showing a second one.
        s.troubled = false;
        std::erase_if(s.owed, [](const Notice& n) { return n.trouble; });
        return;
    }
    if (s.troubled) {
        return;  // this trouble is told already, or about to be
    }
    engine::logWarning(kTag, "%s; %zu changes wait in memory for the next save",
                       report.error.c_str(), report.pending);
    s.troubled = true;
    if (!(s.shown && s.shown->trouble && !s.dialogLife.expired())) {
        owe({kNotice, true});
    }
}

bool inTrouble() {
    return state().troubled;
}

}  // namespace saveTrouble
