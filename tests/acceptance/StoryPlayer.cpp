#include "tests/acceptance/StoryPlayer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/base/Log.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "tests/headless/ConversationScript.h"

namespace acceptance {

namespace {

// The timeline list lies between the footer and the header, in window points.
constexpr double kListBottom = 75, kListTop = 1020;
// A label whose centre lies this far inside the list is tapped; otherwise the list is
// wheeled until it does.
constexpr double kMargin = 40;
constexpr double kWheelPoints = 60;  // what one wheel notch scrolls
// Bounds the search in openFromTimeline, so a list that stops scrolling ends in an error and not
// in an endless loop.
constexpr int kMostWheels = 40;

std::string shown(const json& reply) {
    std::string text = reply.dump();
    return text.size() > 600 ? text.substr(0, 600) + "..." : text;
}

}  // namespace

std::string nodes::choice(int button) {
    return headless::test::steps::choiceButton(button);
}

std::string nodes::dialogButton(const std::string& dialog, const std::string& button) {
    return dialog + "/bg/spriteDialog/" + button;
}

StoryPlayer::StoryPlayer(Send send, const StoryBook& book) : send_(std::move(send)), book_(book) {}

// The count goes up before the send, so a command that fails or throws is counted too.
json StoryPlayer::attempt(const std::string& command) {
    ++commands_;
    return send_(command);
}

json StoryPlayer::operator()(const std::string& command) {
    json reply = attempt(command);
    // A reply that lacks the ok field counts as failed.
    if (!reply.value("ok", false)) {
        throw PlayError("\"" + command + "\" failed: " + shown(reply));
    }
    return reply;
}

json StoryPlayer::value(const std::string& key) {
    return (*this)("get " + key)["value"];
}

float StoryPlayer::gauge(int follower) {
    return value(saveKey::followerFireGauge(follower)).get<float>();
}

json StoryPlayer::waitScreen(int id, double seconds) {
    json reply = attempt("wait-screen " + std::to_string(id) + " " + std::to_string(seconds));
    if (!reply.value("ok", false)) {
        throw PlayError("screen " + std::to_string(id) + " (" + ScreenId::className(id) +
                        ") did not come: " + shown(reply) + "; " + shown(screen()) +
                        (dialog().empty() ? "" : "; dialog " + dialog()));
    }
    return reply;
}

// A failed lookup of the tag means that no dialog is open, which is a normal answer here, hence
// attempt. A dialog node without a name reads as "?" so that it is not taken for none.
std::string StoryPlayer::dialog() {
    const json reply = attempt("tree #1005");
    return reply.value("ok", false) ? reply["tree"].value("name", "?") : "";
}

// The name is checked before the tap, so an unexpected dialog is reported by its own name and not
// as a button path that was not found.
void StoryPlayer::tapDialog(const std::string& name, const std::string& button) {
    const std::string front = dialog();
    if (front != name) {
        throw PlayError("the dialog on show is \"" + front + "\", not " + name + ": " +
                        shown(screen()));
    }
    (*this)("tap " + nodes::dialogButton(name, button));
    (*this)("advance 0.5");
}

void StoryPlayer::firstStart() {
    waitScreen(ScreenId::Opening, 20);
    // The OK button comes with the third page; the profile set-up it opens keeps the
    // defaults.
    (*this)("advance 12");
    (*this)("tap btnOk");
    (*this)("advance 1");
    (*this)("tap ProfileLayer/bg/btnOk");
    // Three more pages, the last with the start button.
    (*this)("advance 8");
    (*this)("tap btnStart");
    waitScreen(ScreenId::TimeLine, 5);
    (*this)("advance 0.5");
    tapDialog("DialogTmeetNotice", "btnClose");
    (*this)("tap-text " + book_.firstTmeetLine(1));
    waitScreen(ScreenId::Reply, 5);
    // The profile card, then the two pages about the gauge.
    for (const char* name : {"DialogProfile", "DialogTutorial00", "DialogTutorial01"}) {
        (*this)("advance 0.5");
        // Since tapDialog insists on the name, the three must come up in exactly this order.
        tapDialog(name, "btnClose");
    }
}

void StoryPlayer::openFromTimeline(int follower) {
    const std::string line = book_.firstTmeetLine(follower);
    scrollIntoView(line, "follower " + std::to_string(follower) + "'s first tmeet");
    (*this)("tap-text " + line);
    waitScreen(ScreenId::Reply, 5);
    (*this)("advance 0.5");
    if (dialog() == "DialogProfile") {
        tapDialog("DialogProfile", "btnClose");
    }
}

std::string StoryPlayer::scrollIntoView(const std::string& line, const std::string& who) {
    for (int wheels = 0;; ++wheels) {
        const json found = (*this)("find " + line);
        double best = NAN;
        std::string path;
        for (const json& match : found["matches"]) {
            if (!match.value("visible", false)) {
                continue;
            }
            const double y = match["y"].get<double>();
            // The one nearest the middle of the list.
            if (std::isnan(best) || std::abs(y - 550) < std::abs(best - 550)) {
                best = y;
                path = match.value("path", "");
            }
        }
        if (std::isnan(best)) {
            throw PlayError(who + " is not on the timeline: " + shown(found));
        }
        if (best > kListBottom + kMargin && best < kListTop - kMargin) {
            return path;
        }
        if (wheels == kMostWheels) {
            throw PlayError(who + " did not scroll into view: " + shown(found));
        }
        // Positive notches move the content down.
        const long notches = std::lround((best - 550) / kWheelPoints);
        (*this)("wheel 320 500 " + std::to_string(notches == 0 ? (best < 550 ? -1 : 1) : notches));
        (*this)("advance 0.5");
    }
}

void StoryPlayer::readPost(const std::string& line) {
    scrollIntoView(line, "the post \"" + line + "\"");
    (*this)("tap-text " + line);
    waitScreen(ScreenId::Detail, 5);
    (*this)("advance 1");
    backToTimeline();
}

void StoryPlayer::visitTabs(int follower) {
    // A post's text and icon are the n-th of their names on the timeline ("text[n]",
    // "icon[n]"): every post has one of each.
    const std::string text = scrollIntoView(
        book_.firstTmeetLine(follower), "follower " + std::to_string(follower) + "'s first tmeet");
    const std::size_t open = text.rfind('[');
    const std::string index = open == std::string::npos ? "" : text.substr(open);
    tapTo("tap icon" + index + "/iconButton", ScreenId::Home);
    tapTo("tap btnTalk", ScreenId::Talk);
    tapTo("tap btnNews", ScreenId::News);
    // The newest article, when a flaming has made one.
    if (attempt("tap-text 【")["ok"].get<bool>()) {
        waitScreen(ScreenId::NewsDetail, 5);
        (*this)("advance 1");
        tapTo(std::string("tap ") + nodes::kHeaderBack, ScreenId::News);
    }
    tapTo("tap btnMypage", ScreenId::MyPage);
    tapTo("tap btnTimeline", ScreenId::TimeLine, 0.5);
}

void StoryPlayer::tapTo(const std::string& command, int screen, double settle) {
    (*this)(command);
    waitScreen(screen, 5);
    (*this)("advance " + engine::formatString("%g", settle));
}

void StoryPlayer::play(const Plan& plan, bool barOpen) {
    std::vector<int> buttons;
    for (const bookPaths::Step& pick : plan.picks) {
        buttons.push_back(pick.choice);
    }
    // Only the button numbers are passed on; the set in each pick is not compared with what the
    // screen offers. The player itself is the sender.
    headless::test::steps::pickButtons(*this, buttons, barOpen);
}

// Leaves the game-over dialog open, so the caller has to close it before using the header.
void StoryPlayer::watchFlaming(int conversationScreen) {
    waitScreen(ScreenId::FireEnding, 5);
    waitScreen(conversationScreen, 60);
    (*this)("advance 0.5");
    if (dialog() != "DialogGameOver") {
        throw PlayError("the flaming's game-over dialog is not on show but \"" + dialog() + "\"");
    }
}

void StoryPlayer::backToTimeline() {
    (*this)(std::string("tap ") + nodes::kHeaderBack);
    waitScreen(ScreenId::TimeLine, 3);
    (*this)("advance 0.5");
}

void StoryPlayer::watchCredits(bool first, int returnScreen) {
    waitScreen(ScreenId::EndRoll, 5);
    // A later roll returns by itself, so waiting for the screen is enough. The first one stays on
    // the credits under a dialog and has to be polled for.
    if (!first) {
        waitScreen(returnScreen, 300);
        return;
    }
    // Looks every 5 seconds. The limit is tested before each advance, so the last look comes after
    // 61 advances, 305 seconds in.
    for (int waited = 0; dialog() != "DialogNormal"; waited += 5) {
        if (waited > 300) {
            throw PlayError("the credits did not end in their closing message");
        }
        (*this)("advance 5");
    }
}

void StoryPlayer::readTrueEnding(int leadsTo) {
    waitScreen(ScreenId::TrueEnding, 5);
    (*this)("advance 1");
    // Three pages; the last text of the third fades in over about 3 s before the
    // fourth tap is taken.
    for (int page = 1; page <= 3; ++page) {
        (*this)("tap-at 320 568");
        (*this)("advance 0.5");
    }
    (*this)("advance 3.5");
    (*this)("tap-at 320 568");
    // The fourth tap came 0.5 + 3.5 = 4 seconds after the third, past the 3 second fade; an
    // earlier one would not be taken and this wait would run out.
    waitScreen(leadsTo, 5);
}

std::vector<std::string> StoryPlayer::replyLines(int follower) {
    std::vector<std::string> lines;
    // The stored index is one past the last line, so 0 gives an empty list.
    const int count = number(saveKey::replyLineIndex(follower));
    for (int i = 0; i < count; ++i) {
        lines.push_back(value(saveKey::replyLine(follower, i)).get<std::string>());
    }
    return lines;
}

// Noting timelineIndex() before an action and passing it here gives just the entries that the
// action added; a from at or past the end gives none.
std::vector<std::string> StoryPlayer::timelineFrom(int from) {
    std::vector<std::string> entries;
    const int count = timelineIndex();
    for (int i = from; i < count; ++i) {
        entries.push_back(value(saveKey::timeLine(i)).get<std::string>());
    }
    return entries;
}

// Plans from the shipped book, which is also the default book of a StoryPlayer.
Plan planFor(int follower, Goal goal) {
    std::optional<Plan> plan = StoryBook::shipped().plan(follower, goal);
    if (!plan) {
        throw PlayError("the book has no way for follower " + std::to_string(follower) + " to " +
                        goalName(goal));
    }
    return *plan;
}

namespace {

// plan's first `count` picks, or the rest after them.
Plan head(Plan plan, std::size_t count) {
    // The min keeps resize from padding a short plan with default picks: with count 5, a plan of 3
    // picks stays at 3 and its tail is empty. The end fields still describe the whole plan.
    plan.picks.resize(std::min(count, plan.picks.size()));
    return plan;
}

Plan tail(Plan plan, std::size_t count) {
    plan.picks.erase(plan.picks.begin(), plan.picks.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                  count, plan.picks.size())));
    return plan;
}

}  // namespace

