#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"
#include "engine/net/HttpRequest.h"

// The ad-configuration client. One GET per loadPravon call asks the service (the
// settings' ad_server_url and ad_credential, docs/configuration.md) for the game's ad
// settings; the callback always runs exactly once, on the main thread, after
// loadPravon has returned, with the reply's "status" or one of:
//   600  the reply is not a JSON object with a numeric "status";
//   601  no request was possible (no address or credential configured) or it failed
//        (connection, time-out, body over 256 KiB, refused redirect ...).
//
// Replies with status 200, 201 and 403 are stored, in memory only (empty at process
// start):
//   adSetting["1"] .. ["6"]  ad type -> map from slot ("0", "1", ...) to a map
//                            {"ad_network_id": int, "frequency": int}
//   adSetting["release_status"]  int
//   isIosRelease             bool, from "is_ios_release"
// For each ad type in the reply, its array is read from element 0 up to the end or
// the first element that is not an object, and replaces what was stored for the type;
// a type whose value is not an array is skipped (what was stored for it stays), with a
// log line. Numbers sent as strings are read as atoi reads them; a value that is not a
// string counts as 0.
//
// Everything here is for the main thread (the reply is handled there).
class Pravon {
  public:
    using Callback = std::function<void(int status)>;

    // The reply could not be read as a JSON object with a "status".
    static constexpr int kStatusBadReply = 600;
    // No request was made, or it did not complete.
    static constexpr int kStatusRequestFailed = 601;
    // getFrequency when the type or the slot is not stored.
    static constexpr int kNoFrequency = -99;

    static Pravon* getInstance();

    void loadPravon(Callback callback);
    // Whether the stored configuration marks an iOS release (only logged by the game).
    static bool isIosRelease();
    // The application's version string ("" without a host).
    static std::string getVersionNo();
    // The installation's identifier sent to the service ("" without a host).
    static std::string getUniqueId();
    // The stored "frequency" of slot `slot` of ad type `type` ("1" to "6"), or
    // kNoFrequency when the type or the slot is not stored.
    static int getFrequency(const std::string& type, int slot);

    // Applies one finished request as loadPravon does (logs, stores) and returns the
    // status its callback gets. Public for the tests and the fuzzer.
    static int handleResponse(const engine::HttpResponse& response);
    // Forgets the stored configuration (tests).
    static void clearStoredConfiguration();
    // A copy of the stored configuration, for tests and diagnostics.
    static engine::ValueMap getAdSetting();
};
