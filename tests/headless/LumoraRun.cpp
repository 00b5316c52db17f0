/*
 * Starts the built program headless and turns its output, one JSON value a line, into replies a
 * test can check. runLumora hands over a whole script, waits for the end and then reads the output
 * from files, while LumoraSession keeps two pipes open and trades commands and replies during
 * play. In both the first line is the ready message and is kept apart from the replies. Both start
 * the program in an environment that moves its XDG homes into the test's folder. Trouble in
 * starting it is recorded as a test failure, not thrown.
 */
#include "tests/headless/LumoraRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace headless::test {

namespace fs = std::filesystem;

const nlohmann::json& LumoraRun::operator[](std::size_t i) const {
    static const nlohmann::json missing = {{"ok", false}, {"error", "no such reply"}};
    return i < replies.size() ? replies[i] : missing;
}

namespace {

// A file that can't be opened reads as empty text.
std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The environment of this process without the game's own overrides, with the XDG
// homes moved into dir.
std::vector<std::string> environmentFor(const fs::path& dir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The old XDG entries are dropped before the new ones are added, because with two entries
        // of one name it would be uncertain which the program sees. Dropping LUMORA_ entries keeps
        // the settings of whoever runs the tests out of the result.
        if (entry.rfind("LUMORA_", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
            entry.rfind("XDG_DATA_HOME=", 0) == 0 || entry.rfind("XDG_STATE_HOME=", 0) == 0) {
            continue;
        }
        env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
    env.push_back("XDG_DATA_HOME=" + (dir / "data").string());
    env.push_back("XDG_STATE_HOME=" + (dir / "state").string());
    return env;
}

// Builds the null-terminated array that posix_spawn takes. The pointers lead into the given
// strings, so these must outlive the call and stay unchanged after this one.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// The newest commands and replies a transcript keeps.
constexpr std::size_t kTranscriptLines = 40;

}  // namespace

LumoraRun runLumora(const fs::path& dir, const std::vector<std::string>& args,
                    const std::string& script) {
    // Numbers the files of the runs in this process, so that a second run in the same folder
    // doesn't overwrite the script and output of the first.
    static int counter = 0;
    const std::string n = std::to_string(++counter);
    fs::create_directories(dir);
    const fs::path scriptFile = dir / ("script" + n + ".txt");
    const fs::path outFile = dir / ("out" + n + ".txt");
    const fs::path errFile = dir / ("err" + n + ".txt");
    // The unnamed stream is closed at the end of this statement, so the script is complete on disk
    // before the program starts.
    std::ofstream(scriptFile) << script;

    std::vector<std::string> argv = {LUMORA_PROGRAM, "--headless", "--script", scriptFile.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = environmentFor(dir);
    std::vector<char*> argvPointers = pointers(argv), envPointers = pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Output goes to files, not pipes: nobody reads while waitpid waits, and a full pipe would
    // then stop the program for good.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, LUMORA_PROGRAM, &actions, nullptr, argvPointers.data(),
                                    envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    LumoraRun run;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << LUMORA_PROGRAM;
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal gets 128 plus its number, as in a shell: SIGSEGV, 11, gives 139.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.errors = readAll(errFile);

    std::istringstream lines(readAll(outFile));
    for (std::string line; std::getline(lines, line);) {
        // With false as the last argument a bad line gives a discarded value instead of an
        // exception.
        nlohmann::json reply = nlohmann::json::parse(line, nullptr, false);
        if (reply.is_discarded()) {
            ADD_FAILURE() << "not a JSON line: " << line;
            continue;
        }
        // The first good line is the ready message, which leaves replies[0] for the first command.
        // If the program prints nothing, ready stays null.
        if (run.ready.is_null())
            run.ready = std::move(reply);
        else
            run.replies.push_back(std::move(reply));
    }
    return run;
}

LumoraSession::LumoraSession(const fs::path& dir, const std::vector<std::string>& args) {
    static int counter = 0;
    fs::create_directories(dir);
    errFile_ = dir / ("session-err" + std::to_string(++counter) + ".txt");
    // A program that died shows as a failed read, not as the death of this one.
    signal(SIGPIPE, SIG_IGN);
    int toGame[2], fromGame[2];
    // O_CLOEXEC keeps the pipes' original ends out of the program, which gets just the copies made
    // by dup2 below. If it inherited the write end of its own input, it would never see that input
    // end, and finish() would hang.
    if (pipe2(toGame, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return;
    }
    if (pipe2(fromGame, O_CLOEXEC) != 0) {
        ::close(toGame[0]);
        ::close(toGame[1]);
        ADD_FAILURE() << "pipe failed";
        return;
    }
    std::vector<std::string> argv = {LUMORA_PROGRAM, "--headless"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = environmentFor(dir);
    std::vector<char*> argvPointers = pointers(argv), envPointers = pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toGame[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromGame[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = posix_spawn(&pid_, LUMORA_PROGRAM, &actions, nullptr, argvPointers.data(),
                                    envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(toGame[0]);
    ::close(fromGame[1]);
    if (spawned != 0) {
        ::close(toGame[1]);
        ::close(fromGame[0]);
        // Tells finish() that there is no process to wait for.
        pid_ = -1;
        ADD_FAILURE() << "cannot start " << LUMORA_PROGRAM;
        return;
    }
    in_ = fdopen(toGame[1], "w");
    // The program holds the one write end left of this pipe, so reading meets the end of the file
    // once it has gone.
    out_ = fdopen(fromGame[0], "r");
    // Waits for the ready line, so the first command isn't sent before the game has started.
    const std::string line = readLine();
    ready_ = nlohmann::json::parse(line, nullptr, false);
    if (ready_.is_discarded() || !ready_.value("ready", false)) {
        ADD_FAILURE() << "lumora did not start: " << line << "\n" << errors();
    }
}

// A test may have called finish() already; the second call finds nothing left to close or wait
// for.
LumoraSession::~LumoraSession() {
    finish();
}

// Returns the next line without its newline, waiting for it if need be. At the end of the output
// it returns "" and sets out_ to null, which is what ends the loop in finish().
std::string LumoraSession::readLine() {
    if (out_ == nullptr) {
        return "";
    }
    char* buffer = nullptr;
    std::size_t capacity = 0;
    const ssize_t length = getline(&buffer, &capacity, out_);
    std::string line = length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : "";
    // getline allocates the buffer, and it has to be freed even when nothing was read.
    std::free(buffer);
    if (length <= 0) {
        std::fclose(out_);
        out_ = nullptr;  // the program has gone
    }
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    return line;
}

nlohmann::json LumoraSession::operator()(const std::string& command) {
    ++commands_;
    nlohmann::json reply;
    // Without the flush the command could stay in this process's buffer while both sides wait for
    // each other. If the program has died, the write fails, the reply stays null and record() puts
    // an error in its place.
    if (in_ != nullptr && std::fputs((command + "\n").c_str(), in_) >= 0 && std::fflush(in_) == 0) {
        reply = readReply();
    }
    return record("> " + command, reply);
}

// Reads a line that no command asked for, such as the report of a fault that follows a command's
// own reply. It waits until a line comes or the output ends.
nlohmann::json LumoraSession::next() {
    return record("(no command)", readReply());
}

nlohmann::json LumoraSession::readReply() {
    const std::string line = readLine();
    nlohmann::json reply = nlohmann::json::parse(line, nullptr, false);
    // Text that isn't JSON becomes an error reply quoting it. An empty line stays discarded, and
    // record() takes that for a program that has ended.
    if (reply.is_discarded() && !line.empty()) {
        reply = {{"ok", false}, {"error", "not a JSON line: " + line}};
    }
    return reply;
}

// Both ways of reading a reply end here: a missing one is replaced by an error holding the
// program's standard error, and the exchange is added to the transcript.
nlohmann::json LumoraSession::record(const std::string& asked, nlohmann::json reply) {
    if (reply.is_discarded() || reply.is_null()) {
        reply = {{"ok", false},
                 {"error",
                  "lumora is not running (it ended before answering); standard "
                  "error:\n" +
                      errors()}};
    }
    recent_.push_back(asked);
    std::string shown = reply.dump();
    // Shortens the transcript's copy; the caller still gets the whole reply.
    if (shown.size() > 400) {
        shown = shown.substr(0, 400) + "...";
    }
    recent_.push_back("< " + shown);
    // An exchange adds two lines, so 40 lines hold the last 20 exchanges.
    while (recent_.size() > kTranscriptLines) {
        recent_.pop_front();
    }
    return reply;
}

// The order matters: closing the input tells the program to quit, reading to the end keeps it from
// blocking on a full pipe, and after that waitpid can't wait on a program that is itself waiting.
// Later calls return the stored exit code.
int LumoraSession::finish() {
    if (in_ != nullptr) {
        std::fclose(in_);
        in_ = nullptr;
    }
    while (out_ != nullptr) {
        readLine();  // the quit reply and whatever else is left
    }
    if (pid_ > 0) {
        int status = 0;
        waitpid(pid_, &status, 0);
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = -1;
    }
    return exitCode_;
}

// Reads the file anew at each call, so during play it gives what the program has written so far.
std::string LumoraSession::errors() const {
    return readAll(errFile_);
}

std::string LumoraSession::transcript() const {
    std::string out;
    for (const std::string& line : recent_) {
        out += line + "\n";
    }
    return out;
}

}  // namespace headless::test