void playMainStory(StoryPlayer& p, const std::function<void(const std::string&)>& milestone) {
    const auto reached = [&](const std::string& where) {
        if (milestone) {
            milestone(where);
        }
    };
    // The picks played before the milestone in the middle of a conversation.
    constexpr std::size_t kUnderWay = 5;

    p.firstStart();
    // The first pick of follower 1 is played with barOpen set because of this tap.
    p(std::string("tap ") + nodes::kOpenBar);
    p("advance 0.5");
    for (int f = 1; f <= 5; ++f) {
        const Plan flame = planFor(f, Goal::Flame);
        // firstStart already left follower 1's conversation open; the others are reached from the
        // timeline.
        if (f > 1) {
            p.openFromTimeline(f);
        }
        if (f <= 2) {
            p.play(head(flame, kUnderWay), f == 1);
            reached(f == 1 ? "follower 1's conversation under way"
                           : "follower 2's conversation under way, follower 1 flamed");
            // barOpen is left false here, so the bar is opened again for the first of the
            // remaining picks.
            p.play(tail(flame, kUnderWay));
        } else {
            p.play(flame);
        }
        p.watchFlaming(ScreenId::Reply);
        p.tapDialog("DialogGameOver", "btnClose");
        p.backToTimeline();
    }
    reached("followers 1 to 5 flamed, the mail there");

    // Follower 6 is reached through the mail button and its own screen, not through a line on the
    // timeline.
    p("tap btnMail");
    p.waitScreen(ScreenId::Mail, 3);
    p("advance 0.5");
    p.tapDialog("DialogProfile", "btnClose");
    p.play(planFor(6, Goal::Clear));
    p("advance 1");
    p.tapDialog("DialogEnd", "btnClose");
    // As the first roll, it stops at DialogNormal and does not use the return screen; closing that
    // dialog is what leads back to the timeline.
    p.watchCredits(true, ScreenId::TimeLine);
    p.tapDialog("DialogNormal", "btnClose");
    p.waitScreen(ScreenId::TimeLine, 3);
    p("advance 0.5");
    reached("the credits rolled, follower 7 there");

    p.openFromTimeline(7);
    p.play(planFor(7, Goal::Clear));
    p.readTrueEnding(ScreenId::TimeLine);
    p("advance 0.5");
    p.tapDialog("DialogTrueEnd", "btnClose");
    reached("the true ending seen");
}

}  // namespace acceptance

