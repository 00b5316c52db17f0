#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/headless/LumoraRun.h"

namespace headless::test {

// A test with a fresh folder of its own under the system's temporary one, named after
// the test ("lumora-<suite>-<test>-<pid>"), made before the test and removed after it
// unless it failed, so that a failure leaves its save and output to look at.
class DirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("lumora-") + info->test_suite_name() + "-" + info->name() + "-" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure())
            std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
};

// A DirectoryTest with an interactive headless game on a fresh save in its folder,
// started before the test and ended after it.
class SessionTest : public DirectoryTest {
  protected:
    void SetUp() override {
        DirectoryTest::SetUp();
        game = std::make_unique<LumoraSession>(
            dir, std::vector<std::string>{"--save-dir", (dir / "save").string()});
    }
    void TearDown() override {
        game.reset();
        DirectoryTest::TearDown();
    }
    // Runs one command and returns its reply.
    nlohmann::json operator()(const std::string& command) { return (*game)(command); }

    std::unique_ptr<LumoraSession> game;
};

}  // namespace headless::test
