/*
 * Checks a running game against rules that must hold at any moment, and returns a readable message
 * for each broken one, so an empty list means that all held. checkSave compares the store's keys,
 * counts and flags with one another and leaves the content of lines to the story book.
 * checkAnswers remembers the waits between calls, so it has to be called repeatedly on the same
 * object as the game advances. checkScreen compares the current screen id with the scene that is
 * running.
 */
#include "tests/acceptance/Invariants.h"

#include <charconv>
#include <map>
#include <set>
#include <string_view>

#include "app/headless/NodePath.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/store/KeyValueStore.h"
#include "game/BookRules.h"
#include "game/GameManager.h"
#include "game/ReplyRules.h"
#include "game/SaveKeys.h"
#include "tests/acceptance/StoryBook.h"

namespace acceptance {

namespace {

// Reads a whole number from the front of text and moves past it; false when none is
// there.
bool readNumber(std::string_view& text, int& out) {
    // "12_3" gives 12 and leaves "_3". A minus sign is accepted, but a leading space or plus is
    // not. A number too large for int also counts as a failure, and on failure text is not moved.
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, out);
    if (error != std::errc() || next == text.data()) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(next - text.data()));
    return true;
}

// "reply_line<f>_<i>" -> f, i.
bool replyLineKey(std::string_view key, int& follower, int& index) {
    // "reply_line3_12" gives 3 and 12, while "reply_line3_12x" is refused because nothing may
    // follow the index. follower can already be overwritten when the result is false.
    constexpr std::string_view kPrefix = "reply_line";
    if (!key.starts_with(kPrefix)) {
        return false;
    }
    key.remove_prefix(kPrefix.size());
    if (!readNumber(key, follower) || !key.starts_with('_')) {
        return false;
    }
    key.remove_prefix(1);
    return readNumber(key, index) && key.empty();
}

// "time_line<i>" -> i.
bool timeLineKey(std::string_view key, int& index) {
    constexpr std::string_view kPrefix = "time_line";
    if (!key.starts_with(kPrefix)) {
        return false;
    }
    key.remove_prefix(kPrefix.size());
    return readNumber(key, index) && key.empty();
}

// "" when the stored indexes are exactly 0 .. count - 1.
std::string listFault(const std::set<int>& stored, int count) {
    // Must come first, since the cast to size_t below would turn a negative count into a huge one.
    if (count < 0) {
        return "its count is " + std::to_string(count);
    }
    // A set holds no duplicates, so the right size together with a first entry of 0 and a last of
    // count - 1 leaves no room for a gap. With count 3, {0, 1, 2} passes, but {0, 1, 3} fails on
    // its last entry.
    if (stored.size() == static_cast<std::size_t>(count) &&
        (stored.empty() || (*stored.begin() == 0 && *stored.rbegin() == count - 1))) {
        return "";
    }
    // Names the lowest gap: {0, 1, 3} with count 3 reports entry 2.
    for (int i = 0; i < count; ++i) {
        if (!stored.count(i)) {
            return "its count is " + std::to_string(count) + " but entry " + std::to_string(i) +
                   " is missing";
        }
    }
    // The set cannot be empty here: an empty one either matched count 0 above or was reported as
    // missing entry 0.
    return "its count is " + std::to_string(count) + " but entry " +
           std::to_string(*stored.rbegin()) + " is stored above it";
}

}  // namespace

// Counts the condition whether or not it holds, so the total shows how much was really checked.
// Callers build the message in both cases.
void Invariants::expect(bool ok, std::vector<std::string>& faults, const std::string& message) {
    ++checks_;
    if (!ok) {
        faults.push_back(message);
    }
}

