// tests/outbound/workflow/run.hpp: a sequence of clerk actions run on a fresh database by two
// programs taking turns, checked after every action, and shrunk when it fails.
//
// The second program is a forked child with its own connection to the same database file and
// its own windows, kept open between its turns; the parent sends it one action at a time over a
// pipe and reads back the outcome. The parent takes the digest before and runs every check after
// each action, whichever program ran it.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "clerk.hpp"

namespace rt::ui {
class HeadlessFrontend;
}

namespace workflow {

struct Failure {
  size_t index = 0;  // of the action after which a check failed
  std::string text;
};

// `count` actions drawn from `seed`. With `faults`, now and then a command of this program fails at one of its statements, and the
// other program's turn comes between two statements of the command before it.
std::vector<Action> Draw(uint32_t seed, size_t count, bool faults = false);

class Runner {
 public:
  Runner(rt::ui::HeadlessFrontend& ui, std::string db_path, uint32_t warehouse_seed)
      : ui_(ui), db_path_(std::move(db_path)), warehouse_seed_(warehouse_seed) {}

  // Runs `actions` from a fresh database; the first failure, or none. Leaves sqlca connected to
  // the run's database.
  std::optional<Failure> Run(const std::vector<Action>& actions);

  // The shortest sequence found within `budget` that still fails (removing chunks, halving them
  // down to single actions, each try from a fresh database).
  std::vector<Action> Shrink(std::vector<Action> failing, std::chrono::seconds budget);

  // Of the last run: how often each command did what it intends, and how often it was refused.
  std::map<std::string, long> done, refused;

 private:
  rt::ui::HeadlessFrontend& ui_;
  std::string db_path_;
  uint32_t warehouse_seed_;
  // WMS_WORKFLOW_TRACE set: every action, its outcome and what the front end showed, on stderr.
  bool trace_ = std::getenv("WMS_WORKFLOW_TRACE") != nullptr;
};

// One action a line, then the whole sequence as WMS_WORKFLOW_REPLAY takes it.
std::string Describe(const std::vector<Action>& actions);
// "notice/0/99245224/1043162041,prepare/1/..." back into actions; empty on a malformed text.
std::vector<Action> ParseReplay(const std::string& text);

}  // namespace workflow
