// bench/measure.cpp: repeated runs and a load's peak memory (see measure.hpp).
#include "bench/measure.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace bench {
namespace {

// A "Vm...:" line of /proc/self/status in bytes, or -1.
long StatusBytes(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) != 0) continue;
    return std::stol(line.substr(key.size() + 1)) * 1024;  // the kernel writes kB
  }
  return -1;
}

}  // namespace

Stats Repeat(int runs, const std::function<double()>& run) {
  std::vector<double> times;
  for (int i = 0; i < std::max(runs, 1); ++i) times.push_back(run());
  std::sort(times.begin(), times.end());
  Stats s;
  s.min = times.front();
  s.max = times.back();
  size_t n = times.size();
  s.median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
  s.measured = true;
  return s;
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
    clear.close();
    long before = StatusBytes("VmRSS");
    if (clear && before >= 0) {
      load();
      long peak = StatusBytes("VmHWM");
      if (peak >= 0) result = peak - before;
    }
    ssize_t ignored = write(fds[1], &result, sizeof result);
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  long result = -1;
  if (read(fds[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) result = -1;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return result;
}

}  // namespace bench
