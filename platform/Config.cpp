/*
 * Builds the program's settings in layers: the defaults of Config, then the settings file, then
 * environment variables, where a later layer overrides an earlier one. One table ties each file
 * key and variable name to a setter, so both sources pass the same checks. Loading works on a
 * configuration of its own and does not touch the shared one; the caller has to pass the result to
 * Config::set before Config::get returns it.
 */
#include "platform/Config.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string_view>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/XdgDirs.h"
#include "platform/WebLinks.h"

namespace platform {
namespace {

constexpr const char* kTag = "Config";

// Built on first use, so get() before any set() returns the defaults. It is one object that set()
// assigns to, so a reference taken from get() earlier sees the new values.
Config& current() {
    static Config config;
    return config;
}

bool hasSpaceOrControl(std::string_view value) {
    for (char c : value) {
        // Without this cast, the bytes of non-ASCII UTF-8 text would be negative where char is
        // signed and would count as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            return true;
        }
    }
    return false;
}

// Each setter checks one value and stores it, or returns what is wrong with it.
using Setter = std::string (*)(Config&, const std::string&);

// Trailing slashes are cut off: in "host/ads//" the last other character is at 7, so the first 8
// are kept. With slashes only, npos + 1 wraps to 0 and base is empty.
std::string setAdServerUrl(Config& c, const std::string& v) {
    // The client appends paths that start with "/".
    const std::string base = v.substr(0, v.find_last_not_of('/') + 1);
    // The test is on v, not base: only a value that was empty from the start skips the address
    // check.
    if (!v.empty() && !weblinks::isWebUrl(base)) {
        return "expected an http:// or https:// address (or nothing)";
    }
    c.adServerUrl = base;
    return "";
}

std::string setAdCredential(Config& c, const std::string& v) {
    // It ends up in an HTTP header line: a space or line break would corrupt it.
    if (hasSpaceOrControl(v)) {
        return "the credential must not contain spaces or control characters";
    }
    // An empty value passes, so an empty environment variable can blank out a credential set in
    // the file.
    c.adCredential = v;
    return "";
}

std::string setAdRequestTimeout(Config& c, const std::string& v) {
    int seconds = 0;
    const char* end = v.data() + v.size();
    const auto [stop, ec] = std::from_chars(v.data(), end, seconds);
    // from_chars stops at the first character that is not part of the number, so "30s" leaves stop
    // short of end and is refused. A number too large for int is reported through ec.
    if (v.empty() || ec != std::errc() || stop != end || seconds <= 0) {
        return "expected a positive whole number of seconds";
    }
    c.adRequestTimeout = seconds;
    return "";
}

std::string setVideoAppId(Config& c, const std::string& v) {
    if (v.size() != 24 || v.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return "expected 24 hexadecimal digits";
    }
    c.videoAppId = v;
    return "";
}

std::string setVideoReady(Config& c, const std::string& v) {
    if (v != "true" && v != "false") {
        return "expected true or false";
    }
    c.videoReady = v == "true";
    return "";
}

std::string setSupportMail(Config& c, const std::string& v) {
    const std::size_t at = v.find('@');
    // There must be something on both sides of the first "@": "a@b" has it at 1 of 3 characters
    // and passes, while for "a@" at + 1 equals the size.
    if (at == std::string::npos || at == 0 || at + 1 == v.size() || hasSpaceOrControl(v)) {
        return "expected a mail address (name@host)";
    }
    c.supportMail = v;
    return "";
}

std::string setSocialPageUrl(Config& c, const std::string& v) {
    if (!weblinks::isWebUrl(v)) {
        return "expected an http:// or https:// address";
    }
    c.socialPageUrl = v;
    return "";
}

std::string setStoreWebHost(Config& c, const std::string& v) {
    // The colon allows a port after the host; the slash is not in the set, which is what refuses a
    // scheme or a path.
    if (v.empty() ||
        v.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                            "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:") != std::string::npos) {
        return "expected a host name such as store.example.com (no scheme, no path)";
    }
    c.storeWebHost = v;
    return "";
}

std::string setAnalyticsFile(Config& c, const std::string& v) {
    // The empty test must come first, as front() on an empty string is undefined.
    if (!v.empty() && v.front() != '/') {
        return "expected an absolute path (or nothing for the default place)";
    }
    c.analyticsFile = v;
    return "";
}

// One setting: its key in the file, its environment variable and the setter both use. A setting
// without a row in kFields is refused in the file as unknown, and its variable is never read.
struct Field {
    const char* key;
    const char* variable;
    Setter set;
};

