#pragma once

#include <memory>

#include "game/Common.h"

namespace engine::ui {
class Widget;
}

// My page (screen 13): the player's icon, name and id, and the settings: how to play,
// the profile editor, the music, sound-effect and notification switches, the credits,
// sharing, the review page and the inquiry dialog.
class TmMyPageScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;

  private:
    // The player's icon, name and id on the layout.
    void addProfile(engine::Node* layout);
    // The buttons' handlers.
    void attachButtons(engine::Node* layout);
    // Flips the stored bool key, draws button bright exactly when it is now on, flushes.
    void toggleSwitch(const char* key, engine::ui::Widget* button);
    void toggleBgm(engine::ui::Widget* button);
    // The share sheet with the book's share text for target.
    void share(int target);
};
