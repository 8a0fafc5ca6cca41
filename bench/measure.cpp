// bench/measure.cpp: repeated runs and a load's peak memory (see measure.hpp).
#include "bench/measure.hpp"

#include <sys/wait.h>
#include <time.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

namespace bench {
namespace {

// A "Vm...:" line of /proc/self/status in bytes, or -1.
long StatusBytes(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    // The colon is part of the prefix, so a key does not match a longer name that begins with it.
    if (line.rfind(key + ":", 0) != 0) continue;
    // The number is read past the leading blanks and up to the unit: 5120 kB gives 5242880.
    return std::stol(line.substr(key.size() + 1)) * 1024;  // the kernel writes kB
  }
  return -1;
}

}  // namespace

namespace {

// Needs at least one time; both callers run at least once, even for `runs` of 0. An even count
// takes the mean of the middle two: 1, 2, 3 and 10 give 2.5.
Stats Summary(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  Stats s;
  s.min = times.front();
  s.max = times.back();
  size_t n = times.size();
  s.median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
  s.measured = true;
  return s;
}

}  // namespace

// The two clocks have different origins, so the choice must be made before a Stopwatch starts, not
// while it runs.
double Stopwatch::Now() {
  if (wall_) return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

Stats Repeat(int runs, const std::function<double()>& run) {
  std::vector<double> times;
  for (int i = 0; i < std::max(runs, 1); ++i) times.push_back(run());
  return Summary(std::move(times));
}

PairedStats RepeatPaired(int runs, const std::function<double()>& raw, const std::function<double()>& engine) {
  std::vector<double> r, e;
  for (int i = 0; i < std::max(runs, 1); ++i) {
    r.push_back(raw());
    e.push_back(engine());
  }
  return {Summary(std::move(r)), Summary(std::move(e))};
}

long PeakBytes(const std::function<void()>& load) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(fds[0]);
    long result = -1;
    // "5" resets the peak to the current resident size (Linux 4.0 and later).
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // Closed before the test below, so that a write the kernel refused shows in the stream's
    // state.
    clear.close();
    long before = StatusBytes("VmRSS");
    if (clear && before >= 0) {
      load();
      long peak = StatusBytes("VmHWM");
      if (peak >= 0) result = peak - before;
    }
    ssize_t ignored = write(fds[1], &result, sizeof result);
    (void)ignored;
    // Leaves without running exit handlers or flushing output buffers copied from the parent,
    // which would print their text twice.
    _exit(0);
  }
  // With its own write end closed, the parent gets end of file instead of waiting forever when the
  // child dies without an answer; the result is then -1.
  close(fds[1]);
  long result = -1;
  if (read(fds[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) result = -1;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return result;
}

long HeapBytes(const std::function<void()>& load) {
  const size_t before = mallinfo2().uordblks;
  load();
  const size_t after = mallinfo2().uordblks;
  return after >= before ? static_cast<long>(after - before) : 0;
}

}  // namespace bench
