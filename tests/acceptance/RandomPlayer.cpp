/*
 * Plays the built game at random inside the test process and checks the invariants after each
 * step, stopping at the first step with a fault. Starting saves come from one scripted run of the
 * main story, snapshotted along the way and shared by later games. Within a game, each step
 * chooses an action from what is on show, sends it as protocol commands, records it and then
 * checks the save, the screen, the answers' timing and the log. Player and game take the same
 * seed, and the digest of commands and replies lets two runs be compared. Totals add up in a
 * RandomStats the caller owns, while a failure carries its last steps and a replay line.
 */
#include "tests/acceptance/RandomPlayer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <random>

#include "app/headless/LogCapture.h"
#include "app/headless/NodePath.h"
#include "app/headless/Session.h"
#include "app/headless/TouchProbe.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Widget.h"
#include "game/GameManager.h"
#include "tests/acceptance/Invariants.h"
#include "tests/acceptance/StoryPlayer.h"

namespace acceptance {

namespace {

// The steps a failure message shows before the failing one.
constexpr std::size_t kShownSteps = 25;

// One game plays the whole main story, and playMainStory calls back at its chosen points. Each
// call adds a state, so the list is the empty save followed by the story's saves in playing order.
// A launch that fails throws, since there would be nothing to start from.
std::vector<StartState> buildStartStates() {
    std::vector<StartState> states;
    states.push_back({"a first start", {}});
    // The seed is fixed, so the starting saves do not depend on the seeds of the random games.
    InProcessGame game({}, 1);
    if (!game.launched()) {
        throw PlayError("the game did not launch");
    }
    StoryPlayer p([&game](const std::string& command) { return game(command); });
    // Each save as the store holds it once the game has quit (the background sequence
    // ran); the story then goes on.
    playMainStory(p, [&](const std::string& where) {
        // The order matters: the snapshot must come after the background sequence has run and
        // before the game is brought back, or it would not be the save a quit leaves behind.
        p("background");
        states.push_back({where, InProcessGame::snapshot()});
        p("foreground 0");
        // Gives the game a moment to run after its return, before the story sends its next
        // command.
        p("advance 0.1");
    });
    return states;
}

// FNV-1a over the game's steps and replies.
void digestInto(std::uint64_t& digest, const std::string& text) {
    // The bytes are read as unsigned: with a signed char, a UTF-8 byte above 127 would be
    // sign-extended and flip the upper bits of the digest too. The multiplication wraps modulo
    // 2^64, which unsigned arithmetic defines.
    for (unsigned char c : text) {
        digest = (digest ^ c) * 1099511628211ull;
    }
}

// What the player types into a focused edit box: plain, multi-byte, spaced, quoted and long texts.
// The quoted one is why takeStep encodes the text as JSON before sending it.
const char* const kTexts[] = {
    "zoz",
    "ほむ",
    "",
    "a",
    "名前をかえてみた",
    "  spaced  ",
    "\"quoted\"",
    "😀😀😀",
    "ｚｏｚ＠ひみつ",
    "0123456789012345678901234567890123456789",
};

// One game from one starting save. start and stats are held by reference and must outlive the
// object; the settings are copied. Random choices all draw from random_, so adding, removing or
// reordering a draw changes what every seed plays from there on.
class RandomGame {
  public:
    RandomGame(const RandomGameSettings& settings, const StartState& start, RandomStats& stats)
        : settings_(settings),
          start_(start),
          stats_(stats),
          random_(settings.seed),
          game_(start.save, settings.seed),
          invariants_(StoryBook::shipped()) {}

    // Runs steps until the count is reached or one fails. A game that does not launch returns
    // early: it is not counted in the stats and its result gets no digest from here.
    RandomGameResult play() {
        RandomGameResult result;
        if (!game_.launched()) {
            result.failure = failure(0, "the game did not launch");
            return result;
        }
        // Taken out here so that checkAfter judges the first step by what was logged since the
        // launch.
        game_.session().log().take(dropped_);  // the launch's lines
        const std::int64_t started = game_.session().unixSeconds();
        for (int step = 1; step <= settings_.steps && result.failure.empty(); ++step) {
            // Cleared before each step because send only ever sets it; a fault left over would be
            // blamed on the next step.
            stepFault_.clear();
            const std::string done = takeStep();
            // Recorded before the check, so the list in a failure message ends with the failing
            // step itself.
            remember(step, done);
            result.failure = checkAfter(step);
            ++stats_.steps;
        }
        stats_.checks += invariants_.checks();
        stats_.simulatedSeconds += static_cast<double>(game_.session().unixSeconds() - started);
        ++stats_.games;
        result.digest = digest_;
        return result;
    }

