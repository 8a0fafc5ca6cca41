// tests/outbound/workflow/programs.hpp: several programs running clerk actions truly at the same
// time on one database, none waiting for another's turn.
//
// Each program is a forked process with its own connection, its own windows (kept open, so pages
// go stale) and its own sequence of actions; they meet on the same bills and the same stock
// rows. A program judges each of its commands by what it told the clerk against what its own
// connection committed (judge.hpp) and logs it. Every `barrier` actions all programs stop; with
// every one idle this process checks the stock and the lock ledger and that no program holds a
// transaction, then lets them go on. At the end every bill still under way is voided and no lock
// may remain. A failure carries the seed and the programs' logs; a run at once is not repeatable
// step by step, so it is not shrunk.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "run.hpp"

namespace rt::ui {
class HeadlessFrontend;
}

namespace workflow {

class Crowd {
 public:
  Crowd(rt::ui::HeadlessFrontend& ui, std::string db_path, uint32_t seed, int programs)
      : ui_(ui), db_path_(std::move(db_path)), seed_(seed), programs_(programs) {}

  // Each program runs `actions` actions; the checks run every `barrier` of them.
  std::optional<Failure> Run(size_t actions, size_t barrier);

  // Of the last run, per command: done, refused (a message), failed (an error), and the log.
  std::map<std::string, long> done, refused, failed;
  std::string log;

 private:
  rt::ui::HeadlessFrontend& ui_;
  std::string db_path_;
  uint32_t seed_;
  int programs_;
};

}  // namespace workflow
