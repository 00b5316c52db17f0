/*
 * Keeps the CPU and wall time of each frame and sums them up on request. Every frame is stored
 * with the index of the latest switch and its place after it, so summary() can say what a slow
 * frame followed. switches_ holds at least one name from the constructor on, which the size() - 1
 * indices rely on.
 */
#include "app/headless/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace headless {

namespace {

// The value at rank ceil(share x n) of sorted values (nearest rank), share in (0, 1].
double rankOf(const std::vector<double>& sorted, double share) {
    // Needs at least one value. Of 10 values, share 0.5 gives rank 5, the lower of the middle two,
    // and 0.99 gives ceil(9.9) = 10, the largest.
    const auto n = static_cast<double>(sorted.size());
    const auto rank = static_cast<std::size_t>(std::max(1.0, std::ceil(share * n)));
    return sorted[std::min(rank, sorted.size()) - 1];
}

}  // namespace

FrameTimes::FrameTimes() {
    clear();
}

void FrameTimes::beginSwitch(std::string name) {
    switches_.push_back(std::move(name));
    sinceSwitch_ = 0;
}

void FrameTimes::record(double cpuMs, double wallMs) {
    frames_.push_back({cpuMs, wallMs, switches_.size() - 1, sinceSwitch_});
    ++sinceSwitch_;
}

void FrameTimes::notePeakResident(long kilobytes) {
    // Strictly greater, so a peak that is only equalled stays with the switch that reached it
    // first.
    if (kilobytes > peakKb_) {
        peakKb_ = kilobytes;
        peakSwitch_ = switches_.size() - 1;
    }
}

void FrameTimes::clear() {
    peakKb_ = 0;
    peakSwitch_ = 0;
    // Frames and switch names go together, since each frame holds an index into the names.
    frames_.clear();
    switches_.assign(1, "the start");
    sinceSwitch_ = 0;
}

FrameTimes::Summary FrameTimes::summary() const {
    Summary s;
    s.peakResidentKb = peakKb_;
    s.peakResidentAfter = switches_[std::min(peakSwitch_, switches_.size() - 1)];
    if (frames_.empty())
        return s;
    // The first frame is reported by itself and left out of the ranks and maxima below.
    s.firstMs = frames_.front().cpuMs;
    std::vector<const Frame*> later;
    later.reserve(frames_.size() - 1);
    for (std::size_t i = 1; i < frames_.size(); ++i)
        later.push_back(&frames_[i]);
    s.frames = later.size();
    if (later.empty())
        return s;
    std::vector<double> cpu, wall;
    cpu.reserve(later.size());
    wall.reserve(later.size());
    for (const Frame* f : later) {
        cpu.push_back(f->cpuMs);
        wall.push_back(f->wallMs);
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    s.medianMs = rankOf(cpu, 0.5);
    s.p99Ms = rankOf(cpu, 0.99);
    s.medianWallMs = rankOf(wall, 0.5);
    s.p99WallMs = rankOf(wall, 0.99);
    // This search must come before the partial sort, which reorders later; here it is still in
    // recorded order, so the earliest of equally long frames wins.
    const Frame* wallest = later.front();
    for (const Frame* f : later) {
        if (f->wallMs > wallest->wallMs)
            wallest = f;
    }
    s.longestWallOfAllMs = wallest->wallMs;
    s.longestWallAfter = switches_[wallest->switchIndex];
    s.longestWallSinceSwitch = wallest->sinceSwitch;
    // Of equally long frames the earlier comes first.
    const std::size_t count = std::min(kSlowest, later.size());
    std::partial_sort(later.begin(), later.begin() + static_cast<std::ptrdiff_t>(count),
                      later.end(), [](const Frame* a, const Frame* b) {
                          // The pointers all point into frames_, so the lower address is the
                          // earlier frame.
                          return a->cpuMs > b->cpuMs || (a->cpuMs == b->cpuMs && a < b);
                      });
    for (std::size_t i = 0; i < count; ++i) {
        const Frame& f = *later[i];
        s.slowest.push_back({f.cpuMs, f.wallMs, switches_[f.switchIndex], f.sinceSwitch});
    }
    // The sort has put the longest CPU time in front. The wall time taken here is that same
    // frame's, while longestWallOfAllMs may come from another.
    const Frame& longest = *later.front();
    s.longestMs = longest.cpuMs;
    s.longestWallMs = longest.wallMs;
    s.longestAfter = switches_[longest.switchIndex];
    s.longestSinceSwitch = longest.sinceSwitch;
    return s;
}

}  // namespace headless
