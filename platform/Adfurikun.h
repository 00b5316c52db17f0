#pragma once

#include <string>

// The rewarded-video layer: the calls and callbacks the game uses. A video is prepared
// in the background after initialisation (and again after each one played); on desktop
// its "video" is a short full-window overlay of the game's own (platform/VideoOverlay).
// Every callback runs on the main thread and goes to the delegate registered for the
// app id at that moment.
namespace Adfurikun {

class ADFMovieRewardDelegate {
  public:
    virtual ~ADFMovieRewardDelegate() = default;
    // A video is ready to play.
    virtual void prepareSuccess(const std::string& /*appId*/) {}
    // The video has taken the screen.
    virtual void startPlaying(const std::string& /*appId*/, const std::string& /*networkKey*/) {}
    // The video played to its end (its screen is still up).
    virtual void finishedPlaying(const std::string& /*appId*/) {}
    // The video could not be played.
    virtual void failedPlaying(const std::string& /*appId*/) {}
    // The video's screen has gone, after a finish or a failure.
    virtual void adClose(const std::string& /*appId*/) {}
};

class ADFMovieReward {
  public:
    // Starts the layer for appId and begins preparing its first video.
    static void initializeWithAppID(const std::string& appId);
    static bool isInitialized();
    // The delegate that receives the callbacks of appId's videos; nullptr clears it.
    // A delegate must clear itself before it is destroyed.
    static void setDelegate(const std::string& appId, ADFMovieRewardDelegate* delegate);
    // Clears delegate wherever it is registered.
    static void removeDelegate(ADFMovieRewardDelegate* delegate);
    static ADFMovieRewardDelegate* getDelegate(const std::string& appId);
    // A video of appId can be played now: one has been prepared and the settings do not
    // switch videos off (video_ready).
    static bool isPrepared(const std::string& appId);
    // Plays the prepared video. Without one (or while a video plays) the delegate gets
    // failedPlaying and then adClose, so a caller never waits for nothing.
    static void play(const std::string& appId);
    // Seconds from initialisation (or the end of a video) until the next one is ready.
    static constexpr float kPrepareSeconds = 1.0f;
    // Length of the desktop video.
    static constexpr float kVideoSeconds = 5.0f;
    // Forgets the layer's state: delegates, prepared videos, a video on screen (tests).
    static void reset();
};

}  // namespace Adfurikun
