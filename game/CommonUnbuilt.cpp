// Rules the tick and the touch hooks already call but whose screens are not built
// yet: each logs once that it did nothing. They move to their own files as the
// conversation, timeline, header, video and ending work lands.
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/Common.h"
#include "game/TlLayout.h"

namespace {
void notBuilt(const char* what) {
    static std::vector<std::string> told;
    for (const std::string& name : told) {
        if (name == what) {
            return;
        }
    }
    told.emplace_back(what);
    engine::logWarning("common", "%s is not built yet; nothing happened", what);
}
}  // namespace

void Common::addReplyTmeet(int) {
    notBuilt("addReplyTmeet");
}
void Common::addTimeLineTmeet() {
    notBuilt("addTimeLineTmeet");
}
void Common::addThroughTmeet() {
    notBuilt("addThroughTmeet");
}
void Common::callbackMovieFinished() {
    notBuilt("callbackMovieFinished");
}
void Common::trueEndingTouchEnded() {
    notBuilt("trueEndingTouchEnded");
}
std::unique_ptr<TlLayout> Common::getMailCell(std::string) {
    notBuilt("getMailCell");
    return TlLayout::create();
}
void Common::reloadTimeLine() {
    notBuilt("reloadTimeLine");
}
void Common::showHeaderMovie() {
    notBuilt("showHeaderMovie");
}
void Common::createMovieRetryDialog() {
    notBuilt("createMovieRetryDialog");
}
int Common::getReplyNumber(int) const {
    notBuilt("getReplyNumber");
    return 0;
}
int Common::getCurrentTmeetIndex(int) const {
    notBuilt("getCurrentTmeetIndex");
    return -99;
}
void Common::retryFollowerReply(int) {
    notBuilt("retryFollowerReply");
}
void Common::retryFollower(int) {
    notBuilt("retryFollower");
}
void Common::createReplyBar() {
    notBuilt("createReplyBar");
}
void Common::createReplyBar(int, engine::ValueVector) {
    notBuilt("createReplyBar");
}
void Common::followerRelease(int) {
    notBuilt("followerRelease");
}
void Common::mobFollowerRelease(int) {
    notBuilt("mobFollowerRelease");
}
void Common::releaseSpecialTmeet(int) {
    notBuilt("releaseSpecialTmeet");
}
int Common::getRamdomFollowerId() const {
    notBuilt("getRamdomFollowerId");
    return 0;
}
int Common::getRamdomMobFollowerId() const {
    notBuilt("getRamdomMobFollowerId");
    return 0;
}
void Common::createFireGauge() {
    notBuilt("createFireGauge");
}
void Common::updateFireGauge(int) {
    notBuilt("updateFireGauge");
}
void Common::updateFireGagueAnimation(float) {
    notBuilt("updateFireGagueAnimation");
}
bool Common::isLumora(const std::string&) const {
    notBuilt("isLumora");
    return false;
}
bool Common::isBlocked(int) const {
    notBuilt("isBlocked");
    return false;
}
void Common::createGameOverDialog(int) {
    notBuilt("createGameOverDialog");
}
void Common::createNormalEndDialog(int, bool) {
    notBuilt("createNormalEndDialog");
}
void Common::createRetryDialog() {
    notBuilt("createRetryDialog");
}
void Common::createClearDialog() {
    notBuilt("createClearDialog");
}
void Common::createTrueEndDialog() {
    notBuilt("createTrueEndDialog");
}
void Common::reloadTalkList() {
    notBuilt("reloadTalkList");
}
