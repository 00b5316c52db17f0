// The peak resident memory of the game through the story's main way (tests/acceptance:
// playMainStory, from a first start through five flamings, the mail, the credits and
// follower 7 to the true ending), played headless through the built program command by
// command over a pipe, on a fresh save of its own.
//
// usage: footprint_playthrough [--window] [--every-way] [LUMORA]
//
// --every-way plays every screen switch, dialog and ending of the story instead
// (acceptance::playEveryWay: the clearings, the block, the retries, follower 7's
// flaming, a post's page, home, the conversation list, the news and my page, the
// credits twice), which also ends at the true ending.
//
// Prints one line, "playthrough_peak_rss_kb <N>", the largest resident set of the game's
// process as the kernel counted it when the process was reaped (getrusage of the child),
// after a line with what was played. Exits with 1 when the story did not reach the true
// ending, so that a figure is never one of a shorter run.
//
// --window plays it with `lumora --headless --window` on the display of $DISPLAY: every
// frame is drawn into a window as the windowed game draws it, and timed. The frame times
// follow, as the game's "frame-times" reply gave them:
//   playthrough_frames <N> median_ms <X> p99_ms <Y> longest_ms <Z> longest_wall_ms <W>
//   playthrough_longest_after <the screen switch the longest frame followed>
//   playthrough_longest_frame_of_switch <K>
//   playthrough_first_ms <the first frame, which the start-up figure counts instead>
//   playthrough_wall median_ms <X> p99_ms <Y> longest_ms <Z> frame <K> <switch>   (real time)
//   playthrough_peak_rss_after <the screen switch under way when the peak was reached>
//   playthrough_at_the_end pictures_resident_kb <K> glyph_pages <N>
//   playthrough_slow <cpu ms> <wall ms> <frame K of the switch> <switch>   (the slowest)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/acceptance/StoryPlayer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The game's standard input and output, one command line out, one reply line back.
class Pipe {
  public:
    Pipe(int in, int out) : in_(in), out_(out) {}

    bool send(const std::string& line) {
        const std::string text = line + "\n";
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(in_, text.data() + done, text.size() - done);
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // The next line of the game's output; false at its end.
    bool receive(std::string& line) {
        line.clear();
        for (;;) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return true;
            }
            char chunk[65536];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0) {
                return false;
            }
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    void closeInput() {
        if (in_ >= 0) {
            ::close(in_);
            in_ = -1;
        }
    }

  private:
    int in_;
    int out_;
    std::string buffer_;
};

}  // namespace

