// bench/load_scenario.hpp: a busy warehouse: several programs at once, each its own process with
// its own connection and windows, each taking its bills through the whole road (notice,
// preparation, picking, confirmation, completion) on stock they all share.
//
// Prints per command the median and the 99th percentile of the time the clerk waits (the wall
// clock of the press, lock waits included), the bills completed a minute, and the refused and
// failed counts. The lock ledger is checked at the end; the figures are printed only when it holds.
#pragma once

#include <string>

namespace bench {

struct LoadOptions {
  int programs = 8;
  long bills = 200;  // per program
  std::string database;  // a file path, made afresh
  // A server's connection string or URI instead: the load runs in a schema of its own there,
  // made afresh and dropped at the end.
  std::string server;
};

// 0, or 1 after a fault (printed as "FAULT: ...").
int RunLoad(const LoadOptions& options);

}  // namespace bench
