/*
 * Turns the argument list into a CommandLine and checks that the options fit together. parse()
 * offers each argument to the plain flags, then to the options that take text, then to those whose
 * value needs checking. The first problem found goes into error and stops both the loop and the
 * later checks, so a caller must look at error before using any other field. Combination rules are
 * tested only after the loop, which makes the order of the arguments irrelevant to them.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <utility>

#include "game/ScenarioBook.h"

namespace {

// The value of "--name VALUE" or "--name=VALUE"; false when arg is another option.
bool optionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                 std::string& into, std::string& error) {
    // True means that the option was recognised, not that it was valid: a missing value also
    // returns true, with error set, so that parse() does not go on to call it an unknown option.
    const std::string& a = args[i];
    if (a == name) {
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return true;
        }
        // Advancing the caller's index consumes the value, so the loop in parse() does not read it
        // as an option. Whatever follows is taken, even text that starts with dashes.
        into = args[++i];
        return true;
    }
    // The "=" belongs to the prefix so that a longer option name cannot match a shorter one.
    // "--tz=UTC" yields "UTC", and "--tz=" yields an empty value without an error here.
    if (a.rfind(name + "=", 0) == 0) {
        into = a.substr(name.size() + 1);
        return true;
    }
    return false;
}

// Accepts text only if all of it is one decimal number within low and high; out is left untouched
// on failure.
bool parseInteger(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty())
        return false;
    // strtoll reports overflow through errno and never clears it, so a value left by an earlier
    // call would look like a failure.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // The end test refuses trailing text: "12x" stops at "x", and a text without digits stops at
    // its first character.
    if (errno != 0 || *end != '\0' || v < low || v > high)
        return false;
    out = v;
    return true;
}

// The options whose value is kept as given.
bool textOption(const std::vector<std::string>& args, std::size_t& i, CommandLine& cl) {
    // Each name is paired with the member it fills, so a new option whose value needs no check
    // takes just one more entry here.
    static const std::pair<const char*, std::string CommandLine::*> kOptions[] = {
        {"--save-dir", &CommandLine::saveDir},   {"--data-dir", &CommandLine::dataDir},
        {"--config", &CommandLine::configFile},  {"--screenshots", &CommandLine::screenshotDir},
        {"--script", &CommandLine::script},      {"--book", &CommandLine::book},
        {"--story-dir", &CommandLine::storyDir},
    };
    for (const auto& [name, field] : kOptions) {
        if (optionValue(args, i, name, cl.*field, cl.error))
            return true;
    }
    return false;
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    // The error test ends the loop at the first bad argument, so its message is not overwritten by
    // a later one.
    for (std::size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        const std::string& a = args[i];
        std::string number;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--window") {
            cl.window = true;
        } else if (a == "--dev") {
            cl.dev = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (textOption(args, i, cl)) {
            continue;
        } else if (optionValue(args, i, "--tz", cl.timeZone, cl.error)) {
            // An empty name counts as unknown, so "--tz=" is refused rather than taken for the
            // default of leaving the zone alone.
            if (cl.error.empty() && !isKnownTimeZone(cl.timeZone))
                cl.error = "--tz: no such time zone: " + cl.timeZone;
        } else if (optionValue(args, i, "--seed", number, cl.error)) {
            long long v = 0;
            if (cl.error.empty() &&
                !parseInteger(number, 0, std::numeric_limits<long long>::max(), v)) {
                cl.error = "--seed needs a whole number from 0: " + number;
            }
            // The upper limit passed above keeps the value within the signed range, so the cast
            // cannot change it. After a refused number v is still 0, and error is what tells the
            // caller so.
            cl.seed = static_cast<std::uint64_t>(v);
        } else if (optionValue(args, i, "--clock", number, cl.error)) {
            long long v = 0;
            // The save store keeps times as 32-bit seconds.
            if (cl.error.empty() && !parseInteger(number, 0, CommandLine::kLatestClock, v))
                cl.error = "--clock needs Unix seconds from 0 to 2147483647: " + number;
            cl.clock = v;
        } else {
            cl.error = "unknown option: " + a;
        }
    }
    if (cl.error.empty() && !cl.headless) {
        // Names only the first offender in this order: --clock together with --script reports
        // --clock. The clock is an optional, so "--clock 0" still counts as given, while a text
        // option with an empty value counts as absent.
        const char* headlessOnly = cl.clock                    ? "--clock"
                                   : !cl.screenshotDir.empty() ? "--screenshots"
                                   : !cl.script.empty()        ? "--script"
                                   : !cl.book.empty()          ? "--book"
                                   : cl.window                 ? "--window"
                                                               : nullptr;
        if (headlessOnly)
            cl.error = std::string(headlessOnly) + " needs --headless";
    }
    if (cl.error.empty() && !cl.storyDir.empty() && !cl.dev) {
        cl.error = "--story-dir needs --dev";
    }
    // --dev plays the book it compiles from the story source, in the place --book's
    // folder would take.
    if (cl.error.empty() && cl.dev && !cl.book.empty()) {
        cl.error = "--book and --dev cannot be used together: --dev plays the book it compiles";
    }
    // The game looks its book up by name, so the file's folder can only stand in for
    // res/ when the file carries that name.
    if (cl.error.empty() && !cl.book.empty() &&
        std::filesystem::path(cl.book).filename() != scenarioBook::kFileName) {
        cl.error = "--book: the file must be named " + std::string(scenarioBook::kFileName) + ": " +
                   cl.book;
    }
    return cl;
}

const char* CommandLine::usage() {
    return "usage: lumora [--headless] [--save-dir DIR] [--data-dir DIR] [--config FILE]\n"
           "              [--seed N] [--tz ZONE] [--clock UNIX_SECONDS] [--screenshots DIR]\n"
           "              [--script FILE] [--book FILE] [--window] [--dev [--story-dir DIR]]\n"
           "  --headless           run without a window, driven by commands (docs/headless.md)\n"
           "  --save-dir DIR       keep the save store in DIR (default $XDG_DATA_HOME/lumora)\n"
           "  --data-dir DIR       read game data from DIR/res (default: beside the program)\n"
           "  --config FILE        settings file (default $XDG_CONFIG_HOME/lumora/lumora.conf)\n"
           "  --seed N             seed of the game's random source (headless default: 1)\n"
           "  --tz ZONE            time zone of the local dates (\"Asia/Tokyo\", \"UTC\")\n"
           "  --clock SECONDS      headless: Unix time the run starts at (default 1780282800,\n"
           "                       2026-06-01 12:00 in Japan)\n"
           "  --screenshots DIR    headless: where relative screenshot files are written\n"
           "  --script FILE        headless: read the commands from FILE, not standard input\n"
           "  --book FILE          headless: play the scenario book FILE (named settings.plist)\n"
           "                       instead of the one in res/\n"
           "  --window             headless: draw every frame in a window as the game does, and\n"
           "                       time it (\"frame-times\"); for bench/footprint\n"
           "  --dev                for authors: play the book compiled from the story source\n"
           "                       and compile it again whenever a source file is saved;\n"
           "                       errors go to the log and standard error (docs/story-format.md)\n"
           "  --story-dir DIR      --dev: the story source folder (default: assets/story of the\n"
           "                       source tree the program was built from)\n";
}

// A zone passes either as a rule containing a digit or as a file in the zone database. The digit
// test has to come first, since a rule such as "JST-9" has no file there.
bool isKnownTimeZone(const std::string& zone) {
    if (zone.empty())
        return false;
    for (char c : zone) {
        if (c >= '0' && c <= '9')
            return true;  // a POSIX rule such as "JST-9" or "UTC0"
    }
    // Joining an absolute path would discard the base folder, and ".." would climb out of it;
    // either could find a file that is no zone of the database.
    if (zone.find("..") != std::string::npos || zone.front() == '/')
        return false;
    const char* tzdir = std::getenv("TZDIR");
    // An empty TZDIR is treated like an unset one.
    const std::filesystem::path base = tzdir && *tzdir ? tzdir : "/usr/share/zoneinfo";
    std::error_code ec;
    // Requiring a regular file refuses "Asia", which is only a folder of zones. With the error
    // code given, a failed lookup returns false instead of throwing.
    return std::filesystem::is_regular_file(base / zone, ec);
}
