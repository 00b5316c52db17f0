#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class KeyValueStore;
}

// The save-store commands. Keys are those of the game's save-key table, which gives
// each one its type and default; anything else is refused, so that a typo never
// writes a key the game does not read. Each function throws CommandError.
namespace headless::saveCommands {

// {"ok":true,"key":KEY,"type":"int","value":30}: the stored value or the default.
nlohmann::ordered_json get(const engine::KeyValueStore& store, const std::string& key);
// Writes VALUE under key and flushes; type must be the key's type (bool: true/false/1/0).
// Replies as get, with the value read back.
nlohmann::ordered_json set(engine::KeyValueStore& store, const std::string& key,
                           const std::string& type, const std::string& value);
nlohmann::ordered_json remove(engine::KeyValueStore& store, const std::string& key);
nlohmann::ordered_json flush(engine::KeyValueStore& store);

}  // namespace headless::saveCommands
