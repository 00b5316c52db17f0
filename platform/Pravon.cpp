#include "platform/Pravon.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "platform/Config.h"
#include "platform/Host.h"
#include "platform/WebLinks.h"

namespace {

using json = nlohmann::json;

constexpr const char* kTag = "Pravon";
constexpr const char* kPath =
    "/pravon/Applications/getInfo?unique_id=%s&platform_id=%d&version_no=%s";
constexpr int kPlatformId = 2;
constexpr std::chrono::seconds kConnectTimeout{5};
constexpr std::size_t kMaxBodyBytes = 256 * 1024;
constexpr int kAdTypes = 6;
// Far deeper than any reply of the service (three levels).
constexpr int kMaxNesting = 64;

engine::ValueMap& adSetting() {
    static engine::ValueMap setting;
    return setting;
}
bool iosRelease = false;

// Lives as long as the process, so a reply in flight at any time still finds it.
engine::HttpClient& client() {
    static engine::HttpClient* instance =
        new engine::HttpClient(engine::Director::getInstance()->getScheduler());
    return *instance;
}

std::string requestUrl(const std::string& base) {
    const std::string root = base.substr(0, base.find_last_not_of('/') + 1);
    return root + engine::formatString(
                      kPath, platform::weblinks::percentEncode(Pravon::getUniqueId()).c_str(),
                      kPlatformId,
                      platform::weblinks::percentEncode(Pravon::getVersionNo()).c_str());
}

// Text that came from outside, for a log line: a server echoing the credential must
// not get it into the log.
std::string withoutCredential(std::string text) {
    const std::string& credential = platform::Config::get().adCredential;
    if (credential.empty()) {
        return text;
    }
    for (std::size_t at = text.find(credential); at != std::string::npos;
         at = text.find(credential, at + 3)) {
        text.replace(at, credential.size(), "***");
    }
    return text;
}

// atoi's reading (leading blanks, a sign, digits up to the first other character; 0
// when there are none), with values beyond int's range held at its ends instead of
// atoi's undefined result.
int atoiText(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// A member's string read as atoi reads it; notString counts members present with
// another type (they read as 0, as a missing one does).
int atoiMember(const json& object, const char* name, int& notString) {
    const auto it = object.find(name);
    if (it == object.end()) {
        return 0;
    }
    if (!it->is_string()) {
        ++notString;
        return 0;
    }
    return atoiText(it->get_ref<const std::string&>());
}

// The reply's "status" when it is a number with a whole value within int's range.
bool readStatus(const json& reply, int& status, const char*& problem) {
    if (!reply.is_object()) {
        problem = "the reply is not a JSON object";
        return false;
    }
    const auto it = reply.find("status");
    if (it == reply.end()) {
        problem = "the reply has no \"status\"";
        return false;
    }
    if (it->is_number_integer() || it->is_number_unsigned()) {
        if (it->is_number_unsigned()) {
            const auto value = it->get<std::uint64_t>();
            if (value <= static_cast<std::uint64_t>(INT_MAX)) {
                status = static_cast<int>(value);
                return true;
            }
        } else {
            const auto value = it->get<std::int64_t>();
            if (value >= INT_MIN && value <= INT_MAX) {
                status = static_cast<int>(value);
                return true;
            }
        }
        problem = "\"status\" is out of range";
        return false;
    }
    if (it->is_number_float()) {
        const double value = it->get<double>();
        if (value >= INT_MIN && value <= INT_MAX && value == static_cast<int>(value)) {
            status = static_cast<int>(value);
            return true;
        }
        problem = "\"status\" is not a whole number";
        return false;
    }
    problem = "\"status\" is not a number";
    return false;
}

// Stores the ad settings of a reply the service marked as holding them.
void setJsonData(const json& reply) {
    engine::ValueMap& setting = adSetting();
    for (int type = 1; type <= kAdTypes; ++type) {
        const std::string key = std::to_string(type);
        const auto found = reply.find(key);
        if (found == reply.end()) {
            continue;
        }
        if (!found->is_array()) {
            engine::logWarning(kTag,
                               "Pravon: ad type %s is not an array; what was stored for it "
                               "stays",
                               key.c_str());
            continue;
        }
        engine::ValueMap slots;
        int notString = 0;
        for (std::size_t i = 0; i < found->size(); ++i) {
            const json& element = (*found)[i];
            if (!element.is_object()) {
                engine::logWarning(kTag,
                                   "Pravon: ad type %s slot %zu is not an object; it and the "
                                   "slots after it are not stored",
                                   key.c_str(), i);
                break;
            }
            engine::ValueMap entry;
            entry["ad_network_id"] = atoiMember(element, "ad_network_id", notString);
            entry["frequency"] = atoiMember(element, "frequency", notString);
            slots[std::to_string(i)] = std::move(entry);
        }
        if (notString > 0) {
            engine::logWarning(kTag, "Pravon: ad type %s: %d values are not strings and read as 0",
                               key.c_str(), notString);
        }
        setting[key] = std::move(slots);
    }
    if (const auto it = reply.find("release_status"); it != reply.end()) {
        int notString = 0;
        setting["release_status"] = atoiMember(reply, "release_status", notString);
        if (notString > 0) {
            engine::logWarning(kTag, "Pravon: release_status is not a string and reads as 0");
        }
    }
    if (const auto it = reply.find("is_ios_release"); it != reply.end()) {
        if (it->is_boolean()) {
            iosRelease = it->get<bool>();
        } else {
            engine::logWarning(kTag, "Pravon: is_ios_release is not true or false; ignored");
        }
    }
}

// What a JSON status means, as the service documents it: whether the reply holds ad
// settings, and the line logged for it (nullptr: none).
struct StatusMeaning {
    bool stored;
    const char* message;
};

StatusMeaning meaningOf(int status) {
    switch (status) {
        case 200:
            return {true, "Pravon:新規バージョンを追加しました"};
        case 201:
            return {true, nullptr};
        case 401:
            return {false, "Pravon:アプリが登録されていません"};
        case 402:
            return {false, "Pravon:パラメーターが足りません"};
        case 403:
            return {true, "Pravon:広告設定がありません"};
        case 404:
            return {false, "Pravon:新規バージョンの保存に失敗しました"};
        case 405:
            return {false, "Pravon:バージョンの保存に失敗しました"};
        default:
            return {false, nullptr};
    }
}

// The deepest nesting of arrays and objects in text (JSON strings skipped). Writing the
// parsed value back out recurses once per level, so a hostile reply nested a hundred
// thousand deep would overflow the stack.
int nestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

int handleReply(const engine::HttpResponse& response) {
    engine::logInfo(kTag, "Pravon ResponseCode%ld", response.statusCode);
    if (nestingDepth(response.body) > kMaxNesting) {
        engine::logWarning(kTag, "Pravon: the reply nests deeper than %d levels", kMaxNesting);
        engine::logInfo(kTag, "Pravon:jsonのパースor取得に失敗しました");
        engine::logInfo(kTag, "Pravon load success");
        return Pravon::kStatusBadReply;
    }
    const json reply = json::parse(response.body, nullptr, false);
    engine::logInfo(
        kTag, "Pravon:parse json\n%s",
        withoutCredential(reply.dump(-1, ' ', false, json::error_handler_t::replace)).c_str());
    int status = 0;
    const char* problem = "";
    if (!readStatus(reply, status, problem)) {
        engine::logWarning(kTag, "Pravon: %s", problem);
        engine::logInfo(kTag, "Pravon:jsonのパースor取得に失敗しました");
        status = Pravon::kStatusBadReply;
    } else {
        const StatusMeaning meaning = meaningOf(status);
        if (meaning.message) {
            engine::logInfo(kTag, "%s", meaning.message);
        }
        if (meaning.stored) {
            setJsonData(reply);
        }
    }
    engine::logInfo(kTag, "Pravon load success");
    return status;
}

}  // namespace

Pravon* Pravon::getInstance() {
    static Pravon* instance = new Pravon();
    return instance;
}

void Pravon::loadPravon(Callback callback) {
    const platform::Config& config = platform::Config::get();
    const char* missing = config.adServerUrl.empty()    ? "no ad server address (ad_server_url)"
                          : config.adCredential.empty() ? "no ad credential (ad_credential)"
                                                        : nullptr;
    if (missing) {
        // Nothing to ask: fail at once, still on the main thread after this returns.
        engine::logInfo(kTag, "Pravon load failure: %s is configured", missing);
        engine::Director::getInstance()->getScheduler().performFunctionInMainThread(
            [callback = std::move(callback)] {
                if (callback) {
                    callback(kStatusRequestFailed);
                }
            });
        return;
    }

    const auto total = std::chrono::seconds(config.adRequestTimeout);
    engine::HttpRequest request{
        .url = requestUrl(config.adServerUrl),
        // One line, as the service reads it.
        .headers = {"Authorization: Basic " + config.adCredential +
                    " Content-Type: application/json; charset=utf-8"},
        .connectTimeout = std::min<std::chrono::milliseconds>(kConnectTimeout, total),
        .totalTimeout = total,
        .maxBodyBytes = kMaxBodyBytes,
        .tag = kTag,
    };
    engine::logInfo(kTag, "Pravon: GET %s", engine::urlForLog(request.url).c_str());
    client().send(std::move(request),
                  [callback = std::move(callback)](engine::HttpResponse response) {
                      const int status = handleResponse(response);
                      if (callback) {
                          callback(status);
                      }
                  });
}

int Pravon::handleResponse(const engine::HttpResponse& response) {
    if (!response.succeeded) {
        engine::logWarning(kTag, "Pravon load failure: %s",
                           withoutCredential(response.errorText).c_str());
        return kStatusRequestFailed;
    }
    // Nothing a reply holds may end the frame loop: a failure past the parser's own
    // checks (out of memory) is reported and counts as a bad reply.
    try {
        return handleReply(response);
    } catch (const std::exception& e) {
        engine::logError(kTag, "Pravon: the reply could not be handled: %s", e.what());
        return kStatusBadReply;
    }
}

bool Pravon::isIosRelease() {
    return iosRelease;
}

std::string Pravon::getVersionNo() {
    platform::Host* host = platform::Host::get();
    return host ? host->getVersionNo() : std::string();
}

std::string Pravon::getUniqueId() {
    platform::Host* host = platform::Host::get();
    return host ? host->getUniqueId() : std::string();
}

int Pravon::getFrequency(const std::string& type, int slot) {
    const engine::ValueMap& setting = adSetting();
    const auto slots = setting.find(type);
    if (slots == setting.end() || slots->second.getType() != engine::Value::Type::Map) {
        return kNoFrequency;
    }
    const engine::ValueMap& bySlot = slots->second.asValueMap();
    const auto entry = bySlot.find(std::to_string(slot));
    if (entry == bySlot.end()) {
        return kNoFrequency;
    }
    const engine::ValueMap& values = entry->second.asValueMap();
    const auto frequency = values.find("frequency");
    return frequency == values.end() ? kNoFrequency : frequency->second.asInt();
}

void Pravon::clearStoredConfiguration() {
    adSetting().clear();
    iosRelease = false;
}

engine::ValueMap Pravon::getAdSetting() {
    return adSetting();
}
