// Checks the sounds that the asset build made, found the way the game finds them: the
// table "sounds.plist" through the search path "res" under the resource root, and each
// file through the same lookup.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "Decode.h"
#include "engine/base/FileUtils.h"
#include "tools/synth/SoundTable.h"

#ifdef LUMORA_RES_DIR

namespace {

class SynthBuiltSounds : public ::testing::Test {
  protected:
    void SetUp() override {
        files_.setResourceRoot(std::filesystem::path(LUMORA_RES_DIR).parent_path().string());
        files_.addSearchPath("res");
        std::string error;
        ASSERT_TRUE(files_.readValueMap("sounds.plist", table_, error)) << error;
    }

    // The full path of sound `id`, or "" (with a failure recorded).
    std::string pathOf(int id) {
        const auto it = table_.find(std::to_string(id));
        if (it == table_.end() || it->second.getType() != engine::Value::Type::String) {
            ADD_FAILURE() << "sound " << id << " has no file name in sounds.plist";
            return "";
        }
        std::string path = files_.fullPathForFilename(it->second.asString());
        EXPECT_FALSE(path.empty())
            << "sound " << id << ": " << it->second.asString() << " is not under the search paths";
        return path;
    }

    engine::FileUtils files_;
    engine::ValueMap table_;
};

// The largest step between neighbouring samples in [from, to) of either channel.
float largestStep(const synth::Audio& a, std::size_t from, std::size_t to) {
    float step = 0.0f;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i) {
        step = std::max(
            {step, std::fabs(a.left[i] - a.left[i - 1]), std::fabs(a.right[i] - a.right[i - 1])});
    }
    return step;
}

TEST_F(SynthBuiltSounds, TableHoldsEveryIdTheGamePlaysAndNothingElse) {
    for (int id = 1; id <= 29; ++id) {
        SCOPED_TRACE("sound " + std::to_string(id));
        if (synth::isMusicId(id) || synth::isEffectId(id)) {
            pathOf(id);
        } else {
            EXPECT_EQ(table_.count(std::to_string(id)), 0u);
        }
    }
    EXPECT_EQ(table_.size(), 19u);
}

TEST_F(SynthBuiltSounds, MusicLoopsSeamlesslyForHalfAMinuteToAMinuteAndAHalf) {
    for (int id = 1; id <= 9; ++id) {
        SCOPED_TRACE("music " + std::to_string(id));
        const std::string path = pathOf(id);
        if (path.empty()) {
            continue;
        }
        const synthtest::Decoded d = synthtest::decodeOggFile(path);
        ASSERT_TRUE(d.ok) << path << ": " << d.error;
        EXPECT_EQ(d.channels, 2);
        EXPECT_EQ(d.rate, 44100);
        const double seconds = static_cast<double>(d.audio.frames()) / 44100.0;
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 90.0);
        const float peak = synth::peakOf(d.audio);
        EXPECT_GT(peak, 0.1f);
        EXPECT_LT(peak, 1.0f);

        // Going round, the last frame is followed by the first: that step must be no
        // larger than the music's own steps around it.
        const synth::Audio& a = d.audio;
        const std::size_t n = a.frames();
        const float seam =
            std::max(std::fabs(a.left[0] - a.left[n - 1]), std::fabs(a.right[0] - a.right[n - 1]));
        const float around = std::max(largestStep(a, n - 2000, n), largestStep(a, 1, 2000));
        EXPECT_LE(seam, 2.0f * around + 1e-4f) << "click at the loop point of " << path;
    }
}

TEST_F(SynthBuiltSounds, EffectsAreShortAndStartAndEndInSilence) {
    for (int id = 20; id <= 29; ++id) {
        SCOPED_TRACE("effect " + std::to_string(id));
        const std::string path = pathOf(id);
        if (path.empty()) {
            continue;
        }
        const synthtest::Decoded d =
            path.ends_with(".wav") ? synthtest::readWavFile(path) : synthtest::decodeOggFile(path);
        ASSERT_TRUE(d.ok) << path << ": " << d.error;
        EXPECT_EQ(d.channels, 2);
        EXPECT_EQ(d.rate, 44100);
        const double seconds = static_cast<double>(d.audio.frames()) / 44100.0;
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 3.0);
        EXPECT_GT(synth::peakOf(d.audio), 0.1f);
        EXPECT_LT(std::fabs(d.audio.left.front()) + std::fabs(d.audio.right.front()), 1e-3f);
        EXPECT_LT(std::fabs(d.audio.left.back()) + std::fabs(d.audio.right.back()), 1e-3f);
    }
}

}  // namespace

#endif  // LUMORA_RES_DIR
