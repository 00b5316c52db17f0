#include "tests/headless/LumoraRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

LumoraRun runLumora(const fs::path& dir, const std::vector<std::string>& args,
                    const std::string& script) {
    static int counter = 0;
    const std::string n = std::to_string(++counter);
    fs::create_directories(dir);
    const fs::path scriptFile = dir / ("script" + n + ".txt");
    const fs::path outFile = dir / ("out" + n + ".txt");
    const fs::path errFile = dir / ("err" + n + ".txt");
    std::ofstream(scriptFile) << script;

    std::vector<std::string> argv = {LUMORA_PROGRAM, "--headless", "--script", scriptFile.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = environmentFor(dir);
    std::vector<char*> argvPointers = pointers(argv), envPointers = pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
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
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.errors = readAll(errFile);

    std::istringstream lines(readAll(outFile));
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json reply = nlohmann::json::parse(line, nullptr, false);
        if (reply.is_discarded()) {
            ADD_FAILURE() << "not a JSON line: " << line;
            continue;
        }
        if (run.ready.is_null())
            run.ready = std::move(reply);
        else
            run.replies.push_back(std::move(reply));
    }
    return run;
}

}  // namespace headless::test
