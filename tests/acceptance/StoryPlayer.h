#pragma once

// A player that goes through the shipped story as a person would, through the headless
// commands (docs/headless.md): it sends one command, reads the reply and decides from
// it. It plays the ways StoryBook plans, finds a follower's first tmeet on the timeline
// however the timeline has filled, and reads back what the save store holds.
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/acceptance/StoryBook.h"

namespace acceptance {

using nlohmann::json;

// Sends one command line and returns its reply.
using Send = std::function<json(const std::string& command)>;

// A command that failed where the player needed it to work, or a screen that did not
// come: the message names the command and the reply.
struct PlayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Paths of the nodes the player taps.
namespace nodes {
inline constexpr const char* kOpenBar = "btnOpen";
std::string choice(int button);  // the reply bar's choice button 0 to 2
std::string dialogButton(const std::string& dialog, const std::string& button);
inline constexpr const char* kHeaderBack = "Header/spriteHead/spriteBack/btnBack";
inline constexpr const char* kHeaderRetry = "Header/spriteHead/spriteRetry/btnRetry";
}  // namespace nodes

class StoryPlayer {
  public:
    explicit StoryPlayer(Send send, const StoryBook& book = StoryBook::shipped());

    // Sends command; throws PlayError when the reply is not ok.
    json operator()(const std::string& command);
    // Sends command and returns the reply, ok or not.
    json attempt(const std::string& command);

    // The stored value of a save key (or its default).
    json value(const std::string& key);
    bool flag(const std::string& key) { return value(key).get<bool>(); }
    int number(const std::string& key) { return value(key).get<int>(); }
    float gauge(int follower);

    // The screen reply (screen, previous, follower, class, transition ...).
    json screen() { return (*this)("screen"); }
    int screenId() { return screen()["screen"].get<int>(); }
    // Runs frames until screen id is on show; throws when it does not come in seconds.
    json waitScreen(int id, double seconds);
    // The name of the front-most dialog on the screen layer (tag 1005); "" when none.
    std::string dialog();
    // Taps button of the front-most dialog, which must be `name`, and lets it fade.
    void tapDialog(const std::string& name, const std::string& button);

    // From the first start of a fresh save: the opening with the profile set up, the
    // timeline of the tutorial with its notice, follower 1's first tmeet, the profile
    // card and the two tutorial pages. Leaves the conversation of follower 1 on show,
    // its reply bar closed.
    void firstStart();
    // On the timeline: scrolls the list until follower's first tmeet is in view, taps it
    // and closes the profile card when the conversation shows one. Leaves the follower's
    // conversation (the mail screen for follower 6 never comes this way) on show.
    void openFromTimeline(int follower);
    // Plays the picks of plan on the conversation (or mail) screen on show, each after
    // opening the bar (the first when barOpen says it is open already), and gives each
    // answer its time.
    void play(const Plan& plan, bool barOpen = false);
    // After a flaming pick: the flaming's ending plays, then the conversation (or mail)
    // screen comes back with the game-over dialog of the flaming.
    void watchFlaming(int conversationScreen);
    // The header's back button, to the timeline.
    void backToTimeline();
    // From the timeline, every tab as a player passes through them: the home page of
    // follower (a tap on the icon of its first tmeet), the conversation list, the news
    // and the article on top of it (when the list has one), my page, and back to the
    // timeline.
    void visitTabs(int follower);
    // On the timeline: taps the post whose text holds line (scrolled into view) and
    // comes back from the post's page to the timeline.
    void readPost(const std::string& line);
    // After the mail's normal end closed: the credits roll. The first roll ends in its
    // closing message (left on show); a later one goes back to returnScreen by itself.
    void watchCredits(bool first, int returnScreen);
    // The true ending's pages, each after a tap, then the fourth tap; leaves the screen
    // it leads to on show (the timeline the first time).
    void readTrueEnding(int leadsTo);

    // Reply lines of follower, 0 .. reply_line_index - 1.
    std::vector<std::string> replyLines(int follower);
    // Timeline entries from index `from` to the newest.
    std::vector<std::string> timelineFrom(int from);
    int timelineIndex() { return number("time_line_index"); }

    const StoryBook& book() const { return book_; }
    // Commands sent so far.
    std::size_t commands() const { return commands_; }

  private:
    // Wheels the timeline until a visible label holding line is well inside the list
    // and returns its path; throws (naming who) when there is none.
    std::string scrollIntoView(const std::string& line, const std::string& who);
    // Sends command ("tap btnTalk"), waits for screen and lets it settle for `settle`
    // seconds of game time.
    void tapTo(const std::string& command, int screen, double settle = 1);

    Send send_;
    const StoryBook& book_;
    std::size_t commands_ = 0;
};

// The story's main way from a first start, the one to the true ending: followers 1 to 5
// flamed one after the other (each found on the timeline), the mail cleared, the
// credits, follower 7 cleared and the true ending, back on the timeline with its dialog
// closed. milestone (when given) is called along the way, with the player between two
// commands: in follower 1's and in follower 2's conversation, on the timeline after the
// fifth flaming, after the credits and after the true ending.
void playMainStory(StoryPlayer& player,
                   const std::function<void(const std::string& where)>& milestone = {});

// Every screen switch, dialog and ending of the story from a first start, as a player
// who wants to see everything goes: follower 1 blocked, cleared and flamed, each of the
// ways back into a conversation (the game-over dialog's, the normal end's and the
// header's retry), a post's page, the tabs (home, the conversation list, the news and
// an article, my page), followers 2 to 5 cleared and flamed, the mail flamed and
// cleared (the credits and their closing message), cleared once more (the credits
// again, back to the mail), the tabs once more, and follower 7 flamed and cleared to
// the true ending.
void playEveryWay(StoryPlayer& player);

// The book's way for follower to goal; throws PlayError when it has none.
Plan planFor(int follower, Goal goal);

}  // namespace acceptance
