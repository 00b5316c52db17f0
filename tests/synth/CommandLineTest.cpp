/*
 * Runs the synth program through the shell and checks what its user sees: exit status, printed
 * text and the files left behind. run() collects the status and output, and the fixture gives each
 * test an empty temporary directory for its sources and results. The tests cover render, table and
 * check, and expect a failed render or table to leave no output file.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Decode.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int status;
    std::string output;
};

// Standard error is merged into the output, so comparisons cover both streams. The arguments reach
// the shell as given, so callers must quote their paths.
Result run(const std::string& arguments) {
    const std::string command =
        std::string("'") + LUMORA_SYNTH_PROGRAM + "' " + arguments + " 2>&1";
    // A status of -1 means that the pipe could not be opened or the command did not exit normally,
    // which keeps it apart from the program's own exit codes.
    Result result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[512];
    // fgets takes at most 511 characters at a time; a longer line arrives in pieces and is joined
    // by the append.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        result.output += buffer;
    }
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

class SynthProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / (std::string("lumora-synth-") + info->name());
        // The name holds only the test name, so files of an earlier, interrupted run may still be
        // there and would upset the checks that a file does not exist.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the program reads it.
        std::ofstream(path) << text;
        return path.string();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(SynthProgram, RendersWavAndOgg) {
    const std::string source =
        write("ok.sound", "instrument a\n  osc sine 1\ntrack t a\n  C5/8 E5/8\n");
    for (const char* name : {"ok.wav", "ok.ogg"}) {
        SCOPED_TRACE(name);
        const Result r = run("render '" + source + "' '" + path(name) + "'");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output, "");
        const synthtest::Decoded d = std::string(name).ends_with(".wav")
                                         ? synthtest::readWavFile(path(name))
                                         : synthtest::decodeOggFile(path(name));
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.channels, 2);
        EXPECT_EQ(d.rate, 44100);
        EXPECT_FALSE(fs::exists(path(name) + ".part"));
    }
}

TEST_F(SynthProgram, BrokenSourceNamesFileLineAndColumnAndWritesNothing) {
    const std::string source =
        write("broken.sound", "tempo 90\ninstrument a\n  osc sine 1\ntrack t a\n  C4/4 Q4/4\n");
    const Result r = run("render '" + source + "' '" + path("out.ogg") + "'");
    EXPECT_EQ(r.status, 1);
    // The notes are on the fifth line, where two spaces, "C4/4" and one more space fill columns 1
    // to 7, so Q4 starts at column 8.
    EXPECT_EQ(r.output, source + ":5:8: error: expected a note like C4, F#3 or Bb2, found 'Q4'\n");
    EXPECT_FALSE(fs::exists(path("out.ogg")));
    EXPECT_FALSE(fs::exists(path("out.ogg.part")));
}

TEST_F(SynthProgram, MissingSourceAndBadTableAreReported) {
    const Result missing = run("render '" + path("none.sound") + "' '" + path("out.wav") + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output.rfind(path("none.sound") + ": error: cannot read", 0), 0u)
        << missing.output;

    const std::string table = write("sounds.table", "1 music sounds/a.ogg a.sound\n");
    const Result bad = run("table '" + table + "' '" + path("sounds.plist") + "'");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.output.rfind(table + ":2:1: error: sound 2 is missing", 0), 0u) << bad.output;
    EXPECT_FALSE(fs::exists(path("sounds.plist")));
}

TEST_F(SynthProgram, CheckReportsEveryFileAndFails) {
    const std::string good = write("good.sound", "instrument a\n  osc sine 1\ntrack t a\n  C4/4\n");
    const std::string bad = write("bad.sound", "tempo x\n");
    // The broken file comes first, so the line about the good one proves that checking goes on
    // after an error.
    const Result r = run("check '" + bad + "' '" + good + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(bad + ":1:7: error:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(good + ": one-shot"), std::string::npos) << r.output;
}

}  // namespace
