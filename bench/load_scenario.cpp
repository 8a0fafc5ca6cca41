// bench/load_scenario.cpp: the programs of the load, their road and the table of waits.
#include "bench/load_scenario.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "bench/load_road.hpp"
#include "host/db/database.hpp"
#include "host/stock/lock_ledger.hpp"
#include "platform/db/transaction.hpp"

namespace bench {
namespace {

// What one program sends back: a line per command ("<command>\t<outcome>\t<ms>"), then faults.
std::optional<std::string> ReadAllFrom(int fd) {
  std::string text;
  char buffer[65536];
  // Reads until end of file, which comes only when no process holds the write end any more. A null
  // result means a read error, while "" means the writer sent nothing.
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) return std::nullopt;
    if (n == 0) return text;
    text.append(buffer, static_cast<size_t>(n));
  }
}

// A write to a pipe may take only part of the text, so the rest is sent from where the last write
// stopped.
bool WriteAllTo(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Takes a copy because it sorts, then picks the nearest measured value without interpolating. With
// 200 values, p 0.99 gives 0.99 * 199 + 0.5 = 197.51, so index 197; p 1.0 gives the last. An empty
// list gives 0.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

// One program: connects, opens its windows, says it is ready, waits for the start, walks its
// bills and writes what it measured.
[[noreturn]] void Program(const LoadOptions& o, int index, int ready_fd, int start_fd, int out_fd) {
  std::string result;
  if (sqlca.Connect(o.database) != 0) {
    // Answers on the ready pipe even on failure, so the parent can start the other programs.
    WriteAllTo(ready_fd, "x");
    WriteAllTo(out_fd, "fault\tprogram " + std::to_string(index) + " could not connect: " + sqlca.SQLErrText + "\n");
    ::_exit(1);
  }
  {
    // This block ends the Road, and with it the windows, before the connection is closed below.
    Road road(index);
    WriteAllTo(ready_fd, "r");
    char go = 0;
    // Blocks until the parent sends the start byte; end of file means the parent has gone, and the
    // program leaves.
    if (::read(start_fd, &go, 1) != 1) ::_exit(1);
    for (long b = 0; b < o.bills; ++b) road.Walk(b);
    result = road.Results();
    // When this program was done, on the clock every process shares.
    result += "end\t\t" + std::to_string(std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now().time_since_epoch()).count()) + "\n";
  }
  sqlca.Rollback();
  sqlca.Disconnect();
  // Sent after the disconnect: the parent reads the programs one after another, so a long result
  // may block here until its turn. By then this program holds no locks and its end time is already
  // taken.
  WriteAllTo(out_fd, result);
  ::_exit(0);
}

// The load's own schema on the server, made anew (or dropped): "" or what failed.
std::string ServerSchema(const std::string& server, bool make) {
  // A connection of its own, leaving sqlca free for the load itself.
  rt::Transaction admin;
  const std::string sql = std::string("DROP SCHEMA IF EXISTS outbound_load CASCADE;") +
                          (make ? " CREATE SCHEMA outbound_load;" : "");
  if (admin.Connect(server) != 0 || admin.ExecuteScript(sql) != 0) return admin.SQLErrText;
  return "";
}

}  // namespace