std::vector<std::string> Invariants::checkSave(const engine::KeyValueStore& store) {
    std::vector<std::string> faults;
    std::map<int, std::set<int>> replyLines;
    std::set<int> timeLines;
    for (const std::string& key : store.allKeys()) {
        int follower = 0, index = 0;
        if (replyLineKey(key, follower, index)) {
            expect(follower >= 1 && follower <= bookRules::kFollowers, faults,
                   key + " belongs to no follower");
            // A follower number out of range is reported just above and then ignored, as the loop
            // below visits 1 to kFollowers.
            replyLines[follower].insert(index);
        } else if (timeLineKey(key, index)) {
            timeLines.insert(index);
        }
    }

    const bool tutorialEnd = store.getBoolForKey(saveKey::kTutorialEnd, false);
    for (int f = 1; f <= bookRules::kFollowers; ++f) {
        const std::string name = "follower " + std::to_string(f);
        const int count = store.getIntegerForKey(saveKey::replyLineIndex(f), 0);
        // Indexing the map makes an empty set for a follower without stored lines, so a count
        // above 0 is then reported as missing entry 0.
        const std::string fault = listFault(replyLines[f], count);
        expect(fault.empty(), faults, name + "'s reply lines: " + fault);

        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i) {
            // An absent line is read as an empty one, which keeps each position in lines equal to
            // its stored index for the conversation check.
            lines.push_back(store.getStringForKey(saveKey::replyLine(f, i), ""));
            const std::string bad = book_.checkReplyLine(f, lines.back());
            expect(bad.empty(), faults,
                   saveKey::replyLine(f, i) + " \"" + lines.back() + "\": " + bad);
        }
        const std::string talk = book_.checkConversation(f, lines);
        expect(talk.empty(), faults, name + "'s conversation: " + talk);

        const bool clearNow = store.getBoolForKey(saveKey::followerClearNow(f), false);
        const bool fireNow = store.getBoolForKey(saveKey::followerFireNow(f), false);
        expect(!(clearNow && fireNow), faults, name + " is cleared and flamed at once");
        // Written as an implication: the "now" flag requires the lasting one, but the lasting one
        // may be set alone.
        expect(!clearNow || store.getBoolForKey(saveKey::followerClear(f), false), faults,
               name + " is cleared now but was never cleared");
        expect(!fireNow || store.getBoolForKey(saveKey::followerFire(f), false), faults,
               name + " is flamed now but was never flamed");
        // Only the tutorial writes lines of a follower not yet released (follower 1's
        // opening message, each time its conversation opens).
        expect(count == 0 || store.getBoolForKey(saveKey::followerRelease(f), false) ||
                   (f == 1 && !tutorialEnd),
               faults, name + " has reply lines but was never released");

        const std::string gaugeKey = saveKey::followerFireGauge(f);
        // A gauge that was never stored is not judged. Both limits count as valid values.
        if (store.hasKey(gaugeKey)) {
            const float gauge = store.getFloatForKey(gaugeKey, 0);
            expect(gauge >= bookRules::kGaugeMin && gauge <= bookRules::kGaugeMax, faults,
                   gaugeKey + " is " + std::to_string(gauge));
        }
    }

    const int count = store.getIntegerForKey(saveKey::kTimeLineIndex, 0);
    const std::string fault = listFault(timeLines, count);
    expect(fault.empty(), faults, "the timeline: " + fault);
    std::string entry;
    for (int i = 0; i < count; ++i) {
        store.copyStringForKey(saveKey::timeLine(i), entry);
        const std::string bad = book_.checkTimelineEntry(entry);
        expect(bad.empty(), faults, saveKey::timeLine(i) + " \"" + entry + "\": " + bad);
    }
    return faults;
}

std::vector<std::string> Invariants::checkAnswers(const engine::KeyValueStore& store,
                                                  std::uint64_t frames, double frameSeconds) {
    // An answer is due three ticks after the pick; a tick missed while a screen is swapped
    // is made up by the next screen's.
    constexpr double kLongestWait = 8;
    std::vector<std::string> faults;
    for (int f = 1; f <= bookRules::kFollowers; ++f) {
        Wait& wait = waits_[f];
        // Once the follower no longer waits, the record is reset, so the next wait is timed from
        // its own start.
        if (!replyRules::isWaitReply(store, f)) {
            wait = Wait();
            continue;
        }
        const int lines = store.getIntegerForKey(saveKey::replyLineIndex(f), 0);
        // A changed line count means a new wait, timed from the current frame. The first call that
        // sees it therefore only records it and checks nothing.
        if (wait.lines != lines) {
            wait = {lines, frames};
            continue;
        }
        // frames must not run backwards between calls, as the subtraction is unsigned. With 0.5 s
        // per frame and a wait since frame 100, frame 116 gives 8 s and passes, while frame 117
        // gives 8.5 s and fails.
        const double waited = static_cast<double>(frames - wait.since) * frameSeconds;
        expect(waited <= kLongestWait, faults,
               "follower " + std::to_string(f) + " has waited " + std::to_string(waited) +
                   " s of running game for the answer to reply line " + std::to_string(lines - 1) +
                   " (reply_time " +
                   std::to_string(store.getIntegerForKey(saveKey::replyTime(f), 0)) + ")");
    }
    return faults;
}

std::vector<std::string> Invariants::checkScreen(engine::Director& director, bool inBackground) {
    std::vector<std::string> faults;
    const int screen = GameManager::getInstance()->currentScreenId;
    const std::string name = ScreenId::className(screen);
    expect(!name.empty(), faults,
           "the current screen id " + std::to_string(screen) + " is unknown");
    engine::Scene* scene = director.getRunningScene();
    expect(scene != nullptr, faults, "no scene is running");
    // An unknown name or an absent scene has already been reported. In the background or during a
    // transition the layer check is skipped without a fault, because the running scene need not
    // hold the current screen then.
    if (name.empty() || scene == nullptr || inBackground ||
        dynamic_cast<engine::TransitionScene*>(scene) != nullptr) {
        return faults;
    }
    bool built = false;
    // Looks at direct children only: the screen's layer must sit immediately under the scene, and
    // one match is enough.
    for (const engine::Node* child : scene->getChildren()) {
        built = built || headless::typeName(*child) == name;
    }
    expect(built, faults,
           "screen " + std::to_string(screen) + " (" + name +
               ") is current but the running scene holds no such layer");
    return faults;
}

}  // namespace acceptance
