#pragma once

#include <string>

// The rewarded-video layer: calls and callbacks with the names the game uses. On
// desktop its "video" is a short full-window overlay of the game's own.
namespace Adfurikun {

class ADFMovieRewardDelegate {
  public:
    virtual ~ADFMovieRewardDelegate() = default;
    virtual void prepareSuccess() {}
    virtual void startPlaying() {}
    virtual void finishedPlaying() {}
    virtual void failedPlaying() {}
    virtual void adClose() {}
};

class ADFMovieReward {
  public:
    static void initializeWithAppID(const std::string& appId);
    static bool isInitialized();
    // The delegate that receives the callbacks of appId's videos; nullptr clears it.
    // A delegate must clear itself before it is destroyed.
    static void setDelegate(const std::string& appId, ADFMovieRewardDelegate* delegate);
    // Clears delegate wherever it is registered.
    static void removeDelegate(ADFMovieRewardDelegate* delegate);
    static ADFMovieRewardDelegate* getDelegate(const std::string& appId);
};

}  // namespace Adfurikun