constexpr Field kFields[] = {
    {"ad_server_url", "LUMORA_AD_SERVER_URL", setAdServerUrl},
    {"ad_credential", "LUMORA_AD_CREDENTIAL", setAdCredential},
    {"ad_request_timeout", "LUMORA_AD_REQUEST_TIMEOUT", setAdRequestTimeout},
    {"video_app_id", "LUMORA_VIDEO_APP_ID", setVideoAppId},
    {"video_ready", "LUMORA_VIDEO_READY", setVideoReady},
    {"support_mail", "LUMORA_SUPPORT_MAIL", setSupportMail},
    {"social_page_url", "LUMORA_SOCIAL_PAGE_URL", setSocialPageUrl},
    {"store_web_host", "LUMORA_STORE_WEB_HOST", setStoreWebHost},
    {"analytics_file", "LUMORA_ANALYTICS_FILE", setAnalyticsFile},
};

const Field* findField(std::string_view key) {
    for (const Field& field : kFields) {
        if (key == field.key) {
            return &field;
        }
    }
    return nullptr;
}

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    // Blank text must return here, because substr with npos as its start would throw.
    if (first == std::string_view::npos) {
        return {};
    }
    // The length counts both ends: for " ab " first is 1 and the last is 2, so 2 - 1 + 1 = 2
    // characters. The "\r" in the set removes what getline leaves of a Windows line end.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Reads the file's "key = value" lines into config; error names the file and line.
bool readFile(const std::string& path, Config& config, bool& holdsCredential, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the settings file: " + std::strerror(errno);
        return false;
    }
    // Covers the file only, so an environment variable may still set a key that the file has set.
    std::set<std::string, std::less<>> seen;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = path + ":" + std::to_string(number) + ": ";
        std::string_view text = line;
        // Editors on some systems start a UTF-8 file with a byte-order mark.
        if (number == 1 && text.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
            text.remove_prefix(kUtf8Bom.size());
        }
        text = trim(text);
        // "#" starts a comment only at the beginning of a line; after a value it is part of that
        // value.
        if (text.empty() || text.front() == '#') {
            continue;
        }
        // The split is at the first "=", so a value may contain more of them: "k = a=b" gives the
        // value "a=b".
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            error = where + "expected \"key = value\"";
            return false;
        }
        const std::string key(trim(text.substr(0, equals)));
        const std::string value(trim(text.substr(equals + 1)));
        const Field* field = findField(key);
        // An unknown key is an error, so a misspelt one cannot silently leave its setting at the
        // default.
        if (field == nullptr) {
            error = where + "unknown key \"" + key + "\"";
            return false;
        }
        if (!seen.insert(key).second) {
            error = where + "\"" + key + "\" is set twice";
            return false;
        }
        // On failure config already holds the values of the lines before; load then drops it.
        if (std::string problem = field->set(config, value); !problem.empty()) {
            error = where + key + ": " + problem;
            return false;
        }
        // The credential is recognised by its setter, so renaming its key in kFields keeps the
        // permission check working.
        if (field->set == &setAdCredential && !value.empty()) {
            holdsCredential = true;
        }
    }
    // getline ends the loop both at the end of the file and on a read error; bad() tells the
    // second apart, so a partly read file is not accepted.
    if (in.bad()) {
        error = path + ": cannot read the settings file: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

const Config& Config::get() {
    return current();
}
void Config::set(const Config& config) {
    current() = config;
}

std::string Config::defaultPath() {
    return (engine::xdgBaseDirectory("XDG_CONFIG_HOME", ".config") / "lumora" / "lumora.conf")
        .string();
}

bool Config::load(const std::string& path, Config& out, std::string& error) {
    namespace fs = std::filesystem;
    const std::string file = path.empty() ? defaultPath() : path;
    Config config;

    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Tested before ec, which may be set for a missing file too. A missing default file leaves the
    // defaults, and the environment variables are still applied.
    if (status.type() == fs::file_type::not_found) {
        // Only the default file may be missing: a file named on purpose must be there.
        if (!path.empty()) {
            error = file + ": cannot read the settings file: No such file or directory";
            return false;
        }
    } else if (ec) {
        error = file + ": cannot read the settings file: " + ec.message();
        return false;
    } else if (!fs::is_regular_file(status)) {
        error = file + ": not a regular file";
        return false;
    } else {
        bool holdsCredential = false;
        if (!readFile(file, config, holdsCredential, error)) {
            return false;
        }
        const fs::perms others = fs::perms::group_read | fs::perms::others_read;
        // Mode 640 has the group read bit and gets the warning, mode 600 has neither bit. The load
        // goes on either way.
        if (holdsCredential && (status.permissions() & others) != fs::perms::none) {
            engine::logWarning(kTag,
                               "%s holds the ad credential and other users can read it; "
                               "make it private with: chmod 600 %s",
                               file.c_str(), file.c_str());
        }
    }

    for (const Field& field : kFields) {
        // getenv returns null only for an unset variable; one set to nothing still reaches the
        // setter, which accepts or refuses the empty value.
        if (const char* value = std::getenv(field.variable)) {
            if (std::string problem = field.set(config, value); !problem.empty()) {
                error = std::string("environment variable ") + field.variable + ": " + problem;
                return false;
            }
        }
    }
    // out is written only here, so a failed load leaves the caller's settings as they were.
    out = config;
    return true;
}

}  // namespace platform
