/*
 * Lets a script read and change the save store through text commands, answering each with one JSON
 * object on its own line. The loop splits a line into command, key and value, then saveKey::find
 * decides whether the key exists and which type it has, so the script never names a type. A set
 * parses the text to that type before it touches the store, and both set and delete answer through
 * get, so their reply is read back from the store. The store belongs to the caller and is flushed
 * on quit and at the end of input.
 */
#include "app/HeadlessCommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/SaveKeys.h"

namespace {

using nlohmann::json;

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

// The nested braces become a JSON object because each inner pair starts with a string. This json
// type keeps its keys sorted, so "error" is written before "ok" whatever the order here.
json failure(const std::string& message) {
    return {{"ok", false}, {"error", message}};
}

std::optional<bool> parseBool(const std::string& s) {
    if (s == "true" || s == "1")
        return true;
    if (s == "false" || s == "0")
        return false;
    return std::nullopt;
}

// strtoll stops at the first character it cannot use, so "12x" leaves end on the 'x' and is
// refused. An empty string would pass that test as 0, hence the check up front.
std::optional<int> parseInt(const std::string& s) {
    if (s.empty())
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // The long long leaves room to compare before the cast: 2147483648 parses without an error and
    // is refused by the INT32_MAX test. errno catches numbers too big even for long long; it is
    // cleared first because strtoll does not reset it.
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<float> parseFloat(const std::string& s) {
    if (s.empty())
        return std::nullopt;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // strtof turns "1e99" into infinity and also reads "inf" and "nan"; isfinite refuses them all,
    // so set stores no float that JSON cannot write as a number.
    if (*end != '\0' || !std::isfinite(v))
        return std::nullopt;
    return v;
}

json get(engine::KeyValueStore& store, const std::string& key) {
    const saveKey::Definition* def = saveKey::find(key);
    if (!def)
        return failure("unknown save key: " + key);
    json reply = {{"ok", true}, {"key", key}, {"type", typeName(def->type)}};
    switch (def->type) {
        case saveKey::Type::Bool:
            reply["value"] = store.getBoolForKey(key, def->boolDefault);
            break;
        case saveKey::Type::Int:
            reply["value"] = store.getIntegerForKey(key, def->intDefault);
            break;
        case saveKey::Type::Float:
            reply["value"] = store.getFloatForKey(key, def->floatDefault);
            break;
        case saveKey::Type::String:
            reply["value"] = store.getStringForKey(key, def->stringDefault);
            break;
    }
    return reply;
}

json set(engine::KeyValueStore& store, const std::string& key, const std::string& text) {
    const saveKey::Definition* def = saveKey::find(key);
    if (!def)
        return failure("unknown save key: " + key);
    // Shared by the three types that can fail to parse. A string takes the text as it stands, the
    // empty one included.
    const std::string bad = "value for " + key + " is not a " + typeName(def->type) + ": " + text;
    switch (def->type) {
        case saveKey::Type::Bool: {
            auto v = parseBool(text);
            if (!v)
                return failure(bad);
            store.setBoolForKey(key, *v);
            break;
        }
        case saveKey::Type::Int: {
            auto v = parseInt(text);
            if (!v)
                return failure(bad);
            store.setIntegerForKey(key, *v);
            break;
        }
        case saveKey::Type::Float: {
            auto v = parseFloat(text);
            if (!v)
                return failure(bad);
            store.setFloatForKey(key, *v);
            break;
        }
        case saveKey::Type::String:
            store.setStringForKey(key, text);
            break;
    }
    return get(store, key);
}

}  // namespace

int runHeadlessCommands(std::istream& in, std::ostream& out, engine::KeyValueStore& store) {
    auto reply = [&](const json& j) {
        // Replacement of invalid UTF-8 keeps the reply a valid JSON line whatever was typed.
        out << j.dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
    };
    reply({{"ok", true}, {"ready", true}, {"save", store.openReport().path}});
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // "set name a b" gives command "set", rest "name a b", key "name" and value "a b": only
        // the first two spaces separate. A second space right after the command leaves the key
        // empty, which the branches below refuse.
        std::size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        std::size_t keyEnd = rest.find(' ');
        const std::string key = rest.substr(0, keyEnd);
        const std::string value = keyEnd == std::string::npos ? "" : rest.substr(keyEnd + 1);

        if (command == "quit") {
            store.flush();
            reply({{"ok", true}, {"quit", true}});
            return 0;
        } else if (command == "get" && !key.empty()) {
            reply(get(store, key));
        } else if (command == "set" && !key.empty() && keyEnd != std::string::npos) {
            // value is "" both for "set KEY" and for "set KEY " with a trailing space. keyEnd
            // tells them apart: the first is incomplete, the second passes an empty value on.
            reply(set(store, key, value));
        } else if (command == "delete" && !key.empty()) {
            // Checked before the store is called; the get below would report an unknown key only
            // after the delete.
            if (!saveKey::find(key)) {
                reply(failure("unknown save key: " + key));
                continue;
            }
            store.deleteValueForKey(key);
            reply(get(store, key));
        } else if (command == "flush") {
            bool ok = store.flush();
            reply(ok ? json{{"ok", true}} : failure("flush failed: " + store.lastError()));
        } else {
            reply(failure("unknown or incomplete command: " + line));
        }
    }
    store.flush();
    return 0;
}
