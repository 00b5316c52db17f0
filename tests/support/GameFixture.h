#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Clock.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"

namespace lumora::test {

// What a screen layer needs, as the game sets it up: the built res/ on the search
// paths, a director with a null renderer at the design size, a virtual clock, the
// silent audio back end, an empty save store (the process-wide one, in a temporary
// directory) and GameManager at its initial values. The log is captured. The sprite
// atlases stay cached from one test to the next (they are read-only, and loading them
// is the slow part of building a layer).
class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Makes book the scenario book that layers built from now on load (written to a
    // temporary folder searched before res/).
    void useBook(const engine::ValueMap& book);
    // Runs frames of 1/60 s until seconds of virtual time have passed.
    void advance(double seconds);
    // Log lines (level letter, tag, text: "E book: ...") since the last call.
    std::vector<std::string> takeLog();
    // The log lines containing text.
    bool logged(const std::string& text) const;

    engine::Director* director = nullptr;
    engine::KeyValueStore* store = nullptr;
    engine::SilentAudioEngine* audio = nullptr;
    std::shared_ptr<engine::VirtualClock> clock;

  private:
    std::vector<std::string> lines_;
    std::string savedRoot_;
    std::string bookDir_;
    std::vector<std::string> savedPaths_;
};

}  // namespace lumora::test
