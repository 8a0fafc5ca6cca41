// bench/bench_main.cpp: outbound-bench, the speed program.
//
//     outbound-bench [--bills N] [--lines N] [--clients N] [--materials N] [--stock N] [--others N]
//                    [--runs N] [--db file|memory|both] [--only list,lines,filter,print,windows,later]
//                    [--wall] [--check]
//     outbound-bench --only load [--programs N] [--road-bills N] [--server CONNINFO]
//
// Builds its data in a fresh WAL database file (and, for "memory", a copy of it in memory), runs
// every scenario --runs times and prints one table per database. Times are the processor time
// of the work (--wall: the wall clock). --check also holds the data
// and the scenarios' results against what was generated and answers 1 on any fault; CI runs it
// that way at a small size. No time is ever a pass or fail here: the bounds are printed only.
// "load" runs alone on a warehouse of its own (load_scenario.hpp): --programs at once (default
// 8), --road-bills bills each (default 200), on a fresh file or in a schema of its own on the
// --server given.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/bench_data.hpp"
#include "bench/load_scenario.hpp"
#include "bench/report.hpp"
#include "host/app/application.hpp"
#include "host/db/database.hpp"
#include "host/functions/globals.hpp"
#include "host/menu/m_main.hpp"
#include "outbound/register.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/registry.hpp"
#include "platform/value/clock.hpp"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: outbound-bench [--bills N] [--lines N] [--clients N] [--materials N] [--stock N] [--others N]\n"
               "                      [--runs N] [--db file|memory|both] [--only list,lines,filter,print,windows,later]\n"
               "                      [--wall] [--check] [--server <connection string of an empty schema>]\n"
               "       outbound-bench --only load [--programs N] [--road-bills N] [--server CONNINFO]\n");
  return 2;
}

