// platform/value/clock.cpp: the current local date and time, or the fixed one tests set.
//
// The only file that reads the system clock. A mutex guards the fixed time because the desktop
// may read the clock from a worker thread while a test or the program changes it.
#include "platform/value/clock.hpp"

#include <algorithm>
#include <ctime>
#include <mutex>

namespace rt {
namespace {

std::mutex clock_mutex;
std::optional<DateTime> fixed_now;  // set: every Now() answers it

}  // namespace

DateTime Clock::Now() {
  {
    std::lock_guard<std::mutex> lock(clock_mutex);
    if (fixed_now) return *fixed_now;
  }
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return DateTime{Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour,
                  local.tm_min, std::min(local.tm_sec, 59)};  // a leap second shows as :59
}

void Clock::SetFixed(const DateTime& dt) {
  std::lock_guard<std::mutex> lock(clock_mutex);
  fixed_now = dt;
}

void Clock::UseSystem() {
  std::lock_guard<std::mutex> lock(clock_mutex);
  fixed_now.reset();
}

}  // namespace rt
