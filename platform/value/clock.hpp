// platform/value/clock.hpp: the one source of the current date and time.
//
// No file outside clock.cpp reads the system time. Tests fix the clock with SetFixed; the desktop
// program leaves it on the system's local time.
#pragma once

#include <optional>

#include "platform/value/datetime.hpp"

namespace rt {

class Clock {
 public:
  static DateTime Now();
  static Date Today() { return Now().date; }
  static void SetFixed(const DateTime& dt);  // every later Now() answers dt
  static void UseSystem();
};

}  // namespace rt
