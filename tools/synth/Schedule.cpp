/*
 * Flattens the nested score into a list of timed notes. schedule runs one Expander per track, each
 * starting at tick 0 and appending to the same Schedule, so notes come out track after track
 * rather than sorted by time. An Expander walks the items recursively while a single tick position
 * moves forward; groups and patterns repeat by walking their bodies again. Musical faults such as
 * misplaced bar lines or endless patterns are thrown as SynthError with the position of the item.
 */
#include "tools/synth/Schedule.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace synth {

namespace {

// Enough for several minutes of dense music; stops a runaway nest of repeats early.
constexpr std::size_t kMaxNotes = 200000;

// Writes a tick count as a reduced fraction of a whole note for messages; a quarter of
// kTicksPerWhole becomes "1/4".
std::string fraction(std::int64_t ticks) {
    const std::int64_t g = std::gcd(ticks, kTicksPerWhole);
    return std::to_string(ticks / g) + "/" + std::to_string(kTicksPerWhole / g);
}

class Expander {
  public:
    Expander(const Piece& piece, int track, Schedule& out)
        : piece_(piece),
          track_(piece.tracks[static_cast<std::size_t>(track)]),
          index_(track),
          out_(out) {}

    void run() {
        expand(track_.items, 0, track_.transpose);
        out_.endTick = std::max(out_.endTick, tick_);
    }

  private:
    struct Settings {
        double velocity = 1.0;
        double gate = 1.0;
    };

    // origin is the tick from which bar lines are counted: 0 for a track, the starting tick for a
    // pattern. Groups pass it on unchanged, so bars continue through them.
    void expand(const std::vector<Item>& items, std::int64_t origin, int transpose) {
        for (const Item& item : items) {
            switch (item.kind) {
                case Item::Kind::Note:
                    note(item, transpose);
                    break;
                case Item::Kind::Rest:
                    tick_ += item.ticks;
                    break;
                case Item::Kind::BarCheck:
                    barCheck(item, origin);
                    break;
                case Item::Kind::Velocity:
                    settings_.velocity = item.value;
                    break;
                case Item::Kind::Gate:
                    settings_.gate = item.value;
                    break;
                case Item::Kind::Group:
                    for (int r = 0; r < item.repeats; ++r) {
                        // Velocity and gate changes inside the body last until its end. Restoring
                        // them after each round makes every repeat start with the same settings.
                        const Settings saved = settings_;
                        expand(item.body, origin, transpose);
                        settings_ = saved;
                    }
                    break;
                case Item::Kind::Play:
                    play(item, transpose);
                    break;
            }
        }
    }

    void play(const Item& item, int transpose) {
        // stack_ holds the patterns now being expanded, so this catches indirect cycles too, such
        // as a playing b playing a, which would otherwise recurse without end. Playing a pattern
        // twice in a row is fine, as it is popped in between.
        if (std::find(stack_.begin(), stack_.end(), item.pattern) != stack_.end()) {
            throw SynthError(item.pos, "pattern '" + item.pattern + "' plays itself");
        }
        const Pattern& pattern = piece_.patterns.at(item.pattern);
        stack_.push_back(item.pattern);
        for (int r = 0; r < item.repeats; ++r) {
            const Settings saved = settings_;
            // Each round gets a fresh origin, so a pattern may start in mid-bar and still have its
            // own bar lines checked. Transpositions add up: a track at +2 playing a pattern at +12
            // sounds 14 higher.
            expand(pattern.items, tick_, transpose + item.transpose);
            settings_ = saved;
        }
        stack_.pop_back();
    }

    void barCheck(const Item& item, std::int64_t origin) {
        const std::int64_t bar = piece_.ticksPerBar();
        // In 4/4, five quarters after the origin leave an offset of one quarter, reported as 1/4
        // into bar 2.
        const std::int64_t offset = (tick_ - origin) % bar;
        if (offset != 0) {
            throw SynthError(item.pos, "bar line comes " + fraction(offset) + " into bar " +
                                           std::to_string((tick_ - origin) / bar + 1) +
                                           " (the bar before it is not full)");
        }
    }

    void note(const Item& item, int transpose) {
        // Only the start has to lie inside the loop; a note may ring past the end, and rests may
        // run beyond it.
        if (out_.loopTicks > 0 && tick_ >= out_.loopTicks) {
            throw SynthError(item.pos, "note starts in bar " +
                                           std::to_string(tick_ / piece_.ticksPerBar() + 1) +
                                           ", after the loop's end (" +
                                           std::to_string(piece_.loopBars) + " bars)");
        }
        std::vector<int> pitches = item.pitches;
        // Sorting makes the strum below run from the lowest note up, whatever order the chord was
        // written in. A strum of 0.01 delays three notes by 0, 10 and 20 ms.
        std::sort(pitches.begin(), pitches.end());
        double swing = 0.0;
        const std::int64_t eighth = kTicksPerWhole / 8;
        // Swing delays notes that start exactly on the second eighth of a quarter; other positions
        // stay put. With eighths of 0.25 s, a swing of 0.2 adds 0.05 s, while the tick position is
        // left unchanged.
        if (tick_ % (2 * eighth) == eighth) {
            swing = track_.swing * static_cast<double>(eighth) * piece_.secondsPerTick();
        }
        for (std::size_t i = 0; i < pitches.size(); ++i) {
            const int pitch = pitches[i] + transpose;
            if (pitch < 12 || pitch > 127) {
                throw SynthError(item.pos, "transposed note leaves the note range");
            }
            if (out_.notes.size() >= kMaxNotes) {
                throw SynthError(item.pos, "more than " + std::to_string(kMaxNotes) +
                                               " notes: check the repeat counts");
            }
            NoteEvent event;
            event.track = index_;
            event.pitch = pitch;
            event.startTick = tick_;
            event.lengthTicks = item.ticks;
            event.velocity = settings_.velocity;
            event.gate = settings_.gate;
            event.offsetSeconds = swing + track_.strum * static_cast<double>(i);
            event.pos = item.pos;
            out_.notes.push_back(event);
        }
        // Moves on once per chord, so its notes share one start tick.
        tick_ += item.ticks;
    }

    const Piece& piece_;
    const Track& track_;
    int index_;
    Schedule& out_;
    std::int64_t tick_ = 0;
    Settings settings_;
    std::vector<std::string> stack_;
};

}  // namespace

Schedule schedule(const Piece& piece) {
    Schedule out;
    // Must be set before the tracks are expanded, since note() checks against it. With loopBars at
    // 0 it stays 0, which means a one-shot.
    out.loopTicks = static_cast<std::int64_t>(piece.loopBars) * piece.ticksPerBar();
    for (std::size_t t = 0; t < piece.tracks.size(); ++t) {
        Expander(piece, static_cast<int>(t), out).run();
    }
    return out;
}

}  // namespace synth
