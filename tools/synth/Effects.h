#pragma once

#include <cstddef>
#include <vector>

namespace synth {

// Stereo room reverb: eight damped feedback combs and four allpasses per channel (the
// right channel's delays slightly longer, for width), fed with a high-passed mono send.
class Reverb {
  public:
    Reverb(double size, double damp, int sampleRate);
    // One sample of send in, one sample of wet signal out per channel.
    void process(float in, float& outLeft, float& outRight);

  private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t index = 0;
        float store = 0.0f;
    };
    struct Allpass {
        std::vector<float> buffer;
        std::size_t index = 0;
    };
    static float comb(Comb& c, float in, float feedback, float damp);
    static float allpass(Allpass& a, float in);

    std::vector<Comb> combs_[2];
    std::vector<Allpass> allpasses_[2];
    float feedback_;
    float damp_;
    float highpassState_ = 0.0f;
    float highpassCoefficient_;
};

// Ping-pong echo: the first echo on the left, the next on the right, each darker and
// quieter by the feedback.
class Echo {
  public:
    Echo(std::size_t delaySamples, double feedback, int sampleRate);
    void process(float in, float& outLeft, float& outRight);

  private:
    std::vector<float> left_;
    std::vector<float> right_;
    std::size_t index_ = 0;
    float feedback_;
    float toneCoefficient_;
    float toneLeft_ = 0.0f;
    float toneRight_ = 0.0f;
};

}  // namespace synth
