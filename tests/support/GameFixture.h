#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/store/KeyValueStore.h"
#include "platform/Config.h"
#include "platform/RecordingHost.h"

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
    // A finger down and up at the world centre of node (or at a world point), through
    // the touch dispatch, as the player taps.
    void tap(const engine::Node* node);
    void tapAt(engine::Vec2 world);
    // The sound ids (keys of the sound table) started since the last call.
    struct Played {
        std::vector<int> effects, music;
    };
    Played takeSounds();
    std::vector<int> takeEffects() { return takeSounds().effects; }
    // Errors and warnings logged since the last call.
    std::vector<std::string> errors();
    // Log lines (level letter, tag, text: "E book: ...") since the last call.
    std::vector<std::string> takeLog();
    // The log lines containing text.
    bool logged(const std::string& text) const;

    engine::Director* director = nullptr;
    engine::KeyValueStore* store = nullptr;
    engine::SilentAudioEngine* audio = nullptr;
    std::shared_ptr<engine::VirtualClock> clock;
    // A recording host is installed for every test (a test may install its own); the
    // settings are restored after each test.
    platform::RecordingHost* host = nullptr;

  private:
    std::vector<std::string> lines_;
    std::map<std::string, int> soundByPath_;
    std::unique_ptr<platform::Host> savedHost_;
    platform::Config savedConfig_;
    std::string savedRoot_;
    std::string bookDir_;
    std::vector<std::string> savedPaths_;
};

}  // namespace lumora::test
