// tests/outbound/workflow/programs.cpp: the programs of a run at once, their barriers and checks.
#include "programs.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "frames.hpp"
#include "judge.hpp"
#include "host/functions/globals.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/headless.hpp"
#include "platform/ui/registry.hpp"
#include "warehouse.hpp"
#include "write_log.hpp"

namespace workflow {

namespace {

constexpr char kSep = '\x1f';
constexpr int kBarrierTimeoutMs = 180000;  // a program this late is stuck, not slow

// A program's report at a barrier: whether it ended, whether it holds a transaction, the faults
// its judge found, then one record a command: verdict kind, command, log line.
struct Report {
  bool ended = false;
  bool in_transaction = false;
  std::string faults;
  std::vector<std::string> records;
};

// A last report with no open transaction starts with "10", then the faults, then the records, with
// kSep before each. The faults field is written even when empty, so records start at the third
// part.
std::string Encode(const Report& r) {
  std::string text = std::string(r.ended ? "1" : "0") + (r.in_transaction ? "1" : "0") + kSep +
                     r.faults;
  for (const std::string& rec : r.records) text += kSep + rec;
  return text;
}

Report Decode(const std::string& text) {
  Report r;
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    // The last part has no separator behind it and runs to the end of the text. Even an empty text
    // gives one part, so parts[0] exists below.
    const size_t end = text.find(kSep, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  r.ended = parts[0].size() > 0 && parts[0][0] == '1';
  r.in_transaction = parts[0].size() > 1 && parts[0][1] == '1';
  if (parts.size() > 1) r.faults = parts[1];
  // The offset is held to the number of parts, so a text without records gives an empty list and
  // not an iterator past the end.
  r.records.assign(parts.begin() + std::min<size_t>(2, parts.size()), parts.end());
  return r;
}

// One program: its own connection, write log and windows; `actions` of its own, a report at
// every barrier, then it waits for the word to go on.
[[noreturn]] void Program(rt::ui::HeadlessFrontend& ui, const std::string& path, int index,
                          uint32_t seed, size_t actions, size_t barrier, int in, int out) {
  Report report;
  // A last report is not answered; any other waits for the word to go on.
  auto send = [&]() -> bool {
    report.in_transaction = sqlca.InTransaction();
    const bool ended = report.ended;
    const bool sent = WriteFrame(out, Encode(report));
    // Emptied after every send, so the next barrier carries only what happened since this one.
    // `ended` was copied above because this line clears it.
    report = Report{};
    if (!sent || ended) return false;
    auto word = ReadFrame(in);
    return word && *word == "go";
  };
  if (sqlca.Connect(path) != 0) {
    // The failure goes out as a last report, so the parent gets the reason at once and does not
    // wait for an answer that never comes. _exit then leaves without running the exit handlers
    // inherited over the fork.
    report.ended = true;
    report.faults = "program " + std::to_string(index) + " could not connect: " + sqlca.SQLErrText + "\n";
    send();
    ::_exit(1);
  }
  if (std::string why = StartWriteLog(); !why.empty()) {
    report.ended = true;
    report.faults = why + "\n";
    send();
    ::_exit(1);
  }
  gs_user_id = "clerk1";
  {
    // The block makes sure the clerk is destroyed before the connection is rolled back and closed.
    // The windows are closed inside it, while the clerk is still there.
    Clerk clerk(ui);
    clerk.others_write_meanwhile = true;
    // Every program draws its own sequence; which program an action was drawn for does not
    // matter here, nor the turn-taking run's "meanwhile".
    std::vector<Action> sequence = Draw(seed * 1000003u + static_cast<uint32_t>(index) * 7919u, actions);
    for (size_t i = 0; i < sequence.size(); ++i) {
      Action a = sequence[i];
      a.program = 0;
      a.meanwhile = false;
      Outcome o = clerk.Run(a);
      std::string error;
      // Taken after every action, pressed or not, so that the writes judged are those of this
      // action alone.
      const std::vector<Write> writes = TakeCommittedWrites(error);
      const Verdict v = JudgeByWrites(o, writes, ui);
      const std::string line = "p" + std::to_string(index) + " #" + std::to_string(i + 1) + " " +
                               KindName(a.kind) + " " + std::to_string(a.pick) + "/" +
                               std::to_string(a.seed) + ": " +
                               (o.what.empty() ? "-" : o.what + ": " + VerdictText(v));
      if (!o.command.empty()) {
        report.records.push_back(std::to_string(static_cast<int>(v.kind)) + "\t" + o.command + "\t" + line);
      }
      std::string faults = o.problems + error + (v.fault.empty() ? "" : v.fault + "\n");
      if (!faults.empty()) report.faults += line + "\n" + faults;
      const bool last = i + 1 == sequence.size();
      // Ten actions with a barrier of 4 report after actions 4, 8 and 10. A fault reports at once,
      // without waiting for the barrier.
      if (!report.faults.empty() || last || (i + 1) % barrier == 0) {
        // A fault also ends the program: send then returns false without waiting for a word, and
        // the loop is left.
        report.ended = last || !report.faults.empty();
        if (!send()) break;
      }
    }
    rt::ui::WindowRegistry::Instance().CloseAll();
  }
  sqlca.Rollback();
  sqlca.Disconnect();
  ::_exit(0);
}

}  // namespace

// The warehouse is made first, then the programs are forked and their reports collected barrier by
// barrier. After they have been waited for, this process voids what is left. The first problem
// ends the rounds, and the children are still told to stop and reaped.
std::optional<Failure> Crowd::Run(size_t actions, size_t barrier) {
  rt::ui::WindowRegistry::Instance().CloseAll();
  done.clear();
  refused.clear();
  failed.clear();
  log.clear();
  auto fail = [](std::string text) { return Failure{0, std::move(text)}; };
  if (std::string why = CreateWarehouse(db_path_, seed_); !why.empty()) return fail(why);
  const std::map<long, std::string> seeded = ReadOnHand();
  // Prepared once, before the fork; each program then starts its own log on its own connection.
  if (std::string why = PrepareWriteLog(); !why.empty()) return fail(why);
  sqlca.Disconnect();  // each program connects on its own

  struct Child {
    pid_t pid = -1;
    int to = -1, from = -1;
    bool ended = false;
  };
  std::vector<Child> children(static_cast<size_t>(programs_));
  for (int p = 0; p < programs_; ++p) {
    int to_child[2], from_child[2];
    if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) return fail("no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The child inherits this process's ends of the earlier programs' pipes. If it kept them
      // open, those programs would not see their pipe end when this process closes its side.
      for (int q = 0; q < p; ++q) {
        ::close(children[q].to);
        ::close(children[q].from);
      }
      ::close(to_child[1]);
      ::close(from_child[0]);
      Program(ui_, db_path_, p, seed_, actions, std::max<size_t>(1, barrier), to_child[0], from_child[1]);
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    children[p] = Child{pid, to_child[1], from_child[0]};
    if (pid < 0) return fail("cannot fork program " + std::to_string(p));
  }
  // Connected only after the last fork, so no child inherits this connection.
  if (sqlca.Connect(db_path_) != 0) return fail("cannot reconnect: " + sqlca.SQLErrText);

  std::string problems;
  std::string last_round;  // the programs' logs since the checks last held
  for (int round = 1; problems.empty(); ++round) {
    bool any = false;
    std::string this_round;
    for (size_t p = 0; p < children.size(); ++p) {
      Child& c = children[p];
      // The programs are read in turn. One that arrives early has its frame waiting in the pipe
      // and then blocks for the word, so the order of reading does not matter.
      if (c.ended) continue;
      any = true;
      pollfd pfd{c.from, POLLIN, 0};
      std::optional<std::string> frame;
      // A timeout (0) or an error (-1) leaves `frame` empty, the same as a pipe that ended.
      if (::poll(&pfd, 1, kBarrierTimeoutMs) > 0) frame = ReadFrame(c.from);
      if (!frame) {
        problems += "program " + std::to_string(p) + " ended or stuck before barrier " + std::to_string(round) + "\n";
        c.ended = true;
        continue;
      }
      const Report r = Decode(*frame);
      c.ended = r.ended;
      problems += r.faults;
      if (r.in_transaction) problems += "program " + std::to_string(p) + " holds a transaction while idle\n";
      for (const std::string& rec : r.records) {
        // In "1\tcomplete\tp0 #3 ..." the first two tabs part kind, command and log line. Later
        // tabs belong to the log line.
        const size_t t1 = rec.find('\t'), t2 = rec.find('\t', t1 + 1);
        const int kind = std::stoi(rec.substr(0, t1));
        const std::string command = rec.substr(t1 + 1, t2 - t1 - 1);
        if (kind == Verdict::Done) ++done[command];
        if (kind == Verdict::Refused) ++refused[command];
        if (kind == Verdict::Failed) ++failed[command];
        this_round += rec.substr(t2 + 1) + "\n";
      }
    }
    if (!any) break;
    log += this_round;
    // Every program is idle: nothing is half-way, so the stock must add up.
    problems += CheckStock(seeded);
    if (!problems.empty()) {
      problems = "at barrier " + std::to_string(round) + ":\n" + problems +
                 "the programs' commands since the checks last held:\n" + last_round + this_round;
    }
    last_round = this_round;
    for (Child& c : children) {
      // Any word but "go" makes the child's send return false; it then closes its windows and
      // exits with 0.
      if (!c.ended) WriteFrame(c.to, problems.empty() ? "go" : "stop");
    }
  }
  // Closing the pipe before waiting frees a child that still waits for its word: its ReadFrame
  // gives nothing and it leaves its loop.
  for (Child& c : children) {
    ::close(c.to);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    ::close(c.from);
    // The exit status counts only while there is no other problem, so it does not bury the first
    // cause.
    if (problems.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      problems += "a program did not end cleanly\n";
    }
  }
  if (problems.empty()) {
    Clerk clerk(ui_);
    problems = VoidEveryBillAndCheck(clerk, seeded);
    if (!problems.empty()) problems = "voiding every bill at the end:\n" + problems;
    rt::ui::WindowRegistry::Instance().CloseAll();
  }
  if (!problems.empty()) return fail(problems);
  return std::nullopt;
}

}  // namespace workflow
