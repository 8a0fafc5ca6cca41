// tests/outbound/workflow/run.cpp: running, checking and shrinking a sequence of actions.
#include "run.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

#include "frames.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/headless.hpp"
#include "platform/ui/registry.hpp"
#include "warehouse.hpp"

namespace workflow {

namespace {

constexpr char kSep = '\x1f';

// Only these three travel: kind 1, pick 7 and seed 9 become "1 7 9". The second program needs no
// `meanwhile` or `between`, because Runner::Run decides when the frame is sent.
std::string Encode(const Action& a) {
  return std::to_string(static_cast<int>(a.kind)) + " " + std::to_string(a.pick) + " " +
         std::to_string(a.seed);
}

Action DecodeAction(const std::string& text) {
  std::istringstream in(text);
  int kind = 0;
  Action a;
  in >> kind >> a.pick >> a.seed;
  a.kind = static_cast<Kind>(kind);
  a.program = 1;
  return a;
}

// Carries the fields that Runner::Run reads. `problems` goes last so that DecodeOutcome can take
// the rest of the text whole.
std::string Encode(const Outcome& o) {
  return o.command + kSep + o.what + kSep + (o.refused ? "1" : "0") + kSep +
         std::to_string(static_cast<int>(o.untouched)) + kSep + o.log + kSep + o.problems;
}

Outcome DecodeOutcome(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (int i = 0; i < 5; ++i) {
    // A missing separator is taken as the end of the text, so a short text gives empty fields and
    // no substr out of range.
    size_t end = std::min(text.find(kSep, start), text.size());
    parts.push_back(text.substr(start, end - start));
    start = std::min(text.size(), end + 1);
  }
  Outcome o;
  o.command = parts[0];
  o.what = parts[1];
  o.refused = parts[2] == "1";
  o.untouched = static_cast<Untouched>(parts[3].empty() ? 0 : std::stoi(parts[3]));
  o.log = parts[4];
  o.problems = text.substr(start);
  return o;
}

// The first line where two digests differ, with the line before and after.
std::string FirstDifference(const std::string& before, const std::string& after) {
  std::istringstream a(before), b(after);
  std::string la, lb, table;
  // `table` keeps the last line that ended in a colon and was the same on both sides; it names the
  // part of the digest in which the difference lies.
  while (true) {
    bool more_a = static_cast<bool>(std::getline(a, la));
    bool more_b = static_cast<bool>(std::getline(b, lb));
    if (!more_a && !more_b) return "";
    // When one digest is shorter, its side shows as "(none)". A row added by a refused command
    // thus reads "was: (none)" and then the new row.
    if (!more_a) la = "(none)";
    if (!more_b) lb = "(none)";
    if (la != lb) return "in " + table + " was: " + la + "\n now: " + lb;
    if (!la.empty() && la.back() == ':') table = la;
    if (!more_a || !more_b) return "";
  }
}

// The second program: its own connection and windows, one action per frame until the pipe ends.
[[noreturn]] void ChildLoop(rt::ui::HeadlessFrontend& ui, const std::string& path, int in, int out) {
  int code = 0;
  if (sqlca.Connect(path) != 0) {
    Outcome o;
    o.problems = "the second program could not connect: " + sqlca.SQLErrText;
    WriteFrame(out, Encode(o));
    ::_exit(1);
  }
  {
    Clerk clerk(ui);
    // The pipe's end is the word to stop: once Runner::Run closes its side, ReadFrame gives
    // nothing and the program leaves with code 0. Each frame gets exactly one answer, which keeps
    // the two sides in step.
    while (auto frame = ReadFrame(in)) {
      Outcome o = clerk.Run(DecodeAction(*frame));
      if (!WriteFrame(out, Encode(o))) {
        code = 1;
        break;
      }
    }
    rt::ui::WindowRegistry::Instance().CloseAll();
  }
  // Ends a transaction that a command may have left open before the connection goes.
  sqlca.Rollback();
  sqlca.Disconnect();
  ::_exit(code);
}

}  // namespace

std::vector<Action> Draw(uint32_t seed, size_t count, bool faults) {
  // The standard fixes what mt19937 yields, and the code takes remainders instead of library
  // distributions, so a seed gives the same sequence everywhere. Adding, dropping or moving a draw
  // changes every action after it.
  std::mt19937 rng(seed);
  // Weights of the kinds: notices come often enough to keep bills flowing through the windows.
  const int weights[] = {12, 28, 24, 14, 16, 6};
  std::vector<Action> actions;
  for (size_t i = 0; i < count; ++i) {
    Action a;
    // The weights add up to 100, so the walk below stops inside the table. A roll of 45 loses 12,
    // then 28, and the 5 left is under 24: kind 2, Pick.
    int roll = static_cast<int>(rng() % 100);
    int k = 0;
    while (roll >= weights[k]) roll -= weights[k++];
    a.kind = static_cast<Kind>(k);
    a.program = rng() % 10 < 3 ? 1 : 0;
    a.pick = rng();
    a.seed = rng();
    // A meanwhile action needs an action of this program directly before it to run inside. About
    // one in three of the second program's actions in that place becomes one, and the extra draw
    // happens only there.
    const bool after_ours = !actions.empty() && actions.back().program == 0 && !actions.back().meanwhile;
    a.meanwhile = a.program == 1 && after_ours && rng() % 3 == 0;
    // Now and then this program's command fails at a statement; the other program's turn comes
    // between two statements of the command before it as often as at its question box.
    if (faults) {
      // One draw serves both choices. A roll of 203 gives 3, under 4, so this program fails at
      // statement 1 + 2 % 24 = 3. For a meanwhile action a roll of 10 is even and gives `between`
      // 1 + 5 % 16 = 6. Without `faults` nothing is drawn, so the same seed then gives another
      // sequence.
      const uint32_t roll_more = rng();
      if (a.program == 0 && roll_more % 100 < 4) a.fault = 1 + (roll_more / 100) % 24;
      if (a.meanwhile && roll_more % 2 == 0) a.between = 1 + (roll_more / 2) % 16;
    }
    actions.push_back(a);
  }
  return actions;
}

// A numbered list for the reader, then one line that ParseReplay turns back into the same actions.
// A meanwhile action with pick 7, seed 9 and `between` 6 is written as its kind followed by
// "/1m/7/9/b6".
std::string Describe(const std::vector<Action>& actions) {
  std::string text;
  for (size_t i = 0; i < actions.size(); ++i) {
    text += "  " + std::to_string(i + 1) + ". " + actions[i].Text() + "\n";
  }
  text += "WMS_WORKFLOW_REPLAY=";
  for (size_t i = 0; i < actions.size(); ++i) {
    const Action& a = actions[i];
    text += std::string(i ? "," : "") + KindName(a.kind) + "/" + std::to_string(a.program) +
            (a.meanwhile ? "m" : "") + "/" +
            std::to_string(a.pick) + "/" + std::to_string(a.seed);
    if (a.fault) text += "/f" + std::to_string(a.fault);
    if (a.between) text += "/b" + std::to_string(a.between);
  }
  return text + "\n";
}

std::vector<Action> ParseReplay(const std::string& text) {
  std::vector<Action> actions;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    std::istringstream parts(item);
    std::string kind, program, pick, seed;
    // The first four fields are required. An item that lacks one, or names an unknown kind,
    // empties the whole result, so half a sequence is never replayed.
    if (!std::getline(parts, kind, '/') || !std::getline(parts, program, '/') ||
        !std::getline(parts, pick, '/') || !std::getline(parts, seed, '/')) {
      return {};
    }
    Action a;
    bool known = false;
    // Names are compared with KindName, which Describe also writes, so a renamed kind still makes
    // the round trip, though replay lines written before the renaming no longer parse.
    for (int k = 0; k < static_cast<int>(Kind::kCount); ++k) {
      if (kind == KindName(static_cast<Kind>(k))) {
        a.kind = static_cast<Kind>(k);
        known = true;
      }
    }
    if (!known) return {};
    a.program = program[0] == '1' ? 1 : 0;
    a.meanwhile = program == "1m";
    a.pick = static_cast<uint32_t>(std::stoul(pick));
    a.seed = static_cast<uint32_t>(std::stoul(seed));
    // Zero or more extras may follow in any order: "f3" sets `fault` to 3, "b6" sets `between` to
    // 6.
    for (std::string more; std::getline(parts, more, '/');) {
      if (more.size() < 2 || (more[0] != 'f' && more[0] != 'b')) return {};
      (more[0] == 'f' ? a.fault : a.between) = static_cast<uint32_t>(std::stoul(more.substr(1)));
    }
    actions.push_back(a);
  }
  return actions;
}

