// tests/outbound/workflow/clerk.hpp: a clerk driven by chance, one visit to one window at a time.
//
// An action is stored as (kind, which of the bills eligible at that moment, sub-seed), so a
// shortened sequence still replays: every choice the clerk makes (reload or not, which row,
// which edits, which answer to a box, which row of a dialog, which command) comes from the
// sub-seed. The windows stay open between actions, so a window may show a bill that another
// window (or the other program) has since moved on.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "checks.hpp"

namespace rt::ui {
class HeadlessFrontend;
}

namespace workflow {

enum class Kind { Notice, Prepare, Pick, Commit, Complete, Reverse, kCount };
const char* KindName(Kind kind);

struct Action {
  Kind kind = Kind::Notice;
  int program = 0;     // 0 this process, 1 the second program
  // The second program's action runs while the action before it (this program's) shows its
  // first question, before the clerk answers: the other program moves the bill meanwhile.
  bool meanwhile = false;
  uint32_t pick = 0;   // index (modulo) into the bills the action may aim at
  uint32_t seed = 0;   // every other choice
  // This program's command fails at its fault-th statement (SQLCode -1); 0 none.
  uint32_t fault = 0;
  // A meanwhile action with `between` set runs at the between-th statement of this program's
  // command, or at the first after it that finds no write lock held (before a question box
  // that comes first); 0: only at the question box.
  uint32_t between = 0;
  std::string Text() const;
};

// What came of an action, for the checks.
struct Outcome {
  std::string command;   // "save picked", "complete", ...; "" when nothing was pressed
  std::string what;      // the command and the bill it was pressed on
  bool refused = false;  // the command did not do what it intends
  Untouched untouched = Untouched::Everything;  // what a refusal must have left as it was
  std::string problems;  // unexpected front-end events, a transaction left open
  // For judging a command by what the program told the clerk (several programs at once):
  std::string billid;        // the bill the command was pressed on
  std::string moved_to;      // the statuses a status command moves the bill into; "" a save
  bool had_edits = false;    // rows of the page were changed or deleted when it was pressed
  size_t boxes_at_press = 0;   // the front end's boxes and events before the press: what
  size_t events_at_press = 0;  // follows is the command's own report
  std::string log;       // what the front end showed (WMS_WORKFLOW_TRACE only)
};

// The clerk of one program: answers boxes and plays dialogs at random from the running action.
class Clerk {
 public:
  explicit Clerk(rt::ui::HeadlessFrontend& ui);
  ~Clerk();
  Outcome Run(const Action& action);
  // Voids every bill still on its way through the windows, saying yes to every question: the
  // bills that could not be voided (none, when no bill got stuck) and anything unexpected.
  std::string VoidEverything();

  // Run once when the next question box comes up, before it is answered (then cleared).
  std::function<void()> on_question;
  // Run once between two statements of the next command pressed, from its `at`-th statement
  // on, at the first that finds no write lock held (then cleared).
  std::function<void()> between_statements;
  uint32_t between_at = 0;
  // Set when other programs write at the same time: a bill's stored status after a press may
  // be their doing, so checks that read it are left to the judge of this connection's writes.
  bool others_write_meanwhile = false;

 private:
  Outcome Notice(const Action& a);
  Outcome Prepare(const Action& a);
  Outcome Pick(const Action& a);
  Outcome Commit(const Action& a);
  Outcome Complete(const Action& a);
  Outcome Reverse(const Action& a);

  uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(rng_() % n); }
  bool Chance(int percent) { return Below(100) < static_cast<uint32_t>(percent); }
  void InstallScripts();

  rt::ui::HeadlessFrontend& ui_;
  std::mt19937 rng_;
  std::string problems_;
  bool sweeping_ = false;
  std::function<void(const std::string&)> previous_unexpected_;  // put back on destruction
};

// The end of a run: every bill still under way voided through the windows, then the stock checked
// and no lock may remain. "" when none got stuck.
std::string VoidEveryBillAndCheck(Clerk& clerk, const std::map<long, std::string>& seeded);

}  // namespace workflow
