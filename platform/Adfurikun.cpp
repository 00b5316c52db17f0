#include "platform/Adfurikun.h"

#include <map>

#include "engine/base/Log.h"

namespace Adfurikun {
namespace {
struct State {
    bool initialized = false;
    std::map<std::string, ADFMovieRewardDelegate*> delegates;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void ADFMovieReward::initializeWithAppID(const std::string& appId) {
    state().initialized = true;
    engine::logInfo("video", "video layer initialised (app id of %zu characters)", appId.size());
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
    for (auto it = delegates.begin(); it != delegates.end();) {
        it = it->second == delegate ? delegates.erase(it) : std::next(it);
    }
}

ADFMovieRewardDelegate* ADFMovieReward::getDelegate(const std::string& appId) {
    auto it = state().delegates.find(appId);
    return it == state().delegates.end() ? nullptr : it->second;
}

}  // namespace Adfurikun