// Every run builds the warehouse anew from the same seed, so a sequence starts from the same stock
// each time. Shrink depends on that when it compares candidates.
std::optional<Failure> Runner::Run(const std::vector<Action>& actions) {
  rt::ui::WindowRegistry::Instance().CloseAll();
  done.clear();
  refused.clear();
  auto fail = [](size_t index, std::string text) { return Failure{index, std::move(text)}; };
  if (std::string why = CreateWarehouse(db_path_, warehouse_seed_); !why.empty()) return fail(0, why);
  const std::map<long, std::string> seeded = ReadOnHand();

  // The second program, forked from a process with no window open and no connection.
  int to_child[2] = {-1, -1}, from_child[2] = {-1, -1};
  pid_t child = -1;
  bool two = false;
  // Without an action for the second program there is no fork, and this process keeps the
  // connection it has.
  for (const Action& a : actions) two = two || a.program == 1;
  if (two) {
    sqlca.Disconnect();
    if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) return fail(0, "no pipe");
    child = ::fork();
    if (child == 0) {
      ::close(to_child[1]);
      ::close(from_child[0]);
      ChildLoop(ui_, db_path_, to_child[0], from_child[1]);
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    if (child < 0) return fail(0, "cannot fork the second program");
    if (sqlca.Connect(db_path_) != 0) return fail(0, "cannot reconnect: " + sqlca.SQLErrText);
  }

  std::optional<Failure> failure;
  {
    Clerk clerk(ui_);
    // One frame out and one back. Nothing comes back when either way fails, and the caller takes
    // that as the second program being lost.
    auto remote = [&](const Action& a) -> std::optional<Outcome> {
      std::optional<std::string> answer;
      if (WriteFrame(to_child[1], Encode(a))) answer = ReadFrame(from_child[0]);
      if (!answer) return std::nullopt;
      return DecodeOutcome(*answer);
    };
    for (size_t i = 0; i < actions.size() && !failure; ++i) {
      const Action& a = actions[i];
      // Both digests are taken before every action, because only afterwards is it known whether it
      // was refused and which of the two its rule needs.
      const std::string everything = Digest(Untouched::Everything);
      const std::string stock_and_lines = Digest(Untouched::StockAndLines);
      // The second program's action that runs while this one's question is up, if any.
      const Action* during = i + 1 < actions.size() && actions[i + 1].meanwhile && a.program == 0
                                 ? &actions[i + 1]
                                 : nullptr;
      std::optional<Outcome> during_outcome;
      bool lost = false;
      if (during != nullptr) {
        auto meanwhile = [&]() {
          // The same function may hang on both hooks, the question box and the place between
          // statements. Whichever comes first runs the action; this test keeps the other from
          // running it again.
          if (during_outcome || lost) return;
          during_outcome = remote(*during);
          lost = !during_outcome;
        };
        clerk.on_question = meanwhile;
        if (during->between > 0) {
          clerk.between_at = during->between;
          clerk.between_statements = meanwhile;
        }
      }
      Outcome o;
      if (a.program == 0) {
        o = clerk.Run(a);
      } else if (auto answer = remote(a)) {
        o = *answer;
      } else {
        lost = true;
      }
      clerk.on_question = nullptr;
      if (during != nullptr && !during_outcome && !lost) {
        during_outcome = remote(*during);  // no question came up: it runs after
        lost = !during_outcome;
      }
      // Checked before the outcome is used: when the second program gave no answer to its own
      // action, `o` is still empty.
      if (lost) {
        failure = fail(i, "the second program ended during " + a.Text());
        break;
      }
      std::string problems = o.problems + CheckStock(seeded);
      if (trace_) {
        std::cerr << i + 1 << " " << a.Text() << ": " << (o.what.empty() ? "-" : o.what)
                  << (o.refused ? " refused" : "") << "\n" << o.log;
      }
      // An action that pressed nothing counts neither as done nor as refused.
      if (!o.command.empty() && !o.refused) ++done[o.command];
      if (o.refused) ++refused[o.command];
      if (during_outcome) {
        // Two programs on the same bills at once: each outcome is its own, the database after
        // both is checked, but neither refusal can be held to the digest before the pair.
        problems += during_outcome->problems;
        if (trace_) {
          std::cerr << "  meanwhile " << during->Text() << ": "
                    << (during_outcome->what.empty() ? "-" : during_outcome->what)
                    << (during_outcome->refused ? " refused" : "") << "\n" << during_outcome->log;
        }
        if (!during_outcome->command.empty()) {
          ++(during_outcome->refused ? refused : done)[during_outcome->command];
        }
      } else if (o.refused) {
        const std::string& before =
            o.untouched == Untouched::Everything ? everything : stock_and_lines;
        // The digest must be of the same scope as the one taken before, or they would differ for
        // no reason. Untouched::Nothing makes no promise, so nothing is compared.
        if (o.untouched != Untouched::Nothing && Digest(o.untouched) != before) {
          problems += "the refused " + o.what + " changed the database: " +
                      FirstDifference(before, Digest(o.untouched)) + "\n";
        }
      }
      if (!problems.empty()) {
        failure = fail(i, "after action " + std::to_string(i + 1) + " " + a.Text() + " (" +
                              (o.what.empty() ? "no command" : o.what) +
                              (o.refused ? ", refused" : "") + ")" +
                              (during ? " with " + during->Text() + " meanwhile" : "") + ":\n" +
                              problems);
      }
      // The meanwhile action has already run inside this one, so the loop steps over it.
      if (during != nullptr) ++i;
    }
    // At the end no bill may be stuck: every one still under way can be voided, and then no
    // stock is locked at all.
    if (!failure && !actions.empty()) {
      // Reached only when every action passed, so the last action is named merely as the place
      // where the run ended.
      const std::string stuck = VoidEveryBillAndCheck(clerk, seeded);
      if (!stuck.empty()) failure = fail(actions.size() - 1, "voiding every bill at the end:\n" + stuck);
    }
    rt::ui::WindowRegistry::Instance().CloseAll();
  }
  // The writing end must be closed before the wait. The child leaves its loop only at the pipe's
  // end, so waiting first would leave both processes waiting for each other.
  if (child > 0) {
    ::close(to_child[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(from_child[0]);
    if (!failure && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      failure = fail(actions.size() - 1, "the second program did not end cleanly");
    }
  }
  return failure;
}

// Leaves out ever smaller stretches and keeps each shorter sequence that still fails. Any failure
// counts, not only the one it began with. `done` and `refused` then belong to the last candidate
// tried, as every trial is a full Run.
std::vector<Action> Runner::Shrink(std::vector<Action> failing, std::chrono::seconds budget) {
  const auto deadline = std::chrono::steady_clock::now() + budget;
  auto fails = [&](const std::vector<Action>& candidate) -> std::optional<size_t> {
    auto f = Run(candidate);
    if (!f) return std::nullopt;
    return f->index;
  };
  // The actions after the failing one are cut first: a failure at index 4 leaves five. If the
  // sequence does not fail this time, it stays whole.
  if (auto at = fails(failing)) failing.resize(*at + 1);
  // A sequence of 8 is tried with stretches of 4, then 2, then 1. A single action gives a stretch
  // of 0 and is returned as it is.
  for (size_t chunk = failing.size() / 2; chunk >= 1; chunk /= 2) {
    for (size_t start = 0; start < failing.size();) {
      // The budget is looked at between trials, so a run already started is finished and may
      // overstep it.
      if (std::chrono::steady_clock::now() > deadline) return failing;
      // The candidate is everything but the stretch from `start` on. With ten actions, a stretch
      // of 5 and `start` 5, the first five remain; the test below keeps the second range from
      // starting past the end.
      std::vector<Action> candidate(failing.begin(), failing.begin() + start);
      if (start + chunk < failing.size()) {
        candidate.insert(candidate.end(), failing.begin() + start + chunk, failing.end());
      }
      if (auto at = fails(candidate)) {
        candidate.resize(*at + 1);
        // `start` stays where it is, because the actions behind the removed stretch have moved up
        // to it. It advances only when the stretch proved necessary.
        failing = candidate;
      } else {
        start += chunk;
      }
    }
    if (chunk == 1) break;
  }
  return failing;
}

}  // namespace workflow
