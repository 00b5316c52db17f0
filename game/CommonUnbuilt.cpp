// Rules the tick and the touch hooks already call but whose screens are not built
// yet: each logs once that it did nothing. They move to their own files as the
// conversation, timeline, header, video and ending work lands.
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/Common.h"

namespace {
void notBuilt(const char* what) {
    static std::vector<std::string> told;
    for (const std::string& name : told) {
        if (name == what) {
            return;
        }
    }
    told.emplace_back(what);
    engine::logWarning("common", "%s is not built yet; nothing happened", what);
}
}  // namespace

void Common::callbackMovieFinished() {
    notBuilt("callbackMovieFinished");
}
void Common::showHeaderMovie() {
    notBuilt("showHeaderMovie");
}
void Common::createMovieRetryDialog() {
    notBuilt("createMovieRetryDialog");
}
