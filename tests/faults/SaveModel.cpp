/*
 * Builds the list of save keys to compare, reads their values from a copied save, and reports
 * where two sets of values differ. The key list comes from the game's own key table, with each
 * numbered pattern expanded into concrete names. A SaveFile looks up that same table to pick the
 * typed getter and default for a key, so its results can go straight into the comparison.
 */
#include "tests/faults/SaveModel.h"

#include <sstream>
#include <string_view>

#include "game/SaveKeys.h"

namespace faults {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kFollowers = 7;
constexpr int kReplyLines = 16;
constexpr int kTimelineEntries = 80;
constexpr int kFirstMob = 11, kLastMob = 19;

// Replaces only the first %d, and the pattern must contain one: "mob_follower_release%d" with 11
// gives "mob_follower_release11".
std::string withNumber(std::string_view pattern, int n) {
    const std::size_t at = pattern.find("%d");
    return std::string(pattern.substr(0, at)) + std::to_string(n) +
           std::string(pattern.substr(at + 2));
}

}  // namespace

const std::vector<std::string>& snapshotKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        for (const saveKey::Definition& def : saveKey::definitions()) {
            const std::string_view p = def.pattern;
            if (p.find("%d") == std::string_view::npos) {
                out.emplace_back(p);
            } else if (p == "%d") {
                // Sound-effect handles: engine bookkeeping, not progress.
            } else if (p == "reply_line%d_%d") {
                // Two numbers go into this pattern, so withNumber cannot fill it; 7 followers with
                // 16 lines each give 112 keys.
                for (int f = 1; f <= kFollowers; ++f) {
                    for (int i = 0; i < kReplyLines; ++i)
                        out.push_back(saveKey::replyLine(f, i));
                }
            } else if (p == "time_line%d") {
                for (int i = 0; i < kTimelineEntries; ++i)
                    out.push_back(saveKey::timeLine(i));
            } else if (p == "mob_follower_release%d") {
                for (int m = kFirstMob; m <= kLastMob; ++m)
                    out.push_back(withNumber(p, m));
            } else {
                // Any other numbered pattern is taken as per-follower, so a new table entry with a
                // different range needs its own branch above.
                for (int f = 1; f <= kFollowers; ++f)
                    out.push_back(withNumber(p, f));
            }
        }
        return out;
    }();
    return keys;
}

SaveFile::SaveFile(const fs::path& saveDir, const fs::path& scratch) {
    // Clears journals left by an earlier copy, which must not be paired with this database. The
    // scratch directory must therefore never be saveDir or a parent of it.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const std::string name = engine::KeyValueStore::kFileName;
    // After a kill, SQLite may still hold committed data in the -wal file, or need -journal to
    // roll back, so the database alone could read differently.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path from = saveDir / (name + suffix);
        if (fs::exists(from))
            fs::copy_file(from, scratch / (name + suffix));
    }
    store_ = std::make_unique<engine::KeyValueStore>((scratch / name).string());
    report_ = store_->openReport();
}

json SaveFile::value(const std::string& key) const {
    // A key outside the table gives JSON null, not an error.
    const saveKey::Definition* def = saveKey::find(key);
    if (def == nullptr)
        return json();
    switch (def->type) {
        case saveKey::Type::Bool:
            return store_->getBoolForKey(key, def->boolDefault);
        case saveKey::Type::Int:
            return store_->getIntegerForKey(key, def->intDefault);
        case saveKey::Type::Float:
            return store_->getFloatForKey(key, def->floatDefault);
        case saveKey::Type::String:
            return store_->getStringForKey(key, def->stringDefault);
    }
    return json();
}

Values SaveFile::values(const std::vector<std::string>& keys) const {
    Values out;
    for (const std::string& key : keys)
        out[key] = value(key);
    return out;
}

std::string differences(const Values& a, const Values& b) {
    std::ostringstream out;
    // Walks a only, so keys found just in b go unreported; swap the arguments to see them.
    for (const auto& [key, value] : a) {
        const auto it = b.find(key);
        if (it == b.end()) {
            out << key << ": " << value.dump().substr(0, 80) << " / (missing)\n";
        } else if (it->second != value) {
            // The comparison used the whole values, but each is cut to 80 bytes here, so both
            // sides of a line can look alike.
            out << key << ": " << value.dump().substr(0, 80) << " / "
                << it->second.dump().substr(0, 80) << "\n";
        }
    }
    return out.str();
}

}  // namespace faults
