/*
 * Runs the game as a child process and talks to it over two pipes: commands go out as lines on its
 * standard input, JSON lines come back on its standard output, and standard error goes to a file.
 * The first line received is the ready report; later lines are replies, matched to commands purely
 * by position. One thread does everything: pumpUntil moves bytes both ways until enough replies
 * are in, the output ends or time runs out. After a successful start, kill or quit reaps the
 * process and closes the pipes, and start may then be used again. The free functions at the end
 * are test steps built on call.
 */
#include "tests/faults/GameProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace faults {

namespace fs = std::filesystem;

namespace {

// This process's environment without the game's own overrides and with the XDG homes
// moved into dir, so that nothing of the user's is read; then extra, whose entries
// replace those of the same name.
std::vector<std::string> environmentFor(const fs::path& dir,
                                        const std::vector<std::string>& extra) {
    // Compares up to and including the '=': "LD_PRELOAD=x" in extra replaces "LD_PRELOAD=y" but
    // not "LD_PRELOAD_X=y". Entries of extra must contain '=', since without one the length wraps
    // to 0 and everything matches.
    auto replaced = [&](const std::string& entry) {
        for (const std::string& e : extra) {
            const std::size_t name = e.find('=') + 1;
            if (entry.compare(0, name, e, 0, name) == 0)
                return true;
        }
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("LUMORA_", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
            entry.rfind("XDG_DATA_HOME=", 0) == 0 || entry.rfind("XDG_STATE_HOME=", 0) == 0 ||
            replaced(entry)) {
            continue;
        }
        env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
    env.push_back("XDG_DATA_HOME=" + (dir / "data").string());
    env.push_back("XDG_STATE_HOME=" + (dir / "state").string());
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Builds the null-terminated array posix_spawn expects. The pointers lead into strings, which must
// outlive them and stay unchanged until the spawn returns.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

Deadline after(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double>(seconds));
}

}  // namespace

GameProcess::~GameProcess() {
    try {
        if (pid_ > 0)
            kill();
    } catch (...) {
        // Reading what a killed game wrote can fail; the process is gone either way.
    }
    closePipes();
}

bool GameProcess::start(const Options& options, std::string& error) {
    // A write to a game that has just been killed must fail, not end the test.
    signal(SIGPIPE, SIG_IGN);
    // Shared by all instances, so a relaunch in the same directory leaves the earlier run's stderr
    // file in place.
    static int counter = 0;
    fs::create_directories(options.dir);
    errFile_ = options.dir / ("stderr" + std::to_string(++counter) + ".txt");

    int toGame[2];
    int fromGame[2];
    // Close-on-exec keeps the original pipe ends out of the game; the dup2 copies below lose the
    // flag. Otherwise the game would hold a write end of its own input and never see it end.
    if (pipe2(toGame, O_CLOEXEC) != 0 || pipe2(fromGame, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + strerror(errno);
        return false;
    }
    std::vector<std::string> argv = {LUMORA_PROGRAM, "--headless"};
    argv.insert(argv.end(), options.args.begin(), options.args.end());
    std::vector<std::string> env = environmentFor(options.dir, options.env);
    std::vector<char*> argvPointers = pointers(argv), envPointers = pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toGame[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromGame[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // posix_spawn returns the error number instead of setting errno, hence strerror(rc) below.
    const int rc = posix_spawn(&pid_, LUMORA_PROGRAM, &actions, nullptr, argvPointers.data(),
                               envPointers.data());
    // The test's copies of the game's ends are closed too: while fromGame[1] stayed open here,
    // reading would never report the end of the output after the game exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(toGame[0]);
    ::close(fromGame[1]);
    if (rc != 0) {
        ::close(toGame[1]);
        ::close(fromGame[0]);
        pid_ = -1;
        error = std::string("posix_spawn: ") + strerror(rc);
        return false;
    }
    in_ = toGame[1];
    out_ = fromGame[0];
    // Non-blocking both ways: readAvailable reads until nothing is left, and a full input pipe
    // cannot stall the test while the game is itself waiting for its output to be read.
    fcntl(in_, F_SETFL, fcntl(in_, F_GETFL) | O_NONBLOCK);
    fcntl(out_, F_SETFL, fcntl(out_, F_GETFL) | O_NONBLOCK);
    // Leftovers of a previous run are dropped. replies_ and sent_ must restart together, because a
    // command's number is the index of its reply.
    outClosed_ = false;
    input_.clear();
    partial_.clear();
    haveReady_ = false;
    ready_ = json();
    replies_.clear();
    sent_ = 0;
    return true;
}

// Queues the command and writes what fits; pumpUntil sends the rest. Returns the command's index:
// the first after start gets 0 and is answered by replies_[0].
std::size_t GameProcess::send(const std::string& command) {
    input_ += command;
    input_ += '\n';
    writePending();
    return sent_++;
}

void GameProcess::writePending() {
    while (in_ >= 0 && !input_.empty()) {
        const ssize_t n = ::write(in_, input_.data(), input_.size());
        if (n > 0) {
            input_.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // EAGAIN only means the pipe is full, so the rest stays queued. After any other error
            // the input is closed, but output already written can still be read.
            if (n < 0 && errno != EAGAIN) {
                input_.clear();  // the game is gone
                ::close(in_);
                in_ = -1;
            }
            return;
        }
    }
}

// Drains the pipe, then cuts complete lines out of partial_. After one full line followed by {"o,
// one reply is stored and {"o waits for the next read.
void GameProcess::readAvailable() {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n > 0) {
            partial_.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            outClosed_ = true;
        break;
    }
    std::size_t start = 0;
    for (std::size_t end; (end = partial_.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string line = partial_.substr(start, end - start);
        // With exceptions off, a bad line yields a discarded value. It is still stored as a failed
        // reply, so it takes up a position like any other line.
        json reply = json::parse(line, nullptr, false);
        if (reply.is_discarded())
            reply = {{"ok", false}, {"error", "not JSON: " + line}};
        if (!haveReady_) {
            haveReady_ = true;
            ready_ = std::move(reply);
        } else {
            replies_.push_back(std::move(reply));
        }
    }
    partial_.erase(0, start);
}

// The count is the total since start, not a number of further replies; 0 waits for the ready line
// alone. Reading comes before the checks, so replies that arrived just before the end or the
// deadline still count.
bool GameProcess::pumpUntil(std::size_t replies, Deadline deadline) {
    for (;;) {
        readAvailable();
        if (haveReady_ && replies_.size() >= replies)
            return true;
        if (outClosed_ || out_ < 0)
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        pollfd fds[2] = {{out_, POLLIN, 0}, {in_, POLLOUT, 0}};
        // Input is watched only while something is queued: an idle pipe is nearly always writable
        // and would make poll return at once.
        const nfds_t count = in_ >= 0 && !input_.empty() ? 2 : 1;
        // With 5000 microseconds left the poll waits 4 ms; from 2000 down it does not wait at all.
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count();
        // Waits of a millisecond or less are spun out with short polls, so that a kill
        // lands when the test asked for it.
        const int timeout = left > 2000 ? static_cast<int>(left / 1000) - 1 : 0;
        if (poll(fds, count, timeout) < 0 && errno != EINTR)
            return false;
        // Errors and hang-ups go to writePending as well, which meets the failure and closes in_,
        // so it is not polled again.
        if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0)
            writePending();
    }
}

// True means only that the first line came; whether it reports success is for the caller to check
// in ready().
bool GameProcess::waitReady(double seconds) {
    pumpUntil(0, after(seconds));
    return haveReady_;
}

// Waits for the replies to earlier commands too. After a timeout the late reply still lands at
// index n, so later calls stay matched.
json GameProcess::call(const std::string& command, double seconds) {
    const std::size_t n = send(command);
    if (!pumpUntil(n + 1, after(seconds)))
        return {{"ok", false}, {"error", "no reply to: " + command}};
    return replies_[n];
}

void GameProcess::kill() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    // Everything the game wrote before it died is in the pipe: read it to the end.
    if (in_ >= 0) {
        ::close(in_);
        in_ = -1;
    }
    // Unsent commands are dropped, while replies_ stays readable until the next start.
    input_.clear();
    while (out_ >= 0 && !outClosed_) {
        readAvailable();
        if (outClosed_)
            break;
        pollfd fd = {out_, POLLIN, 0};
        poll(&fd, 1, 1000);
    }
    reap();
    closePipes();
}

// Returns the exit code, or -1 if no game was running, it did not end in time or a signal ended
// it.
int GameProcess::quit(double seconds) {
    if (pid_ <= 0)
        return -1;
    send("quit");
    if (in_ >= 0) {
        ::close(in_);  // end of input too, should quit be refused
        in_ = -1;
    }
    // Asking for one reply more than present makes each round last until something new arrives;
    // the loop goes on until the output ends.
    const Deadline deadline = after(seconds);
    while (!outClosed_ && std::chrono::steady_clock::now() < deadline)
        pumpUntil(replies_.size() + 1, deadline);
    if (!outClosed_) {
        ADD_FAILURE() << "the game did not end within " << seconds << " s after quit";
        kill();
        return -1;
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    closePipes();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// pid_ is reset because the system may reuse the number once the process has been waited for, and
// a later kill must not signal a stranger.
void GameProcess::reap() {
    if (pid_ > 0) {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
}

// Setting both to -1 makes repeated calls harmless, as when the destructor follows kill.
void GameProcess::closePipes() {
    if (in_ >= 0)
        ::close(in_);
    if (out_ >= 0)
        ::close(out_);
    in_ = out_ = -1;
}

std::string GameProcess::errors() const {
    std::ifstream in(errFile_);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Shows where each thread is waiting, for diagnosing a hang. If the task directory cannot be
// opened the loop has no rounds, and an unreadable entry gives an empty text. Setting
// LUMORA_FAULTS_GDB, even to nothing, adds the backtraces.
std::string GameProcess::describe() const {
    if (pid_ <= 0)
        return "the game is not running";
    std::ostringstream out;
    out << "game " << pid_ << ":\n";
    std::error_code ec;
    const fs::path tasks = fs::path("/proc") / std::to_string(pid_) / "task";
    for (const auto& task : fs::directory_iterator(tasks, ec)) {
        auto read = [&](const char* name) {
            std::ifstream in(task.path() / name);
            std::string text;
            std::getline(in, text);
            return text;
        };
        out << "  thread " << task.path().filename().string() << " " << read("comm") << ": "
            << read("wchan") << ", syscall " << read("syscall") << "\n";
    }
    if (std::getenv("LUMORA_FAULTS_GDB") != nullptr) {
        const std::string command =
            "gdb -batch -p " + std::to_string(pid_) + " -ex 'thread apply all bt' 2>&1";
        if (FILE* gdb = popen(command.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, gdb) != nullptr)
                out << line;
            pclose(gdb);
        }
    }
    return out.str();
}

// Must be called while a test runs, as the name comes from the current test. The process id keeps
// parallel runs apart, and the directory starts out empty.
fs::path testDirectory() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir =
        fs::temp_directory_path() / (std::string("lumora-") + info->test_suite_name() + "-" +
                                     info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Looks at file names directly in dir, not in subdirectories. A directory that cannot be opened
// gives an empty result, the same as no match.
std::vector<fs::path> filesContaining(const fs::path& dir, const std::string& part) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().filename().string().find(part) != std::string::npos)
            out.push_back(entry.path());
    }
    return out;
}

// A refused command is recorded as a failure but the test goes on, with the reply returned for
// further checks.
json mustCall(GameProcess& game, const std::string& command) {
    json reply = game.call(command);
    EXPECT_EQ(reply.value("ok", false), true) << command << " -> " << reply.dump().substr(0, 300);
    return reply;
}

// Taps until a tap is refused, letting half a second pass after each. The limit stops a dialog
// that keeps coming back from looping forever, so a result of 5 may leave one open.
int closeDialogs(GameProcess& game) {
    int closed = 0;
    while (closed < 5 && game.call("tap btnClose").value("ok", false)) {
        mustCall(game, "advance 0.5");
        ++closed;
    }
    return closed;
}

// Dialogs shown on arrival are closed without being counted; a test that wants to count them has
// to take these steps itself.
void enterConversation(GameProcess& game, int follower) {
    mustCall(game, "switch-screen 7 " + std::to_string(follower));
    mustCall(game, "advance 0.1");
    mustCall(game, "wait-screen 7 5");
    mustCall(game, "advance 1");
    closeDialogs(game);
}

}  // namespace faults