// A measuring tool: an exception ends it with its message, as an uncaught one does.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
    bool window = false;
    bool everyWay = false;
    std::string program = LUMORA_PROGRAM;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--window") {
            window = true;
        } else if (arg == "--every-way") {
            everyWay = true;
        } else if (!arg.empty() && arg[0] != '-') {
            program = arg;
        } else {
            std::fprintf(stderr,
                         "usage: footprint_playthrough [--window] [--every-way] [LUMORA]\n");
            return 2;
        }
    }
    const fs::path dir =
        fs::temp_directory_path() / ("lumora-footprint-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    int toGame[2], fromGame[2];
    if (::pipe(toGame) != 0 || ::pipe(fromGame) != 0) {
        std::perror("footprint_playthrough: pipe");
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toGame[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromGame[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir / "stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&actions, toGame[1]);
    posix_spawn_file_actions_addclose(&actions, fromGame[0]);
    std::vector<std::string> args = {program, "--headless", "--save-dir", (dir / "save").string()};
    if (window) {
        args.emplace_back("--window");
    }
    std::vector<char*> argvOut;
    for (std::string& a : args) {
        argvOut.push_back(a.data());
    }
    argvOut.push_back(nullptr);
    // The game's settings and XDG homes stay inside the work directory.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("LUMORA_", 0) != 0 && entry.rfind("XDG_", 0) != 0) {
            env.push_back(entry);
        }
    }
    for (const char* home : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        env.push_back(std::string(home) + "=" + (dir / home).string());
    }
    std::vector<char*> envOut;
    for (std::string& e : env) {
        envOut.push_back(e.data());
    }
    envOut.push_back(nullptr);

    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argvOut.data(), envOut.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(toGame[0]);
    ::close(fromGame[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "footprint_playthrough: cannot start %s\n", program.c_str());
        return 2;
    }
    ::signal(SIGPIPE, SIG_IGN);

    Pipe pipe(toGame[1], fromGame[0]);
    bool reached = false;
    std::size_t commands = 0;
    long long simulated = 0;
    acceptance::json frames;
    try {
        std::string line;
        if (!pipe.receive(line)) {
            throw acceptance::PlayError("the game wrote no ready line");
        }
        const long long start = acceptance::json::parse(line).value("time", 0LL);
        acceptance::StoryPlayer player([&](const std::string& command) {
            std::string reply;
            if (!pipe.send(command) || !pipe.receive(reply)) {
                throw acceptance::PlayError("the game ended at \"" + command + "\"");
            }
            return acceptance::json::parse(reply, nullptr, false);
        });
        if (everyWay) {
            acceptance::playEveryWay(player);
        } else {
            acceptance::playMainStory(player);
        }
        reached = player.flag("show_true_end");
        simulated = player("time")["time"].get<long long>() - start;
        commands = player.commands();
        if (window) {
            frames = player("frame-times");
        }
        pipe.send("quit");
        std::string reply;
        pipe.receive(reply);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "footprint_playthrough: %s\n", e.what());
    }
    pipe.closeInput();

    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) <= 1;
    if (!reached || !exited) {
        std::fprintf(stderr,
                     "footprint_playthrough: the story did not reach the true ending "
                     "(the game's messages: %s)\n",
                     (dir / "stderr.txt").c_str());
        return 1;
    }
    std::printf("played %s: %zu commands, %lld s simulated, %.1f s of CPU\n",
                everyWay ? "every way" : "the main way", commands, simulated,
                static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6);
    std::printf("playthrough_peak_rss_kb %ld\n", usage.ru_maxrss);
    if (window) {
        std::printf(
            "playthrough_frames %lld median_ms %.2f p99_ms %.2f longest_ms %.2f "
            "longest_wall_ms %.2f\n",
            frames.value("frames", 0LL), frames.value("median_ms", 0.0),
            frames.value("p99_ms", 0.0), frames.value("longest_ms", 0.0),
            frames.value("longest_wall_ms", 0.0));
        std::printf("playthrough_longest_after %s\n",
                    frames.value("longest_after", std::string()).c_str());
        std::printf("playthrough_longest_frame_of_switch %lld\n",
                    frames.value("longest_frame_of_switch", 0LL));
        std::printf("playthrough_first_ms %.2f\n", frames.value("first_ms", 0.0));
        std::printf("playthrough_wall median_ms %.2f p99_ms %.2f longest_ms %.2f frame %lld %s\n",
                    frames.value("median_wall_ms", 0.0), frames.value("p99_wall_ms", 0.0),
                    frames.value("longest_wall_of_all_ms", 0.0),
                    frames.value("longest_wall_frame_of_switch", 0LL),
                    frames.value("longest_wall_after", std::string()).c_str());
        std::printf("playthrough_peak_rss_after %s\n",
                    frames.value("peak_resident_after", std::string()).c_str());
        std::printf("playthrough_at_the_end pictures_resident_kb %lld glyph_pages %lld\n",
                    frames.value("pictures_resident_kb", 0LL), frames.value("glyph_pages", 0LL));
        for (const acceptance::json& slow : frames.value("slowest", acceptance::json::array())) {
            std::printf("playthrough_slow %.2f %.2f %lld %s\n", slow.value("cpu_ms", 0.0),
                        slow.value("wall_ms", 0.0), slow.value("frame_of_switch", 0LL),
                        slow.value("after", std::string()).c_str());
        }
    }
    fs::remove_all(dir);
    return 0;
}
