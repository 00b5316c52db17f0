#pragma once

// What the fault tests know of a save file: the keys they read back, the values a
// killed or faulted game must have left on disk, and a reader of a save file that the
// game is not running on.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace faults {

using Values = std::map<std::string, nlohmann::json>;

// Every key of the save-key table the tests compare: the plain keys, the per-follower
// keys of followers 1 to 7, the mobs' keys, reply lines 0 to 15 of each follower and
// timeline entries 0 to 79. Absent keys read as the table's default, as `get` does.
const std::vector<std::string>& snapshotKeys();

// A save file the game has left, read with the game's own store.
class SaveFile {
  public:
    // Copies the save file of saveDir (with the journal files beside it) into scratch
    // and opens the copy with the game's own store, so that the original stays exactly
    // as the game left it for the game's next launch.
    SaveFile(const std::filesystem::path& saveDir, const std::filesystem::path& scratch);

    const engine::StoreOpenReport& report() const { return report_; }
    // The value of key as `get` reports it: a JSON bool, int, float or string, the
    // table's default when the key is absent.
    nlohmann::json value(const std::string& key) const;
    Values values(const std::vector<std::string>& keys) const;

  private:
    std::unique_ptr<engine::KeyValueStore> store_;
    engine::StoreOpenReport report_;
};

// The keys of a that differ from b (or are missing in b), one per line: "key: a / b".
std::string differences(const Values& a, const Values& b);

}  // namespace faults
