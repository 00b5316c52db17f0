/*
 * Keeps the first fault of a run and passes it to the installed handler, with one mutex guarding
 * the handler and that fault.
 */
#include "game/DataFault.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"

namespace dataFault {
namespace {

constexpr const char* kTag = "data";

struct State {
    std::mutex mutex;
    Handler handler;
    std::optional<Fault> first;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void setHandler(Handler handler) {
    const bool installed = static_cast<bool>(handler);
    {
        // Installing or removing a handler also forgets the earlier fault, so a new run can report
        // again.
        std::lock_guard<std::mutex> lock(state().mutex);
        state().handler = std::move(handler);
        state().first.reset();
    }
    if (installed) {
        engine::LayoutLoader::setFailureListener(
            [](const std::string& file, const std::string& why) { report(file, why); });
    } else {
        engine::LayoutLoader::setFailureListener({});
    }
}

void report(const std::string& file, const std::string& reason) {
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        // Testing and setting first under one lock lets a single thread through when several
        // report together.
        if (!state().handler || state().first) {
            return;  // logged where it was found
        }
        state().first = Fault{file, reason};
        // Copied so that it can be called after the lock is released; a handler calling first()
        // would otherwise block on the mutex.
        handler = state().handler;
    }
    engine::logError(kTag, "the game cannot go on without %s: %s", file.c_str(), reason.c_str());
    handler(Fault{file, reason});
}

std::optional<Fault> first() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().first;
}

}  // namespace dataFault
