#pragma once

#include <functional>
#include <string>

// The ad-configuration client. Until the service is configured a request fails at
// once with status 601; the callback always runs exactly once, on the main thread.
class Pravon {
  public:
    using Callback = std::function<void(int status)>;

    static Pravon* getInstance();

    void loadPravon(Callback callback);
    // Whether the stored configuration marks an iOS release (only logged by the game).
    static bool isIosRelease();
    // The application's version string.
    static std::string getVersionNo();
};
