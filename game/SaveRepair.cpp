#include "game/SaveRepair.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/SaveKeys.h"

namespace saveRepair {

namespace {

constexpr const char* kTag = "save";
constexpr int kFollowerCount = 7;
constexpr int kTimelinePostTicks = 30;

// Repairs one list's count key; entryKey names entry i.
bool repairList(engine::KeyValueStore& store, const std::string& countKey,
                const std::function<std::string(int)>& entryKey) {
    if (!store.hasKey(countKey)) {
        return false;
    }
    const int claimed = store.getIntegerForKey(countKey, 0);
    const auto keys = static_cast<long long>(store.keyCount());
    // A count the store can hold whose last entry is there, as every save the game
    // writes has it, needs no walk.
    if (claimed >= 0 && claimed <= keys && (claimed == 0 || store.hasKey(entryKey(claimed - 1)))) {
        return false;
    }
    // Walk no further than the count, or than the store could hold. A negative count
    // says nothing of the entries: they are counted, so that new ones never go over them.
    const int limit = static_cast<int>(claimed < 0 ? keys : std::min<long long>(claimed, keys));
    int stored = 0;
    while (stored < limit && store.hasKey(entryKey(stored))) {
        ++stored;
    }
    engine::logError(kTag,
                     "damaged save content: %s claims %d entries but %d are stored from 0 on; "
                     "set to %d",
                     countKey.c_str(), claimed, stored, stored);
    store.setIntegerForKey(countKey, stored);
    return true;
}

}  // namespace

int repairCounts(engine::KeyValueStore& store) {
    int repaired = 0;
    if (repairList(store, saveKey::kTimeLineIndex, [](int i) { return saveKey::timeLine(i); })) {
        ++repaired;
    }
    for (int f = 1; f <= kFollowerCount; ++f) {
        if (repairList(store, saveKey::replyLineIndex(f),
                       [f](int i) { return saveKey::replyLine(f, i); })) {
            ++repaired;
        }
    }
    if (store.hasKey(saveKey::kTlTmeetTime)) {
        const int left = store.getIntegerForKey(saveKey::kTlTmeetTime, kTimelinePostTicks);
        const int fixed = std::clamp(left, 0, kTimelinePostTicks);
        if (fixed != left) {
            engine::logError(kTag, "damaged save content: %s is %d, outside 0..%d; set to %d",
                             saveKey::kTlTmeetTime, left, kTimelinePostTicks, fixed);
            store.setIntegerForKey(saveKey::kTlTmeetTime, fixed);
            ++repaired;
        }
    }
    return repaired;
}

}  // namespace saveRepair
