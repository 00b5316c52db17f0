#pragma once

namespace engine::process {

// Milliseconds since the kernel started this process (its start time in /proc/self/stat,
// which the kernel keeps in clock ticks of 10 ms, so the figure may be up to one tick
// long), or since the first call where the kernel does not say. It counts the program's
// loading and static initialisation, which a clock started in main would miss.
double millisecondsSinceStart();

// The largest resident set the process has had so far (VmHWM), in kilobytes; 0 when the
// kernel does not say.
long peakResidentKilobytes();

}  // namespace engine::process
