/*
 * Ties a key-value store to a directory named after the running test, so it can be built only
 * while a test runs, and a second one in the same test would wipe the first one's directory.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

// A save store in a fresh temporary directory, removed after the test.
class TempStore {
  public:
    TempStore() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("lumora-game-") + info->test_suite_name() + "-" + info->name());
        // Clears what an interrupted run may have left behind.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        store_ = std::make_unique<engine::KeyValueStore>((dir_ / "save.db").string());
    }
    ~TempStore() {
        // The store must go before the directory that holds its file.
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    engine::KeyValueStore& operator*() { return *store_; }
    engine::KeyValueStore* operator->() { return store_.get(); }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::KeyValueStore> store_;
};
