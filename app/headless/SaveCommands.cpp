/*
 * Reads and writes single save keys for commands that pass everything as text, and answers in
 * JSON. Each key is first looked up in the save-key table, whose definition supplies the type and
 * default that the rest depends on. A write parses the text strictly, calls the typed setter,
 * flushes and then reads the key again, so set and remove reply in the same shape as get. Bad
 * keys, types and values leave as CommandError before the store is changed.
 */
#include "app/headless/SaveCommands.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "app/headless/CommandArgs.h"
#include "engine/store/KeyValueStore.h"
#include "game/SaveKeys.h"

namespace headless::saveCommands {

namespace {

using json = nlohmann::ordered_json;

const char* typeName(saveKey::Type type) {
    switch (type) {
        case saveKey::Type::Bool:
            return "bool";
        case saveKey::Type::Int:
            return "int";
        case saveKey::Type::Float:
            return "float";
        case saveKey::Type::String:
            return "string";
    }
    return "?";
}

// "a bool", "an int" ...
std::string withArticle(saveKey::Type type) {
    return std::string(type == saveKey::Type::Int ? "an " : "a ") + typeName(type);
}

// Throws rather than returning null, so callers use the reference unchecked. It refers to the
// table's own entry, not to a copy.
const saveKey::Definition& definition(const std::string& key) {
    const saveKey::Definition* def = saveKey::find(key);
    if (!def)
        throw CommandError("unknown save key: " + key);
    return *def;
}

std::optional<bool> parseBool(const std::string& s) {
    if (s == "true" || s == "1")
        return true;
    if (s == "false" || s == "0")
        return false;
    return std::nullopt;
}

std::optional<int> parseInt(const std::string& s) {
    // Without this test empty text would pass as 0: strtoll converts nothing and end already
    // points at the terminator.
    if (s.empty())
        return std::nullopt;
    // strtoll sets errno on overflow but never clears it, so a value left by an earlier call would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // Text such as "12x" stops at the x and is refused. 3000000000 fits a long long but exceeds
    // INT_MAX, so it is refused here instead of being changed by the cast below.
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX)
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<float> parseFloat(const std::string& s) {
    if (s.empty())
        return std::nullopt;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // strtof accepts "inf" and "nan", and turns "1e39" into infinity; none of these may reach the
    // store.
    if (*end != '\0' || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Unwraps a parse result or throws with the key, the expected type and the text given. In set it
// runs while the setter's arguments are evaluated, so a bad value stops the call before anything
// is written.
template <class T>
T require(const std::optional<T>& value, const std::string& key, saveKey::Type type,
          const std::string& text) {
    if (!value) {
        throw CommandError("value for " + key + " is not " + withArticle(type) + ": " + text);
    }
    return *value;
}

}  // namespace

json flush(engine::KeyValueStore& store) {
    if (!store.flush())
        throw CommandError("flush failed: " + store.lastError());
    return {{"ok", true}};
}

json get(const engine::KeyValueStore& store, const std::string& key) {
    const saveKey::Definition& def = definition(key);
    json reply = {{"ok", true}, {"key", key}, {"type", typeName(def.type)}};
    switch (def.type) {
        case saveKey::Type::Bool:
            reply["value"] = store.getBoolForKey(key, def.boolDefault);
            break;
        case saveKey::Type::Int:
            reply["value"] = store.getIntegerForKey(key, def.intDefault);
            break;
        case saveKey::Type::Float:
            reply["value"] = store.getFloatForKey(key, def.floatDefault);
            break;
        case saveKey::Type::String:
            reply["value"] = store.getStringForKey(key, def.stringDefault);
            break;
    }
    return reply;
}

json set(engine::KeyValueStore& store, const std::string& key, const std::string& type,
         const std::string& value) {
    const saveKey::Definition& def = definition(key);
    // The name must match typeName exactly: "integer" is refused for an "int" key.
    if (type != typeName(def.type)) {
        throw CommandError(key + " is " + withArticle(def.type) + " key, not " + type);
    }
    switch (def.type) {
        case saveKey::Type::Bool:
            store.setBoolForKey(key, require(parseBool(value), key, def.type, value));
            break;
        case saveKey::Type::Int:
            store.setIntegerForKey(key, require(parseInt(value), key, def.type, value));
            break;
        case saveKey::Type::Float:
            store.setFloatForKey(key, require(parseFloat(value), key, def.type, value));
            break;
        case saveKey::Type::String:
            store.setStringForKey(key, value);
            break;
    }
    // The setter has already run when this throws, so a flush error does not mean that the store
    // still holds the old value.
    flush(store);
    return get(store, key);
}

json remove(engine::KeyValueStore& store, const std::string& key) {
    // Called only for its check: an unknown key throws before the delete.
    definition(key);
    store.deleteValueForKey(key);
    flush(store);
    return get(store, key);
}

}  // namespace headless::saveCommands
