#pragma once

// The game's view of the rewarded video: one app id (the video_app_id setting) serves
// the whole game.
namespace Ads {

class AdManager {
  public:
    // Whether a video can be played now.
    static bool canShowVideo();
    // Plays the video; the callbacks go to the delegate registered for the app id.
    static void showVideo();
};

}  // namespace Ads
