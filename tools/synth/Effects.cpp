/*
 * Turns a mono signal into stereo reverb or stereo echo, one sample per call, using circular delay
 * buffers that carry state between calls. The reverb high-passes its input, sums parallel combs
 * and then runs the sum through allpasses in series, separately for each side. The echo bounces
 * repeats between left and right. Both output only the effect, so the caller mixes in the dry
 * signal.
 */
#include "tools/synth/Effects.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {

namespace {

// Delay lengths in samples at 44.1 kHz; mutually prime-ish so the echoes do not pile up.
constexpr std::array<int, 8> kCombLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpassLengths{556, 441, 341, 225};
// Extra samples on every right-channel delay, so the sides differ: the first comb is 1116 left and
// 1139 right at 44.1 kHz.
constexpr int kStereoSpread = 23;
// Kept small because eight combs add up and each one recirculates; at feedback 0.98 a steady input
// builds up 50 times in a comb.
constexpr float kInputGain = 0.015f;
constexpr double kPi = 3.14159265358979323846;

// Share of the old state kept per sample. A higher cutoff gives a smaller value: at 44.1 kHz, 180
// Hz gives about 0.975 and 3500 Hz about 0.607.
float onePoleCoefficient(double hz, int sampleRate) {
    return static_cast<float>(std::exp(-2.0 * kPi * hz / static_cast<double>(sampleRate)));
}

}  // namespace

// A size from 0 to 1 maps to feedback 0.7 to 0.98. It must stay below 1, or the tail would never
// die away.
Reverb::Reverb(double size, double damp, int sampleRate)
    : feedback_(static_cast<float>(0.7 + 0.28 * size)),
      damp_(static_cast<float>(0.4 * damp)),
      highpassCoefficient_(onePoleCoefficient(180.0, sampleRate)) {
    const double scale = static_cast<double>(sampleRate) / 44100.0;
    for (int ch = 0; ch < 2; ++ch) {
        for (int length : kCombLengths) {
            Comb c;
            c.buffer.assign(
                static_cast<std::size_t>(std::lround((length + ch * kStereoSpread) * scale)), 0.0f);
            combs_[ch].push_back(std::move(c));
        }
        for (int length : kAllpassLengths) {
            Allpass a;
            a.buffer.assign(
                static_cast<std::size_t>(std::lround((length + ch * kStereoSpread) * scale)), 0.0f);
            allpasses_[ch].push_back(std::move(a));
        }
    }
}

float Reverb::comb(Comb& c, float in, float feedback, float damp) {
    const float out = c.buffer[c.index];
    // The low-pass sits inside the loop, so highs fade faster with each pass; a higher damp keeps
    // more of the old store.
    c.store = out * (1.0f - damp) + c.store * damp;
    c.buffer[c.index] = in + c.store * feedback;
    if (++c.index == c.buffer.size()) {
        c.index = 0;
    }
    return out;
}

float Reverb::allpass(Allpass& a, float in) {
    const float delayed = a.buffer[a.index];
    a.buffer[a.index] = in + delayed * 0.5f;
    if (++a.index == a.buffer.size()) {
        a.index = 0;
    }
    return delayed - in;
}

void Reverb::process(float in, float& outLeft, float& outRight) {
    // Low end stays out of the room: it only muddies the mix.
    highpassState_ = in + highpassCoefficient_ * (highpassState_ - in);
    const float send = (in - highpassState_) * kInputGain;
    float out[2];
    for (int ch = 0; ch < 2; ++ch) {
        float sum = 0.0f;
        for (Comb& c : combs_[ch]) {
            sum += comb(c, send, feedback_, damp_);
        }
        for (Allpass& a : allpasses_[ch]) {
            sum = allpass(a, sum);
        }
        out[ch] = sum;
    }
    outLeft = out[0];
    outRight = out[1];
}

// At least one sample is allocated, since process() reads the buffers before it checks the index.
Echo::Echo(std::size_t delaySamples, double feedback, int sampleRate)
    : left_(std::max<std::size_t>(delaySamples, 1), 0.0f),
      right_(std::max<std::size_t>(delaySamples, 1), 0.0f),
      feedback_(static_cast<float>(feedback)),
      toneCoefficient_(onePoleCoefficient(3500.0, sampleRate)) {}

void Echo::process(float in, float& outLeft, float& outRight) {
    const float delayedLeft = left_[index_];
    const float delayedRight = right_[index_];
    toneLeft_ = delayedLeft + toneCoefficient_ * (toneLeft_ - delayedLeft);
    toneRight_ = delayedRight + toneCoefficient_ * (toneRight_ - delayedRight);
    // Input enters on the left only and the feedback crosses over. A click returns on the left
    // after one delay, then on the right after two, scaled by the feedback and darkened by the
    // tone filter.
    left_[index_] = in + feedback_ * toneRight_;
    right_[index_] = feedback_ * toneLeft_;
    // One index serves both buffers because they have equal length.
    if (++index_ == left_.size()) {
        index_ = 0;
    }
    outLeft = delayedLeft;
    outRight = delayedRight;
}

}  // namespace synth