  private:
    // A whole number from 0 to below - 1, so pick(60) gives 0 to 59. below must be at least 1:
    // zero would wrap around to the largest value. The standard leaves the distributions'
    // algorithms open, so a seed repeats its choices only with the same standard library.
    std::uint64_t pick(std::uint64_t below) {
        return std::uniform_int_distribution<std::uint64_t>(0, below - 1)(random_);
    }
    double between(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    // The draw is from 0 up to but not including 1, so chance(0.3) is true for about three calls
    // in ten.
    bool chance(double p) { return between(0, 1) < p; }

    // Sends command; a reply that is no protocol reply at all, or an internal error, is
    // a fault of the step.
    nlohmann::json send(const std::string& command) {
        // Command and reply both enter the digest, so two runs differ in it even when they sent
        // the same commands but the game answered otherwise.
        nlohmann::json reply = game_(command);
        digestInto(digest_, command);
        digestInto(digest_, reply.dump());
        if (!reply.is_object() || !reply.contains("ok")) {
            stepFault_ = "\"" + command + "\" got no reply";
        } else if (!reply.value("ok", false) &&
                   reply.value("error", "").rfind("internal error", 0) == 0) {
            // An ordinary refusal, with ok false and another error, is no fault: a random player
            // is bound to try things that cannot be done. If several commands of a step fail, the
            // last fault is the one kept.
            stepFault_ = "\"" + command + "\": " + reply["error"].get<std::string>();
        }
        return reply;
    }

    engine::Director& director() { return game_.director(); }

    // Whether a touch could arrive at all now. While a transition runs or touches are switched
    // off, takeStep can only let time pass; in the background it can only return.
    bool touchable() {
        engine::Scene* scene = director().getRunningScene();
        return scene != nullptr && !game_.session().inBackground() &&
               dynamic_cast<engine::TransitionScene*>(scene) == nullptr &&
               director().getTouchDispatcher().isEnabled();
    }

    // The widgets of the running scene a finger on their centre would reach first.
    std::vector<engine::ui::Widget*> tappable(const std::function<bool(engine::Node*)>& keep) {
        // Works in three passes: collect the widgets of the whole tree, drop those that are
        // disabled, hidden, off the window or clipped, then keep those a touch really reaches. The
        // result is in random order, so its front is already a random choice. The pointers are
        // good only until the next command, which may rebuild the scene.
        engine::Scene* root = director().getRunningScene();
        std::vector<engine::ui::Widget*> all;
        std::function<void(engine::Node*)> collect = [&](engine::Node* node) {
            for (engine::Node* child : headless::childrenOf(node)) {
                if (auto* widget = dynamic_cast<engine::ui::Widget*>(child)) {
                    all.push_back(widget);
                }
                collect(child);
            }
        };
        collect(root);
        std::vector<engine::ui::Widget*> candidates;
        for (engine::ui::Widget* w : all) {
            if (!w->isTouchEnabled() || !w->isEnabled() || !w->isVisibleInTree() ||
                !w->isRunning() || !keep(w)) {
                continue;
            }
            const engine::Vec2 centre = headless::worldCentre(*w);
            if (!headless::isOnWindow(director(), centre)) {
                continue;
            }
            // A widget scrolled out of its list still counts as visible, so each clipping ancestor
            // is asked whether its box holds the centre; one that does not is enough to rule the
            // widget out.
            bool clipped = false;
            for (const engine::Node* p = w->getParent(); p != nullptr && !clipped;
                 p = p->getParent()) {
                clipped = p->isClippingEnabled() && !headless::worldBox(*p).containsPoint(centre);
            }
            if (!clipped) {
                candidates.push_back(w);
            }
        }
        // Shuffled before the cap of eight below, or the widgets early in the tree would be the
        // only ones ever offered on a crowded screen.
        std::shuffle(candidates.begin(), candidates.end(), random_);
        // Uncovered: the first widget a touch there reaches is this one or its own.
        std::vector<engine::ui::Widget*> out;
        for (engine::ui::Widget* w : candidates) {
            const auto claimants = headless::claimantsAt(root, headless::worldCentre(*w));
            if (!claimants.empty() &&
                (claimants.front() == w || headless::isAncestor(w, claimants.front(), root) ||
                 headless::isAncestor(claimants.front(), w, root))) {
                out.push_back(w);
                if (out.size() == 8) {
                    break;  // enough to choose from
                }
            }
        }
        return out;
    }

    std::string tapWidget(engine::ui::Widget* widget, bool footer) {
        // The path is worked out before the tap, as the tap may remove the widget. The count goes
        // up before the reply is known, so a widget that refuses taps also loses its turn to
        // others.
        const std::string path = headless::pathOf(director().getRunningScene(), widget);
        ++tapped_[path];
        const nlohmann::json reply = send("tap " + path);
        ++(footer ? stats_.footerTaps : stats_.taps);
        if (!reply.value("ok", false)) {
            ++stats_.refusedTaps;
            return "tap " + path + " (refused: " + reply.value("error", "") + ")";
        }
        return "tap " + path;
    }

    // Lets a little time pass after an action, as between two touches: at least a frame.
    std::string pause() {
        // The command gets six decimals but the step's text only four characters: a sixtieth is
        // sent as 0.016667 and shown as 0.01 s.
        const double seconds = chance(0.3) ? 1.0 / 60 : between(0.05, 1.0);
        send("advance " + std::to_string(seconds));
        return " + " + std::to_string(seconds).substr(0, 4) + " s";
    }

    std::string wait() {
        ++stats_.waits;
        // Half of the waits stay under a second, 38% last 1 to 5 s, 10.5% last 5 to 20 s and 1.5%
        // last 20 to 120 s. That averages just under 4 s, while long timers still get their chance
        // to run out.
        const double r = between(0, 1);
        const double seconds = r < 0.5     ? between(0.1, 1)
                               : r < 0.88  ? between(1, 5)
                               : r < 0.985 ? between(5, 20)
                                           : between(20, 120);
        send("advance " + std::to_string(seconds));
        return "advance " + std::to_string(seconds);
    }

    std::string awayAndBack() {
        ++stats_.backgrounds;
        const double r = between(0, 1);
        // Half of the trips last under a minute, 30% up to about an hour, 15% from an hour to
        // about three days, and 5% go back by up to an hour, as when the clock is set back. pick
        // is unsigned, so the cast must come before the minus: 100 becomes -100 instead of a huge
        // number.
        const long long away = r < 0.5    ? static_cast<long long>(pick(60))
                               : r < 0.8  ? static_cast<long long>(60 + pick(3600))
                               : r < 0.95 ? static_cast<long long>(3600 + pick(3 * 86400))
                                          : -static_cast<long long>(pick(3600));
        send("background");
        send("foreground " + std::to_string(away));
        return "background, foreground " + std::to_string(away) + pause();
    }

    std::string takeStep() {
        if (!touchable()) {
            return game_.session().inBackground() ? awayAndBack() : wait();
        }
        // A focused box gets text six times in ten; otherwise the step goes on below with the box
        // still focused, so taps and trips away also happen in the middle of typing.
        if (engine::ui::EditBox* box = engine::ui::EditBox::getFocused();
            box != nullptr && chance(0.6)) {
            ++stats_.texts;
            const std::string text = kTexts[pick(std::size(kTexts))];
            std::string done = "text " + text;
            send("text " + nlohmann::json(text).dump());
            if (chance(0.7)) {
                send("key return");
                done += ", return";
            }
            return done + pause();
        }
        // One draw picks the action by rising thresholds: 15% wait, 4% trip away, 12% footer tab,
        // 6% tap anywhere, 7% wheel or swipe, and the remaining 56% a widget.
        const double r = between(0, 1);
        if (r < 0.15) {
            return wait();
        }
        if (r < 0.19) {
            return awayAndBack();
        }
        if (r < 0.31) {
            const auto footer = tappable([](engine::Node* n) {
                for (; n != nullptr; n = n->getParent()) {
                    if (n->getName() == "Footer") {
                        return true;
                    }
                }
                return false;
            });
            // Without a reachable footer tab the step falls through, and as r is below 0.31 it
            // also passes the next test: r = 0.25 then becomes a tap anywhere.
            if (!footer.empty()) {
                const std::string done = tapWidget(footer.front(), true);
                return done + pause();
            }
        }
        if (r < 0.37) {
            ++stats_.tapsAnywhere;
            const int x = static_cast<int>(pick(640)), y = static_cast<int>(pick(1136));
            send("tap-at " + std::to_string(x) + " " + std::to_string(y));
            return "tap-at " + std::to_string(x) + " " + std::to_string(y) + pause();
        }
        if (r < 0.44) {
            const int y = 150 + static_cast<int>(pick(800));
            if (chance(0.5)) {
                ++stats_.wheels;
                // From -10 to 10 notches; 0 is possible and is sent like the others.
                const int notches = static_cast<int>(pick(21)) - 10;
                send("wheel 320 " + std::to_string(y) + " " + std::to_string(notches));
                return "wheel " + std::to_string(notches) + pause();
            }
            ++stats_.swipes;
            const int to = 150 + static_cast<int>(pick(800));
            send("drag 320 " + std::to_string(y) + " 330 " + std::to_string(to) + " 0.2");
            return "drag " + std::to_string(y) + " to " + std::to_string(to) + pause();
        }
        // A conversation is mostly its reply bar: open it, pick one of its choices.
        const int screen = GameManager::getInstance()->currentScreenId;
        // Four times in ten, or when no bar button can be reached, the step goes on to any widget,
        // so the header and the rest of a conversation screen are tried too.
        if ((screen == ScreenId::Reply || screen == ScreenId::Mail) && chance(0.6)) {
            const auto bar = tappable([](engine::Node* n) {
                return n->getName() == "btnOpen" || n->getName().rfind("btnChoice", 0) == 0;
            });
            if (!bar.empty()) {
                const std::string done = tapWidget(bar.front(), false);
                return done + pause();
            }
        }
        const auto widgets = tappable([](engine::Node*) { return true; });
        if (widgets.empty()) {
            return wait();
        }
        // Of the few drawn, the one tapped least so far in this game, so that a screen
        // full of buttons does not keep the player to itself.
        engine::ui::Widget* least = widgets.front();
        // The largest value makes the first widget win its comparison. Ties keep the earlier one,
        // which the shuffle made random: with counts 3, 0, 0 the second is tapped. A path not
        // tapped before is entered with 0.
        std::size_t fewest = SIZE_MAX;
        for (engine::ui::Widget* w : widgets) {
            const std::size_t n = tapped_[headless::pathOf(director().getRunningScene(), w)];
            if (n < fewest) {
                fewest = n;
                least = w;
            }
        }
        const std::string done = tapWidget(least, false);
        return done + pause();
    }

    void remember(int step, const std::string& done) {
        const int screen = GameManager::getInstance()->currentScreenId;
        ++stats_.stepsByScreen[screen];
        recent_.push_back(std::to_string(step) + ": " + done + " -> screen " +
                          std::to_string(screen));
        if (settings_.trace) {
            std::printf("seed %llu %s\n", static_cast<unsigned long long>(settings_.seed),
                        recent_.back().c_str());
        }
        // Trimmed after adding, so the newest 25 stay: a failure at step 40 lists steps 16 to 40.
        if (recent_.size() > kShownSteps) {
            recent_.pop_front();
        }
    }

    // Gathers the faults of all the checks before reporting, so one message shows everything wrong
    // after the step. An empty string means no fault and lets play go on.
    std::string checkAfter(int step) {
        std::vector<std::string> faults;
        if (!stepFault_.empty()) {
            faults.push_back(stepFault_);
        }
        for (const std::string& f : invariants_.checkSave(InProcessGame::store())) {
            faults.push_back(f);
        }
        std::vector<std::string> screen =
            invariants_.checkScreen(director(), game_.session().inBackground());
        // A switch made in the last frame shows from the next one.
        for (int frame = 0; frame < 2 && !screen.empty(); ++frame) {
            // Only a fault that is still there after two more frames is reported. These frames
            // move the game on, so the answers and the log are checked after them and cover them
            // as well.
            game_.session().frame();
            screen = invariants_.checkScreen(director(), game_.session().inBackground());
        }
        faults.insert(faults.end(), screen.begin(), screen.end());
        for (const std::string& f :
             invariants_.checkAnswers(InProcessGame::store(), game_.session().frames(),
                                      game_.session().frameInterval())) {
            faults.push_back(f);
        }
        for (const headless::LogCapture::Line& line : game_.session().log().take(dropped_)) {
            if (line.level == engine::LogLevel::Error) {
                faults.push_back("the game logged an error: " + line.tag + ": " + line.message);
            }
        }
        if (faults.empty()) {
            return "";
        }
        std::string message;
        for (const std::string& f : faults) {
            message += "  " + f + "\n";
        }
        return failure(step, message);
    }

    std::string failure(int step, const std::string& what) {
        std::string text = "seed " + std::to_string(settings_.seed) + ", start \"" + start_.name +
                           "\", step " + std::to_string(step) + ":\n" + what + "steps before:\n";
        for (const std::string& line : recent_) {
            text += "  " + line + "\n";
        }
        // Large enough for the longest values: a 20-digit seed and an 11-character step count make
        // about 140 characters.
        char replay[160];
        std::snprintf(
            replay, sizeof replay,
            "replay: LUMORA_RANDOM_SEED=%llu LUMORA_RANDOM_GAMES=1 LUMORA_RANDOM_STEPS=%d "
            "tests/acceptance/random_player_tests\n",
            static_cast<unsigned long long>(settings_.seed), settings_.steps);
        return text + replay;
    }

    const RandomGameSettings settings_;
    // Refers to the caller's state; those from startStates live until the program ends.
    const StartState& start_;
    RandomStats& stats_;
    std::mt19937_64 random_;
    InProcessGame game_;
    Invariants invariants_;
    std::deque<std::string> recent_;
    // Keyed by path and not by pointer, so a button keeps its count when its screen is left and
    // built again.
    std::map<std::string, std::size_t> tapped_;  // taps by node path
    std::string stepFault_;
    std::uint64_t digest_ = 1469598103934665603ull;
    std::size_t dropped_ = 0;
};

}  // namespace

// The story is played on the first call only and the states are kept for the whole program. If
// building them throws, nothing is kept and the next call tries again.
const std::vector<StartState>& startStates() {
    static const std::vector<StartState> states = buildStartStates();
    return states;
}

std::string RandomStats::summary() const {
    char text[512];
    std::snprintf(
        text, sizeof text,
        "%llu games, %llu steps, %llu invariant checks, %.0f s simulated; taps %llu "
        "(%llu refused), footer tabs %llu, taps anywhere %llu, wheels %llu, swipes "
        "%llu, texts %llu, waits %llu, trips to the background %llu",
        static_cast<unsigned long long>(games), static_cast<unsigned long long>(steps),
        static_cast<unsigned long long>(checks), simulatedSeconds,
        static_cast<unsigned long long>(taps), static_cast<unsigned long long>(refusedTaps),
        static_cast<unsigned long long>(footerTaps), static_cast<unsigned long long>(tapsAnywhere),
        static_cast<unsigned long long>(wheels), static_cast<unsigned long long>(swipes),
        static_cast<unsigned long long>(texts), static_cast<unsigned long long>(waits),
        static_cast<unsigned long long>(backgrounds));
    // The counts by screen are appended outside the buffer, as their number depends on how many
    // screens were seen.
    std::string out = text;
    out += "; steps by screen:";
    for (const auto& [screen, count] : stepsByScreen) {
        out += " " + std::to_string(screen) + ":" + std::to_string(count);
    }
    return out;
}

RandomGameResult playRandomGame(const RandomGameSettings& settings, const StartState& start,
                                RandomStats& stats) {
    // The game is a temporary, so it is torn down before the caller goes on with the result.
    return RandomGame(settings, start, stats).play();
}

}  // namespace acceptance