namespace acceptance {

namespace {

// The retry of dialog, confirmed: the conversation on screen starts again.
void retryFrom(StoryPlayer& p, const std::string& dialog, int screen) {
    p.tapDialog(dialog, "btnRetry");
    p.tapDialog("DialogRetry", "btnYes");
    p.waitScreen(screen, 3);
}

void retryFromHeader(StoryPlayer& p, int screen) {
    p(std::string("tap ") + nodes::kHeaderRetry);
    p("advance 0.5");
    p.tapDialog("DialogRetry", "btnYes");
    p.waitScreen(screen, 3);
}

// A flaming played and watched, its game-over dialog closed.
void flame(StoryPlayer& p, int follower, int screen = ScreenId::Reply) {
    p.play(planFor(follower, Goal::Flame));
    p.watchFlaming(screen);
    p.tapDialog("DialogGameOver", "btnClose");
}

// A clearing played until its normal end's dialog shows.
void clear(StoryPlayer& p, int follower) {
    p.play(planFor(follower, Goal::Clear));
    p("advance 1");
}

}  // namespace

void playEveryWay(StoryPlayer& p) {
    p.firstStart();
    p(std::string("tap ") + nodes::kOpenBar);
    p("advance 0.5");

    // Follower 1: a block, retried from the game-over dialog; cleared, retried from the
    // normal end; flamed.
    p.play(planFor(1, Goal::Block), true);
    p("advance 3");
    retryFrom(p, "DialogGameOver", ScreenId::Reply);
    clear(p, 1);
    retryFrom(p, "DialogEnd", ScreenId::Reply);
    flame(p, 1);
    p.backToTimeline();
    p.visitTabs(2);

    // Follower 2: flamed, retried from the flaming's game-over dialog and cleared.
    p.openFromTimeline(2);
    p.play(planFor(2, Goal::Flame));
    p.watchFlaming(ScreenId::Reply);
    retryFrom(p, "DialogGameOver", ScreenId::Reply);
    clear(p, 2);
    p.tapDialog("DialogEnd", "btnClose");
    p.tapDialog("DialogClear", "btnClose");
    p.backToTimeline();

    // Follower 3: cleared, retried from the header and flamed.
    p.openFromTimeline(3);
    clear(p, 3);
    p.tapDialog("DialogEnd", "btnClose");
    p.tapDialog("DialogClear", "btnClose");
    retryFromHeader(p, ScreenId::Reply);
    flame(p, 3);
    p.backToTimeline();

    // Follower 4: flamed, retried from the header and cleared; the normal end's retry
    // declined.
    p.openFromTimeline(4);
    flame(p, 4);
    retryFromHeader(p, ScreenId::Reply);
    clear(p, 4);
    p.tapDialog("DialogEnd", "btnRetry");
    p.tapDialog("DialogRetry", "btnNo");
    p.tapDialog("DialogClear", "btnClose");
    p.backToTimeline();

    // Follower 5: cleared, retried from the normal end and flamed, the fifth flaming.
    p.openFromTimeline(5);
    clear(p, 5);
    retryFrom(p, "DialogEnd", ScreenId::Reply);
    flame(p, 5);
    p.backToTimeline();
    // The page of the first post on the timeline that has one (the endings post them).
    for (const std::string& line : p.book().detailPostLines()) {
        const json found = p("find " + line);
        if (!found["matches"].empty()) {
            p.readPost(line);
            break;
        }
    }

    // The mail: flamed, retried and cleared, which rolls the credits to their closing
    // message; then cleared once more from the header's retry, which rolls them again
    // and goes back to the mail.
    p("tap btnMail");
    p.waitScreen(ScreenId::Mail, 3);
    p("advance 0.5");
    p.tapDialog("DialogProfile", "btnClose");
    p.play(planFor(6, Goal::Flame));
    p.watchFlaming(ScreenId::Mail);
    retryFrom(p, "DialogGameOver", ScreenId::Mail);
    clear(p, 6);
    p.tapDialog("DialogEnd", "btnClose");
    p.watchCredits(true, ScreenId::TimeLine);
    p.tapDialog("DialogNormal", "btnClose");
    p.waitScreen(ScreenId::TimeLine, 3);
    p("advance 0.5");
    p("tap btnMail");
    p.waitScreen(ScreenId::Mail, 3);
    p("advance 0.5");
    retryFromHeader(p, ScreenId::Mail);
    clear(p, 6);
    p.tapDialog("DialogEnd", "btnClose");
    p.watchCredits(false, ScreenId::Mail);
    p("advance 0.5");
    p.backToTimeline();
    p.visitTabs(7);

    // Follower 7: flamed (it has no flaming ending: its normal end comes), retried from
    // it, and cleared to the true ending, whose last tap leads to the timeline.
    p.openFromTimeline(7);
    p.play(planFor(7, Goal::Flame));
    p("advance 1");
    retryFrom(p, "DialogEnd", ScreenId::Reply);
    p.play(planFor(7, Goal::Clear));
    p.readTrueEnding(ScreenId::TimeLine);
    p("advance 0.5");
    p.tapDialog("DialogTrueEnd", "btnClose");
}

}  // namespace acceptance
