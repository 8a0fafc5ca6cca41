// bench/report.hpp: the one table the benchmark prints, and what every scenario shares.
//
// A line holds the engine's figure, the raw SQLite figure for the same rows where there is one,
// their ratio, and the bound the figure is held to: a ratio to raw, or a time in milliseconds.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/bench_data.hpp"
#include "bench/measure.hpp"
#include "bench/raw_read.hpp"

namespace bench {

struct Line {
  std::string scenario;
  Stats engine;
  Stats raw;            // not measured: no raw figure
  double max_ratio = 0; // bound as engine / raw; 0: none
  double max_ms = 0;    // bound as a time; 0: none
  std::string unit = "ms";
};

struct Context {
  Sizes sizes;
  int runs = 7;
  std::string where;  // "file" or "memory"
  sqlite3* db = nullptr;  // borrowed: sqlca's connection
  std::vector<Line> lines;
  std::vector<std::string> faults;  // what the data check found wrong
  // The raw read of the database at hand: the server's client library when set (its integers
  // as int64_t, its other values as text), else RawRead on `db`.
  std::function<RawRows(const std::string&, const std::vector<std::string>&)> raw;
  RawRows Raw(const std::string& sql, const std::vector<std::string>& args = {}) const {
    return raw ? raw(sql, args) : RawRead(db, sql, args);
  }

  void Add(Line line) { lines.push_back(std::move(line)); }
  void Fault(const std::string& what) { faults.push_back(where + ": " + what); }
};

void PrintTable(const std::vector<Line>& lines, const std::string& title);

// The scenarios, each adding its lines (engine_scenarios.cpp, window_scenarios.cpp).
void RunListScenarios(Context& ctx);
void RunDetailScenarios(Context& ctx);
void RunFilterSortScenarios(Context& ctx);
void RunPrintScenario(Context& ctx);
void RunNoticeWindowScenarios(Context& ctx);
void RunLaterWindowScenarios(Context& ctx);
// On a server (an empty schema; the file's data is copied there first) beside raw libpq
// (server_scenarios.cpp).
void RunServerScenarios(Context& ctx, const std::string& target, const std::string& file);
// The windows' scenarios (window_scenarios.cpp, later_windows.cpp) on the server the data was
// copied to, beside raw libpq reading the same selects (server_windows.cpp).
void RunServerWindowScenarios(Context& ctx, const std::string& target);

}  // namespace bench
