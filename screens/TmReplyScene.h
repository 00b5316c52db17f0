#pragma once

#include <memory>

#include "game/Common.h"

// The conversation with the current follower (screen 7): every reply line as a row,
// the header, the fire gauge and the reply bar. Its first opening ever runs the
// tutorial, which starts follower 1's conversation and points at the reply button.
// It shows an answer as it arrives.
class TmReplyScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;
    // Shows the flaming game-over dialog once, the first time after the follower flamed.
    void onEnterTransitionDidFinish() override;

  private:
    void buildTutorial();
    void buildConversation(int followerId);
    // The row under an ended conversation whose button replays its ending.
    void addReplayRow(int followerId);
    // The open conversation shows its follower's answer; another's raises the back badge.
    void answerArrived(const gameEvents::Answer& answer);
};
