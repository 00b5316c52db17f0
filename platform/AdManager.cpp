/*
 * Passes both calls to the video layer, reading the app id from the settings each time.
 */
#include "platform/AdManager.h"

#include "platform/Adfurikun.h"
#include "platform/Config.h"

namespace Ads {

bool AdManager::canShowVideo() {
    return Adfurikun::ADFMovieReward::isPrepared(platform::Config::get().videoAppId);
}

void AdManager::showVideo() {
    Adfurikun::ADFMovieReward::play(platform::Config::get().videoAppId);
}

}  // namespace Ads
