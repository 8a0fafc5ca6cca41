// tests/outbound/workflow/judge.hpp: a command judged by what its program told the clerk against
// what its own connection committed, which holds while other programs write at the same time.
//
// The report is what came up after the press: an OK box that is not a success text, an item or
// database error, or a save that says it failed, is a refusal or a failure; a question answered
// other than yes is the clerk cancelling. Then:
//   - a refusal or failure may have committed only what the command's rule lets it store (a
//     failed completion stores the bill's head as "4", a refused client confirmation stores the
//     picked bill), and never the move it was refused;
//   - a status command that reports success must have moved its bill into a status it leads to,
//     and a reversal by a clerk not entitled to it never moves the bill, whatever it reports;
//   - a save pressed on a changed page that reports success must have stored something.
// Refused because another program moved the bill first is a pass: nothing was committed.
#pragma once

#include <string>
#include <vector>

#include "clerk.hpp"
#include "write_log.hpp"

namespace rt::ui {
class HeadlessFrontend;
}

namespace workflow {

struct Verdict {
  enum Kind { NotPressed, Done, Refused, Failed, Cancelled } kind = NotPressed;
  std::string report;  // the refusal or the error shown; "" when done
  std::string fault;   // "" or why the report and the writes disagree
};

Verdict JudgeByWrites(const Outcome& o, const std::vector<Write>& writes,
                      const rt::ui::HeadlessFrontend& ui);

// "done", "refused: <text>", "failed: <text>", "cancelled", "-".
std::string VerdictText(const Verdict& v);

}  // namespace workflow
