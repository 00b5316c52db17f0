/*
 * Reads the story's property list anew on each call; an empty map from getSettings can mean
 * failure, so callers needing the reason use load.
 */
#include "game/ScenarioBook.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace scenarioBook {

bool load(engine::ValueMap& out, std::string& error) {
    return engine::FileUtils::getInstance().readValueMap(kFileName, out, error);
}

engine::ValueMap getSettings() {
    engine::ValueMap book;
    std::string error;
    if (!load(book, error)) {
        engine::logError("book", "%s", error.c_str());
        return {};
    }
    return book;
}

}  // namespace scenarioBook
