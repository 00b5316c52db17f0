#pragma once

#include <string>

namespace platform {

// Settings that are not content, read from "$XDG_CONFIG_HOME/lumora/lumora.conf"
// (default ~/.config/lumora/lumora.conf) or a file named on the command line, then
// overridden by environment variables. Nothing here is built in except harmless
// defaults; the ad credential is never logged.
struct Config {
    std::string adServerUrl;    // base address of the ad-configuration service; "": none
    std::string adCredential;   // "user:password" of its Basic authorization; secret
    std::string videoAppId;     // 24 hexadecimal characters
    bool videoReady = true;     // whether the desktop video layer reports a video ready
    std::string supportMail;    // address of the inquiry mail
    std::string socialPageUrl;  // the game's own account page (credits dialog)
    std::string storeWebHost;   // host of the store's web pages (review button)
    std::string analyticsFile;  // JSON-lines file of analytics events; "": default place

    // The process-wide settings (defaults until load or set is called).
    static const Config& get();
    static void set(const Config& config);
    // Reads path (or, when path is empty, the default file if it exists) and the
    // environment into out. On a malformed file returns false and sets error to a
    // message naming the file, the line and what is wrong.
    static bool load(const std::string& path, Config& out, std::string& error);
    // The default file's path.
    static std::string defaultPath();
};

}  // namespace platform
