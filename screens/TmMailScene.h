#pragma once

#include <memory>
#include <string>

#include "game/Common.h"

// The mail conversation with follower 6 (screen 12): every reply line as a bubble, the
// closing row of a cleared conversation or the replay row of a flamed one, the header,
// the fire gauge and the reply bar. Entering it clears the mail badge; the first entry
// after the flaming shows the flaming game-over dialog.
class TmMailScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    std::unique_ptr<TlLayout> conversationRow(const std::string& entry) override;

  private:
    // The row under a flamed conversation whose button replays the flaming ending.
    void addReplayRow();
    // The live bar for the choices after the follower's mail `last`, or the disabled bar.
    void offerReplyBar(const std::string& last);
    // Follower 6's answer is shown as it arrives, and so read: the mail badge stays down.
    void answerArrived(const gameEvents::Answer& answer);
};
