#pragma once

#include <array>
#include <memory>

#include "game/Common.h"

namespace engine::ui {
class Button;
}

// The opening story: six text pages on a shared background, shown one after another
// by a page timer (a tap shows the next page at once), interrupted after page 2 by the
// profile set-up and closed by the start button, which leads to the timeline.
//
// A tap starts a skip window of 2.5 s in which the page timer is stopped and a page's
// fade-in does not count the page again. The touch listener is off from page 2 until
// the profile set-up has ended, and from page 5 on.
class OpeningScene : public Common {
  public:
    static std::unique_ptr<engine::Scene> createScene();

    // Observes "profile_setting_end" and "skip_opening".
    OpeningScene();

    // Loads "res/OpScene.csb"; false when it or one of its named nodes is missing.
    bool init() override;
    // Starts the page timer (0.5 s, then every 5 s) and the touch listener (0.8 s).
    void onEnterTransitionDidFinish() override;

    // The page timer: shows the next page with a 1 s fade-in.
    void openingUpdate(float dt);
    // "skip_opening": a tap while the touch listener is on.
    void skipOpening();
    // Shows the next page at once.
    void skipUpdate();
    // "profile_setting_end": pages 3 to 5 follow every 3 s, taps are taken again.
    void callOpeningUpdate();

    // The number of the next page to show.
    int getPageCount() const { return pageCount; }
    bool isSkipping() const { return skipping; }

    static constexpr int kLastPage = 5;
    static constexpr float kSkipWindow = 2.5f;

  protected:
    // Opens the profile set-up of the OK button (the base layer's profile editor).
    virtual void openProfileSetup();

  private:
    void startPageTimer(float delay, float interval);
    void stopPageTimer();
    // Steps of a page that come before its text: the background change, the end of
    // taps at pages 2 and 5, and the particles of page 5.
    void preparePage(int page);
    // The "tap to go on" line, shown after delay seconds, or hidden.
    void showTapHint(bool shown, float delay);
    void addParticles();
    void fadeInButton(engine::ui::Button* button, float duration);
    void okTapped();
    void startTapped();

    int pageCount = 0;
    bool skipping = false;
    engine::Node* bg00 = nullptr;
    engine::Node* bg01 = nullptr;
    std::array<engine::Node*, kLastPage + 1> pages{};
    engine::ui::Button* btnOk = nullptr;
    engine::ui::Button* btnStart = nullptr;
};
