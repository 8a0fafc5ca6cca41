// bench/measure.hpp: timing of repeated runs and the peak memory of one load.
//
// A scenario is run several times and reported by its median, so one slow run (a page cache
// miss, a scheduler hiccup) does not move the figure; minimum and maximum show the spread.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Stats {
  double median = 0, min = 0, max = 0;  // milliseconds
  bool measured = false;
};

// Milliseconds since construction: of this thread's processor time by default, so that other
// programs busy on the same machine do not lengthen the figures (waits for the disk are left
// out on both sides alike); of the wall clock after UseWallClock().
class Stopwatch {
 public:
  Stopwatch() : start_(Now()) {}
  double Ms() const { return Now() - start_; }
  static void UseWallClock() { wall_ = true; }
  static bool wall() { return wall_; }

 private:
  static double Now();
  static inline bool wall_ = false;
  double start_;
};

// Runs `run` `runs` times; each run answers the milliseconds of its timed part (untimed set-up
// may come before the part it times).
Stats Repeat(int runs, const std::function<double()>& run);

struct PairedStats {
  Stats raw, engine;
};
// Runs the raw and the engine side in turn, `runs` times each, so a machine that slows down or
// speeds up meanwhile weighs on both alike.
PairedStats RepeatPaired(int runs, const std::function<double()>& raw, const std::function<double()>& engine);

// The peak resident memory that `load` adds, in bytes, measured in a child process so that each
// load starts from the same heap: the child resets the kernel's high-water mark, runs the load
// (which keeps what it loaded until it returns) and reports the mark. Answers -1 when the
// kernel does not offer the mark.
long PeakBytes(const std::function<void()>& load);
// The heap in use that `load` adds and keeps until it returns, measured in this process (for a
// load that cannot run in a child); -1 when the allocator does not tell.
long HeapBytes(const std::function<void()>& load);

}  // namespace bench
