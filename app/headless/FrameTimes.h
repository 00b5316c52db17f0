#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace headless {

// How long each frame of a run with a window took, and after which screen switch it
// came, for the smoothness figure of bench/footprint (docs/benchmarks.md). A frame's
// CPU time is the main thread's (CLOCK_THREAD_CPUTIME_ID) from the start of its director
// frame to the end of its present; its wall time covers the same span.
class FrameTimes {
  public:
    struct Frame {
        double cpuMs = 0;
        double wallMs = 0;
        std::size_t switchIndex = 0;    // into switches(); 0 is the start of the run
        std::uint32_t sinceSwitch = 0;  // frames since that switch began (0: its first)
    };
    // One of the slowest frames: its CPU time and the switch it followed.
    struct Slow {
        double cpuMs = 0;
        double wallMs = 0;
        std::string after;
        std::uint32_t sinceSwitch = 0;
    };
    // Of the frames after the first: the first frame is the start-up, whose time counts
    // towards the start-up figure instead (firstMs).
    struct Summary {
        std::size_t frames = 0;
        double firstMs = 0;
        double medianMs = 0;  // of the CPU times
        double p99Ms = 0;     // nearest rank
        double longestMs = 0;
        double longestWallMs = 0;  // wall time of the frame with the longest CPU time
        double medianWallMs = 0;
        std::string longestAfter;  // the switch the longest frame followed
        std::uint32_t longestSinceSwitch = 0;
        // In real time, which also counts waiting (for a picture decoded on the worker
        // thread, for the display) and whatever else the machine runs meanwhile.
        double p99WallMs = 0;
        double longestWallOfAllMs = 0;
        std::string longestWallAfter;
        std::uint32_t longestWallSinceSwitch = 0;
        std::vector<Slow> slowest;      // the longest first, at most kSlowest
        long peakResidentKb = 0;        // the largest notePeakResident() value
        std::string peakResidentAfter;  // the switch under way when it was reached
    };
    static constexpr std::size_t kSlowest = 8;

    FrameTimes();

    // A screen switch (or the open of a dialog, anything worth naming) starting now.
    void beginSwitch(std::string name);
    void record(double cpuMs, double wallMs);
    // The process's peak resident memory after the last frame; when it grew, the switch
    // under way is noted as where the peak was reached.
    void notePeakResident(long kilobytes);
    void clear();

    const std::vector<Frame>& frames() const { return frames_; }
    const std::vector<std::string>& switches() const { return switches_; }
    Summary summary() const;

  private:
    std::vector<Frame> frames_;
    std::vector<std::string> switches_;
    std::uint32_t sinceSwitch_ = 0;
    long peakKb_ = 0;
    std::size_t peakSwitch_ = 0;
};

}  // namespace headless
