#include "platform/Pravon.h"

#include "engine/scene/Director.h"
#include "platform/Host.h"

namespace {
bool iosRelease = false;
}

Pravon* Pravon::getInstance() {
    static Pravon* instance = new Pravon();
    return instance;
}

void Pravon::loadPravon(Callback callback) {
    // No client for the service yet: the request fails at once (601), and the callback
    // still runs, on the main thread after the caller has returned.
    engine::Director::getInstance()->getScheduler().performFunctionInMainThread(
        [callback = std::move(callback)] {
            if (callback) {
                callback(601);
            }
        });
}

bool Pravon::isIosRelease() {
    return iosRelease;
}

std::string Pravon::getVersionNo() {
    platform::Host* host = platform::Host::get();
    return host ? host->getVersionNo() : std::string();
}
