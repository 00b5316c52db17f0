// The story's main way (tests/acceptance: playMainStory, from a first start through
// five flamings, the mail, the credits and follower 7 to the true ending) played
// headless: as the built program runs it from a script, which is what the scripted
// tests wait for, and inside this program without the process and its pipe.
//
// The script is what the story player sends to a game in this program; the program
// plays it the same way, since a headless run repeats itself command for command from
// the same seed, clock and save.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/acceptance/InProcessGame.h"
#include "tests/acceptance/StoryPlayer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path workDir() {
    static const fs::path dir = [] {
        fs::path d =
            fs::temp_directory_path() / ("lumora-bench-playthrough-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Plays the main way in this process; returns the commands sent, one per line, and
// the simulated seconds.
std::string playInProcess(long long& simulated) {
    acceptance::InProcessGame game({}, 1);
    std::string script;
    acceptance::StoryPlayer player([&](const std::string& command) {
        script += command + "\n";
        return game(command);
    });
    acceptance::playMainStory(player);
    script += "get show_true_end\n";
    simulated = player("time")["time"].get<long long>() - acceptance::InProcessGame::kStartClock;
    return script;
}

const fs::path& scriptFile() {
    static const fs::path file = [] {
        long long simulated = 0;
        fs::path f = workDir() / "main-story.txt";
        std::ofstream(f) << playInProcess(simulated);
        return f;
    }();
    return file;
}

// Runs lumora --headless on the script with a fresh save; returns its standard output.
std::string runProgram(const fs::path& script, int& exitCode) {
    const fs::path save = workDir() / "save";
    fs::remove_all(save);
    const fs::path out = workDir() / "out.txt";
    std::vector<std::string> args = {LUMORA_PROGRAM, "--headless", "--save-dir",
                                     save.string(),  "--script",   script.string()};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    exitCode = -1;
    if (posix_spawn(&pid, LUMORA_PROGRAM, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(out);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The whole main way through the built program, from its start to its exit.
void BM_MainStoryThroughTheProgram(benchmark::State& state) {
    acceptance::InProcessGame::prepareProcess();
    const fs::path& script = scriptFile();
    for (auto _ : state) {
        int exitCode = -1;
        const std::string output = runProgram(script, exitCode);
        // The probes of the player fail when the answer is no (exit code 1); the last
        // reply says whether the true ending was reached.
        const std::size_t last = output.rfind("\"key\":\"show_true_end\"");
        if (exitCode > 1 || last == std::string::npos ||
            output.find("\"value\":true", last) == std::string::npos) {
            state.SkipWithError("the program did not play the story to the true ending");
            break;
        }
    }
}
BENCHMARK(BM_MainStoryThroughTheProgram)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

// The same inside this program: the game's own time, without starting a process.
void BM_MainStoryInProcess(benchmark::State& state) {
    acceptance::InProcessGame::prepareProcess();
    long long simulated = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(playInProcess(simulated));
    }
    state.counters["simulated_s"] = static_cast<double>(simulated);
    state.counters["frames_per_s"] = benchmark::Counter(
        static_cast<double>(simulated) * 60 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MainStoryInProcess)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
