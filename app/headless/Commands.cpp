/*
 * Reads commands line by line, runs each through one table and answers in JSON. runCommands drops
 * blank and comment lines, runCommand finds the table row by the line's first word, and that row's
 * handler takes its arguments from Args, acts on the Session or the save store and returns the
 * reply. Handlers refuse a command by throwing CommandError, which runCommand turns into a reply
 * with ok false, so the loop goes on. A reply holding "quit" ends the loop, and a data fault ends
 * it with an exit code of its own.
 */
#include "app/headless/Commands.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <exception>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "app/DataTrouble.h"
#include "app/headless/CommandHandlers.h"
#include "app/headless/NodePath.h"
#include "app/headless/SaveCommands.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/store/KeyValueStore.h"
#include "game/DataFault.h"
#include "game/GameManager.h"
#include "game/ScreenSwitch.h"

namespace headless {

namespace handlers {

namespace {

// Limits that keep a typo from stalling a run for days of frames.
constexpr double kMaxAdvanceSeconds = 10 * 24 * 3600;
// Ten years of 365 days, 315360000 s. foreground takes it with either sign, so the clock may also
// go back.
constexpr long long kMaxAwaySeconds = 10LL * 365 * 24 * 3600;
// Real seconds, unlike the two limits above: wait-log holds up the whole run while it waits.
constexpr double kMaxRealWaitSeconds = 60;

engine::KeyValueStore& store() {
    return engine::KeyValueStore::getInstance();
}

// Whether screenId is on show: current in GameManager, no transition running, and its
// layer in the running scene (a switch made during a frame shows from the next one).
bool onShow(Session& session, int screenId) {
    // Tested first because the id alone is not enough: it can already name the new screen while
    // the old scene or a transition is still running.
    if (GameManager::getInstance()->currentScreenId != screenId)
        return false;
    engine::Scene* scene = session.director().getRunningScene();
    if (!scene || dynamic_cast<engine::TransitionScene*>(scene))
        return false;
    if (scene->getChildren().empty())
        return true;  // the screen did not build: its scene stays empty
    // Only direct children of the scene are compared, by class name, so a layer nested deeper does
    // not count.
    for (const engine::Node* child : scene->getChildren()) {
        if (typeName(*child) == ScreenId::className(screenId))
            return true;
    }
    return false;
}

// Range and clock are both checked before the first frame, so a refused advance leaves the game
// where it was. The error text spells out kMaxAdvanceSeconds (10 x 24 x 3600 = 864000) and has to
// change with it.
json advance(Session& session, Args& args) {
    const double seconds = args.number("SECONDS");
    args.end();
    if (seconds < 0 || seconds > kMaxAdvanceSeconds)
        throw CommandError("SECONDS must be from 0 to 864000");
    checkClockMove(session, seconds);
    json reply = {{"ok", true}, {"frames", session.advance(seconds)}};
    addTime(session, reply);
    return reply;
}

// Runs frames one at a time until the screen shows, so the reply's count is the number of frames
// it took, 0 when the screen was on show already.
json waitScreen(Session& session, Args& args) {
    const int id = static_cast<int>(args.integer("ID", 0, ScreenId::kCount - 1));
    const double seconds = args.number("SECONDS");
    args.end();
    if (seconds < 0 || seconds > kMaxAdvanceSeconds)
        throw CommandError("SECONDS must be from 0 to 864000");
    checkClockMove(session, seconds);
    if (session.inBackground())
        throw CommandError("the game is in the background: no frames run (foreground first)");
    // Rounded up, so a part of a frame counts as a whole one: at an interval of 0.02 s, 0.05 s
    // gives ceil(2.5) = 3 frames. With 0 s the screen is checked once and no frame runs.
    const auto limit = static_cast<std::uint64_t>(std::ceil(seconds / session.frameInterval()));
    std::uint64_t frames = 0;
    // The screen is tested before the limit, so one that appears on the last allowed frame still
    // counts as found.
    while (!onShow(session, id)) {
        if (frames == limit) {
            throw CommandError("screen " + std::to_string(id) + " not on show after " +
                               engine::formatString("%g", seconds) + " s (screen " +
                               std::to_string(GameManager::getInstance()->currentScreenId) +
                               " is current)");
        }
        session.frame();
        ++frames;
    }
    json reply = {{"ok", true}, {"frames", frames}};
    addTime(session, reply);
    return reply;
}

// Outside replies (HTTP) arrive in real time while the game's time stands still: this
// waits for them, running the main-thread tasks they queue, until the log shows text.
json waitLog(Session& session, Args& args) {
    const double seconds = args.number("SECONDS");
    // TEXT takes the rest of the line and so has to come after SECONDS.
    const std::string text = args.text("TEXT");
    if (seconds < 0 || seconds > kMaxRealWaitSeconds)
        throw CommandError("SECONDS must be from 0 to 60");
    if (text.empty())
        throw CommandError("TEXT is empty");
    // The steady clock does not jump when the system time is set, so the wait keeps its length.
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration<double>(seconds);
    // The order within a pass matters: queued tasks run first, as they may write the awaited line,
    // then the log is searched, and the deadline comes last. Even with 0 seconds there is one full
    // pass.
    for (;;) {
        session.director().getScheduler().runPendingTasks();
        if (session.log().contains(text)) {
            const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
            return {{"ok", true}, {"waited", waited.count()}};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            throw CommandError("no log line holds \"" + text + "\" after " +
                               engine::formatString("%g", seconds) + " s of real time");
        }
        // Keeps the wait from using a whole core; it can overrun the deadline by about this much.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The game's own screen switch, recording what a tap leading there records: the
// previous screen and the header back target become the current screen, FOLLOWER (when
// given) is handed over. The new scene replaces the running one at the next frame.
json switchScreen(Session& session, Args& args) {
    const int id = static_cast<int>(args.integer("ID", 0, ScreenId::kCount - 1));
    const std::optional<std::string> follower = args.optionalWord();
    args.end();
    screenSwitch::Switch change = screenSwitch::withPrevious(id);
    change.recordHeaderBack = true;
    if (follower) {
        // The -1 also catches overflow. For "99999999999" from_chars consumes every digit, so ptr
        // equals end, but it leaves value alone and the range test refuses it. "3x" fails on ptr
        // instead.
        int value = -1;
        const char* end = follower->data() + follower->size();
        if (std::from_chars(follower->data(), end, value).ptr != end || value < 0 || value > 7)
            throw CommandError("FOLLOWER must be a whole number from 0 to 7: " + *follower);
        change.followerId = value;
    }
    // These state checks stand before switchTo, so a refused command switches nothing.
    if (session.inBackground())
        throw CommandError("the game is in the background: no frames run (foreground first)");
    if (dynamic_cast<engine::TransitionScene*>(session.director().getRunningScene()))
        throw CommandError("a scene transition is running (wait-screen first)");
    screenSwitch::switchTo(change);
    json reply = {{"ok", true}};
    addTime(session, reply);
    return reply;
}

json background(Session& session, Args& args) {
    args.end();
    if (session.inBackground())
        throw CommandError("the game is in the background already");
    session.background();
    json reply = {{"ok", true}};
    addTime(session, reply);
    return reply;
}

json foreground(Session& session, Args& args) {
    // SECONDS is the time spent away; a negative value brings the game back to an earlier clock.
    const long long seconds = args.integer("SECONDS", -kMaxAwaySeconds, kMaxAwaySeconds);
    args.end();
    if (!session.inBackground())
        throw CommandError("the game is not in the background (background first)");
    // Checked while the game is still in the background, so after a refusal foreground can be sent
    // again with another value.
    checkClockMove(session, static_cast<double>(seconds));
    session.foreground(seconds);
    json reply = {{"ok", true}};
    addTime(session, reply);
    return reply;
}

json time(Session& session, Args& args) {
    args.end();
    json reply = {{"ok", true}, {"background", session.inBackground()}};
    addTime(session, reply);
    return reply;
}

json seed(Session& session, Args& args) {
    // Stopping at the largest long long keeps the cast to unsigned exact, and the reply repeats
    // the seed as given.
    const long long value = args.integer("N", 0, std::numeric_limits<long long>::max());
    args.end();
    session.reseed(static_cast<std::uint64_t>(value));
    return {{"ok", true}, {"seed", value}};
}

json window(Session& session, Args& args) {
    // From the real window's smallest size to four times the design size.
    const long long width = args.integer("WIDTH", 160, 2560);
    const long long height = args.integer("HEIGHT", 284, 4544);
    args.end();
    std::string error;
    if (!session.resizeWindow(static_cast<int>(width), static_cast<int>(height), error))
        throw CommandError(error);
    // Read after the resize, because the visible height in design units comes from the director
    // and not from the arguments.
    const engine::Size visible = session.director().getVisibleSize();
    return {{"ok", true},
            {"width", width},
            {"height", height},
            {"design_height", std::lround(visible.height)}};
}

json get(Session&, Args& args) {
    const std::string key = args.word("KEY");
    args.end();
    return saveCommands::get(store(), key);
}

json set(Session&, Args& args) {
    const std::string key = args.word("KEY");
    const std::string type = args.word("TYPE");
    // VALUE takes what is left of the line, so there is no args.end() here. A missing VALUE
    // arrives as "", which is how an empty string can be given.
    return saveCommands::set(store(), key, type, args.optionalText("VALUE"));
}

// Listed in the table as "delete", which C++ reserves as a keyword.
json remove(Session&, Args& args) {
    const std::string key = args.word("KEY");
    args.end();
    return saveCommands::remove(store(), key);
}

json flush(Session&, Args& args) {
    args.end();
    return saveCommands::flush(store());
}

// Sends the game to the background before the run ends, unless it is there already. Words after
// "quit" make args.end() throw, and that reply has no "quit" field, so the run goes on.
json quit(Session& session, Args& args) {
    args.end();
    if (!session.inBackground())
        session.background();
    return {{"ok", true}, {"quit", true}};
}

json help(Session&, Args& args) {
    args.end();
    json list = json::array();
    // The space is added only when there are arguments: "tap PATH", but plain "flush".
    for (const Command& c : commands())
        list.push_back(std::string(c.name) + (*c.usage ? " " : "") + c.usage);
    return {{"ok", true}, {"commands", std::move(list)}};
}

}  // namespace

// Both ends are allowed: a move that lands exactly on 0 or on kLatestClock passes. Callers run
// this before they move the clock, since it only throws and undoes nothing.
void checkClockMove(Session& session, double seconds) {
    const double after = static_cast<double>(session.unixSeconds()) + seconds;
    if (after < 0 || after > static_cast<double>(CommandLine::kLatestClock)) {
        throw CommandError("the clock would leave the save store's range (1970 to 2038-01-19)");
    }
}

// The JSON type keeps insertion order, so these fields follow the handler's own. Call it after the
// command has acted, or the reply shows the time and screen from before.
void addTime(Session& session, json& reply) {
    reply["time"] = session.unixSeconds();
    reply["total_frames"] = session.frames();
    reply["screen"] = GameManager::getInstance()->currentScreenId;
}

}  // namespace handlers

// Both help and runCommand read this table, so a new row is enough to make a command known to
// both. A name must match in full, and the first matching row wins.
std::span<const Command> commands() {
    using namespace handlers;
    // Static because the returned span only points at the array and must stay valid after the
    // call.
    static const Command kCommands[] = {
        {"advance", "SECONDS", &advance},
        {"wait-screen", "ID SECONDS", &waitScreen},
        {"wait-log", "SECONDS TEXT", &waitLog},
        {"switch-screen", "ID [FOLLOWER]", &switchScreen},
        {"tap", "PATH", &tap},
        {"tap-text", "TEXT", &tapText},
        {"tap-at", "X Y", &tapAt},
        {"drag", "X1 Y1 X2 Y2 SECONDS", &drag},
        {"wheel", "X Y NOTCHES", &wheel},
        {"text", "STRING", &text},
        {"compose", "STRING", &compose},
        {"key",
         "KEY [alt]: "
         "return|backspace|escape|space|up|down|left|right|pageup|pagedown|home|end|1|2|3|f11",
         &key},
        {"background", "", &background},
        {"foreground", "SECONDS", &foreground},
        {"time", "", &time},
        {"seed", "N", &seed},
        {"window", "WIDTH HEIGHT", &window},
        {"get", "KEY", &get},
        {"set", "KEY bool|int|float|string VALUE", &set},
        {"delete", "KEY", &remove},
        {"flush", "", &flush},
        {"screen", "", &screen},
        {"tree", "[PATH]", &tree},
        {"find", "TEXT", &find},
        {"screenshot", "FILE", &screenshot},
        {"notifications", "", &notifications},
        {"events", "", &events},
        {"log", "", &log},
        {"audio", "", &audio},
        {"frame-times", "[reset]", &frameTimes},
        {"help", "", &help},
        {"quit", "", &quit},
    };
    return kCommands;
}

nlohmann::ordered_json runCommand(Session& session, std::string_view line) {
    // Args keeps a view into line and no copy, so line has to outlive the handler's run.
    Args args(line);
    try {
        // Inside the try because a line without a word throws too. The CommandError handler must
        // stay ahead of the std::exception one, which would otherwise catch it and call a plain
        // typing mistake an internal error.
        const std::string name = args.word("command");
        for (const Command& command : commands()) {
            if (name == command.name)
                return command.run(session, args);
        }
        throw CommandError("unknown command: " + name + " (help lists them)");
    } catch (const CommandError& e) {
        return {{"ok", false}, {"error", e.what()}};
    } catch (const std::exception& e) {
        // Nothing a script sends may end the run: report what broke and go on.
        return {{"ok", false}, {"error", std::string("internal error: ") + e.what()}};
    }
}

// Without a fault this answers ok, so the caller asks dataFault::first() before writing it.
nlohmann::ordered_json dataFaultReply() {
    const std::optional<dataFault::Fault> fault = dataFault::first();
    if (!fault)
        return {{"ok", true}};
    return {{"ok", false}, {"error", fault->reason}, {"data_fault", fault->file}};
}

// An indent of -1 keeps the object on one line, and non-ASCII text goes out as UTF-8 without
// escapes. The flush lets a program at the other end of a pipe read each reply before it sends its
// next command.
void writeReply(std::ostream& out, const nlohmann::ordered_json& reply) {
    out << reply.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n'
        << std::flush;
}

int runCommands(std::istream& in, std::ostream& out, Session& session) {
    bool failed = false;
    std::string line;
    while (std::getline(in, line)) {
        // getline removes only the newline; with CRLF input the carriage return would otherwise
        // stick to the last argument.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Finds the first character that is not blank, so an indented '#' marks a comment too.
        // Skipped lines get no reply.
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        const nlohmann::ordered_json reply = runCommand(session, line);
        writeReply(out, reply);
        // One failure is remembered to the end: a later quit that succeeds still returns 1. A
        // reply without "ok" counts as failed.
        failed = failed || !reply.value("ok", false);
        // Asked after every command, even one that answered ok, so a faulty command produces two
        // lines: its own reply and the fault.
        if (dataFault::first()) {
            writeReply(out, dataFaultReply());
            // Runs the quit steps unless this command was quit itself. Their reply is not written,
            // which leaves the fault as the last line.
            if (!reply.contains("quit"))
                runCommand(session, "quit");
            return kDataFaultExitCode;
        }
        if (reply.contains("quit"))
            return failed ? 1 : 0;
    }
    // End of input takes the same path as a typed quit; the extra field lets the reader tell the
    // two apart.
    nlohmann::ordered_json reply = runCommand(session, "quit");
    reply["end_of_input"] = true;
    writeReply(out, reply);
    return failed || !reply.value("ok", false) ? 1 : 0;
}

}  // namespace headless
