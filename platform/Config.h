#pragma once

#include <string>

namespace platform {

// Settings that are not content, read from "$XDG_CONFIG_HOME/lumora/lumora.conf"
// (default ~/.config/lumora/lumora.conf) or a file named on the command line, then
// overridden by environment variables (docs/configuration.md lists every key). Nothing
// secret is built in: there is no default ad server and no default credential; the
// other defaults are placeholders on reserved example domains. The ad credential is
// never logged.
struct Config {
    // Base address of the ad-configuration service; "": none, the request fails at once.
    std::string adServerUrl;
    // The service's HTTP Basic token, sent after "Authorization: Basic "; secret.
    std::string adCredential;
    // Longest wait, in whole seconds, for the ad-configuration reply (positive).
    int adRequestTimeout = 10;
    // The video layer's app id: 24 hexadecimal characters.
    std::string videoAppId = "0123456789abcdef01234567";
    // Whether the desktop video layer reports a video ready.
    bool videoReady = true;
    // Address of the inquiry mail.
    std::string supportMail = "support@example.com";
    // The game's own account page (credits dialog).
    std::string socialPageUrl = "https://www.example.com/lumora";
    // Host of the store's web pages (review button).
    std::string storeWebHost = "store.example.com";
    // JSON-lines file of analytics events; "": the default place.
    std::string analyticsFile;

    // The process-wide settings (defaults until load or set is called).
    static const Config& get();
    static void set(const Config& config);
    // Reads path (or, when path is empty, the default file if it exists) and the
    // environment into out, starting from the defaults. On a malformed file or variable
    // returns false, leaves out as it was, and sets error to a message naming the file
    // and line (or the variable) and what is wrong. A file that holds the credential and
    // that other users can read is used, with a warning in the log.
    static bool load(const std::string& path, Config& out, std::string& error);
    // The default file's path.
    static std::string defaultPath();
};

}  // namespace platform
