#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

}  // namespace headless::test
