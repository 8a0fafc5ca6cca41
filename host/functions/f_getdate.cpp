// host/functions/f_getdate.cpp: f_getdate, the current date and time.
//
// Reads the one clock (rt::Clock), never the system time itself, so a test that fixes the clock
// fixes every bill number and time stamp the module draws from it.
#include "host/functions/globals.hpp"
#include "platform/value/clock.hpp"

rt::DateTime f_getdate() { return rt::Clock::Now(); }
