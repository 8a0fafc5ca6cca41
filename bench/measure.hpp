// bench/measure.hpp: timing of repeated runs and the peak memory of one load.
//
// A scenario is run several times and reported by its median, so one slow run (a page cache
// miss, a scheduler hiccup) does not move the figure; minimum and maximum show the spread.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Stats {
  double median = 0, min = 0, max = 0;  // milliseconds
  bool measured = false;
};

// Milliseconds since construction.
class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  double Ms() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Runs `run` `runs` times; each run answers the milliseconds of its timed part (untimed set-up
// may come before the part it times).
Stats Repeat(int runs, const std::function<double()>& run);

// The peak resident memory that `load` adds, in bytes, measured in a child process so that each
// load starts from the same heap: the child resets the kernel's high-water mark, runs the load
// (which keeps what it loaded until it returns) and reports the mark. Answers -1 when the
// kernel does not offer the mark.
long PeakBytes(const std::function<void()>& load);

}  // namespace bench