int RunLoad(const LoadOptions& given) {
  LoadOptions o = given;
  if (!o.server.empty()) {
    if (std::string why = ServerSchema(o.server, true); !why.empty()) {
      std::printf("FAULT: load: %s\n", why.c_str());
      return 1;
    }
    // Sends every later connection to the load's schema. A plain connection string gets an options
    // entry added; a URI gets "?options=..." or, when it already has a query, "&options=...", with
    // the inner equals sign written as %3D.
    o.database = o.server + (o.server.find("://") == std::string::npos
                                 ? " options='-csearch_path=outbound_load'"
                                 : (o.server.find('?') == std::string::npos ? "?" : "&") +
                                       std::string("options=-csearch_path%3Doutbound_load"));
  }
  // Used before the run for a file and after it for both kinds. SQLite may keep "-wal" and "-shm"
  // files beside the database, and they must go with it; a missing file is no error.
  auto remove_file = [&] {
    if (!o.server.empty()) {
      ServerSchema(o.server, false);
      return;
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(o.database + suffix);
  };
  if (o.server.empty()) remove_file();
  if (sqlca.Connect(o.database) != 0 || host::LoadSchema(sqlca) != 0) {
    std::printf("FAULT: load: %s\n", sqlca.SQLErrText.c_str());
    return 1;
  }
  if (std::string why = SeedLoadWarehouse(); !why.empty()) {
    std::printf("FAULT: load: %s\n", why.c_str());
    return 1;
  }
  // Must come before the fork: a database connection cannot be shared between processes, so each
  // program opens its own.
  sqlca.Disconnect();

  struct Child {
    pid_t pid = -1;
    int ready = -1, start = -1, out = -1;
  };
  std::vector<Child> children;
  for (int p = 0; p < o.programs; ++p) {
    int ready[2], start[2], out[2];
    if (::pipe(ready) != 0 || ::pipe(start) != 0 || ::pipe(out) != 0) return 1;
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The fork copied the parent's ends of the earlier programs' pipes. Left open here, a start
      // pipe would keep a writer after the parent had gone, and its program would never see end of
      // file.
      for (const Child& c : children) {
        ::close(c.ready);
        ::close(c.start);
        ::close(c.out);
      }
      ::close(ready[0]);
      ::close(start[1]);
      ::close(out[0]);
      Program(o, p, ready[1], start[0], out[1]);
    }
    ::close(ready[1]);
    ::close(start[0]);
    ::close(out[1]);
    children.push_back(Child{pid, ready[0], start[1], out[0]});
  }
  // Waits for a byte or end of file from each program, so connecting stays outside the measured
  // time. A program that could not connect shows up later through its exit status.
  for (const Child& c : children) {
    char r = 0;
    if (::read(c.ready, &r, 1) != 1) r = 'x';
  }
  const auto begin = std::chrono::steady_clock::now();
  for (const Child& c : children) WriteAllTo(c.start, "g");

  std::map<std::string, std::vector<double>> waits;
  std::map<std::string, long> refused, failed;
  std::vector<std::string> faults;
  long completed = 0;
  double last_end_ms = 0;
  std::vector<std::string> order;  // commands in the road's order
  for (const Child& c : children) {
    // The pipe is emptied before waitpid; the other way round, a program with more output than the
    // pipe holds would wait for a reader while the parent waited for its exit.
    std::optional<std::string> text = ReadAllFrom(c.out);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    if (!text || !WIFEXITED(status) || WEXITSTATUS(status) != 0) faults.push_back("a program did not end cleanly");
    std::istringstream in(text.value_or(""));
    std::string line;
    while (std::getline(in, line)) {
      // A line such as "complete", "completed", "12.5" is split at its two tabs. An "end" line has
      // an empty middle part, and a line without a tab is skipped.
      const size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
      if (t1 == std::string::npos) continue;
      const std::string command = line.substr(0, t1);
      if (command == "end") {
        last_end_ms = std::max(last_end_ms, std::stod(line.substr(t2 + 1)));
        continue;
      }
      if (command == "fault") {
        faults.push_back(line.substr(t1 + 1));
        continue;
      }
      const std::string outcome = line.substr(t1 + 1, t2 - t1 - 1);
      // Keeps the order of first appearance, since the map would list the commands alphabetically.
      if (std::find(order.begin(), order.end(), command) == order.end()) order.push_back(command);
      waits[command].push_back(std::stod(line.substr(t2 + 1)));
      if (outcome == "refused") ++refused[command];
      if (outcome == "failed") ++failed[command];
      if (outcome == "completed") ++completed;
    }
    ::close(c.ready);
    ::close(c.start);
    ::close(c.out);
  }
  const double begin_ms = std::chrono::duration<double, std::milli>(begin.time_since_epoch()).count();
  // From just before the first start byte to the last program's end, both on the steady clock:
  // 1600 bills in 20 s are 0.333 minutes, so 4800 a minute.
  const double minutes = (last_end_ms - begin_ms) / 60000;

  // The ledger is checked once all programs have ended, and before their data is removed. A null
  // answer means the check could not be read, an empty one that no drift was found.
  if (sqlca.Connect(o.database) != 0) faults.push_back("cannot reconnect: " + sqlca.SQLErrText);
  auto drifts = host::stock::FindLockDrift();
  if (!drifts) faults.push_back("lock ledger read failed: " + sqlca.SQLErrText);
  else if (!drifts->empty()) faults.push_back("lock drift:\n" + host::stock::DescribeLockDrift(*drifts));
  sqlca.Disconnect();
  remove_file();

  if (faults.empty()) {
    std::printf("\nload on the %s: %d programs at once, %ld bills each through the whole road, %s\n",
                o.server.empty() ? "file" : "server", o.programs, o.bills,
                "wall-clock milliseconds a clerk waits per press");
    std::printf("%-34s %8s %10s %10s %10s %8s %8s\n", "command", "presses", "median", "p99", "max",
                "refused", "failed");
    for (const std::string& command : order) {
      const std::vector<double>& v = waits[command];
      std::printf("%-34s %8zu %10.2f %10.2f %10.2f %8ld %8ld\n", command.c_str(), v.size(),
                  Percentile(v, 0.5), Percentile(v, 0.99), Percentile(v, 1.0), refused[command],
                  failed[command]);
    }
    std::printf("bills completed: %ld of %ld in %.2f s, %.0f bills a minute; lock ledger holds\n", completed,
                o.bills * o.programs, minutes * 60, minutes > 0 ? completed / minutes : 0.0);
  }
  for (const auto& f : faults) std::printf("FAULT: load: %s\n", f.c_str());
  return faults.empty() ? 0 : 1;
}

}  // namespace bench