// Copies the file database into sqlca, connected to memory.
bool CopyToMemory(const std::string& file) {
  if (sqlca.Connect(":memory:") != 0) return false;
  sqlite3* src = nullptr;
  if (sqlite3_open_v2(file.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return false;
  sqlite3_backup* b = sqlite3_backup_init(static_cast<sqlite3*>(sqlca.NativeHandle()), "main", src, "main");
  bool ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
  sqlite3_backup_finish(b);
  sqlite3_close(src);
  return ok;
}

// Runs the groups named in `only` (all when empty).
void RunAll(bench::Context& ctx, const std::string& only) {
  ctx.db = static_cast<sqlite3*>(sqlca.NativeHandle());
  const struct {
    const char* name;
    void (*run)(bench::Context&);
  } groups[] = {
      {"list", bench::RunListScenarios},       {"lines", bench::RunDetailScenarios},
      {"filter", bench::RunFilterSortScenarios}, {"print", bench::RunPrintScenario},
      {"windows", bench::RunNoticeWindowScenarios}, {"later", bench::RunLaterWindowScenarios},
  };
  for (const auto& g : groups) {
    std::string wanted = ",", name = ",";
    wanted += only;
    wanted += ",";
    name += g.name;
    name += ",";
    if (!only.empty() && wanted.find(name) == std::string::npos) continue;
    std::fprintf(stderr, "%s: %s...\n", ctx.where.c_str(), g.name);
    g.run(ctx);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::Sizes sizes;
  int runs = 7;
  std::string where = "both";
  std::string only;
  bool check = false;
  std::string server;
  bench::LoadOptions load;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto number = [&](long& out) {
      if (i + 1 >= argc) return false;
      char* end = nullptr;
      out = std::strtol(argv[++i], &end, 10);
      return *end == '\0' && out > 0;
    };
    long n = 0;
    if (a == "--bills" && number(n)) sizes.bills = n;
    else if (a == "--lines" && number(n)) sizes.lines = n;
    else if (a == "--clients" && number(n)) sizes.clients = n;
    else if (a == "--materials" && number(n)) sizes.materials = n;
    else if (a == "--stock" && number(n)) sizes.stock = n;
    else if (a == "--others" && number(n)) sizes.others = n;
    else if (a == "--runs" && number(n)) runs = static_cast<int>(n);
    else if (a == "--db" && i + 1 < argc) where = argv[++i];
    else if (a == "--only" && i + 1 < argc) only = argv[++i];
    else if (a == "--check") check = true;
    else if (a == "--programs" && number(n)) load.programs = static_cast<int>(n);
    else if (a == "--road-bills" && number(n)) load.bills = n;
    else if (a == "--server" && i + 1 < argc) server = load.server = argv[++i];
    else if (a == "--wall") bench::Stopwatch::UseWallClock();
    else return Usage();
  }
  if (sizes.bills < 3 || (where != "file" && where != "memory" && where != "both")) return Usage();

  rt::Clock::SetFixed(rt::DateTime{rt::Date{2026, 7, 3}, 9, 30, 0});
  gs_user_id = "clerk1";
  host::RegisterHostWindows();
  RegisterOutboundWindows();
  m_main().Refresh();

  const std::string file =
      (std::filesystem::temp_directory_path() / ("outbound-bench-" + std::to_string(getpid()) + ".db")).string();
  if (only == "load") {
    load.database = file;
    return bench::RunLoad(load);
  }
  auto remove_file = [&] {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix);
  };
  remove_file();
  std::fprintf(stderr, "building %ld bills, %ld lines...\n", sizes.bills, sizes.lines);
  if (sqlca.Connect(file) != 0 || host::LoadSchema(sqlca) != 0) {
    std::fprintf(stderr, "outbound-bench: %s\n", sqlca.SQLErrText.c_str());
    return 1;
  }
  std::vector<std::string> faults;
  try {
    bench::Generate(static_cast<sqlite3*>(sqlca.NativeHandle()), sizes);
    faults = bench::CheckData(static_cast<sqlite3*>(sqlca.NativeHandle()), sizes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "outbound-bench: %s\n", e.what());
    remove_file();
    return 1;
  }

  std::printf("outbound-bench: %ld bills in status 1 and %ld in each later one, %ld lines per large bill, %ld clients, "
              "%ld materials, %ld stock rows; "
              "%d runs each, %s milliseconds unless marked\n",
              sizes.bills, sizes.Others(), sizes.lines, sizes.clients, sizes.materials, sizes.stock, runs,
              bench::Stopwatch::wall() ? "wall-clock" : "processor");
  for (const std::string db : {"file", "memory"}) {
    if (where != "both" && where != db) continue;
    if (db == "memory" && !CopyToMemory(file)) {
      faults.push_back("memory: the copy of the file database failed");
      continue;
    }
    bench::Context ctx;
    ctx.sizes = sizes;
    ctx.runs = runs;
    ctx.where = db;
    try {
      RunAll(ctx, only);
    } catch (const std::exception& e) {
      ctx.Fault(std::string("stopped: ") + e.what());
    }
    bench::PrintTable(ctx.lines, db == "file" ? "file database (WAL)" : "memory database");
    faults.insert(faults.end(), ctx.faults.begin(), ctx.faults.end());
  }
  rt::ui::WindowRegistry::Instance().CloseAll();
  sqlca.Disconnect();
  if (!server.empty()) {
    bench::Context ctx;
    ctx.sizes = sizes;
    ctx.runs = runs;
    ctx.where = "server";
    try {
      bench::RunServerScenarios(ctx, server, file);
      bench::RunServerWindowScenarios(ctx, server);
    } catch (const std::exception& e) {
      ctx.Fault(std::string("stopped: ") + e.what());
    }
    rt::ui::WindowRegistry::Instance().CloseAll();
    sqlca.Disconnect();
    bench::PrintTable(ctx.lines, "server, beside raw libpq");
    faults.insert(faults.end(), ctx.faults.begin(), ctx.faults.end());
  }
  remove_file();

  for (const auto& f : faults) std::printf("FAULT: %s\n", f.c_str());
  if (check) std::printf("data check: %s\n", faults.empty() ? "passed" : "FAILED");
  return check && !faults.empty() ? 1 : 0;
}
