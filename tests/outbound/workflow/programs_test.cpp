// tests/outbound/workflow/programs_test.cpp: clerks driven by chance in several programs at once
// on one database (a file, or with WMS_TEST_DATABASE a server schema every program connects to),
// checked whenever every program is idle and at the end.
//
// WMS_WORKFLOW_PROGRAMS programs (default 4) run WMS_WORKFLOW_ACTIONS actions in all (default
// 3000), in runs of WMS_WORKFLOW_RUN actions in all (default 3000), each on a fresh warehouse with
// the next seed from WMS_WORKFLOW_SEED (default 1); WMS_WORKFLOW_BARRIER actions of each program
// (default 25) between checks. A failure prints its seed and the programs' logs; the whole log of
// every run goes to WMS_WORKFLOW_LOG when that names a file.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>

#include <gtest/gtest.h>

#include "programs.hpp"
#include "workflow_fixture.hpp"

namespace {

TEST_F(Workflow, RandomClerksInManyProgramsAtOnceNeverDriftTheStock) {
  const int programs = static_cast<int>(std::max(2ul, Setting("WMS_WORKFLOW_PROGRAMS", 4)));
  const unsigned long first_seed = Setting("WMS_WORKFLOW_SEED", 1);
  const unsigned long total = Setting("WMS_WORKFLOW_ACTIONS", 3000);
  const unsigned long per_run = std::max<unsigned long>(programs, Setting("WMS_WORKFLOW_RUN", 3000));
  const size_t barrier = Setting("WMS_WORKFLOW_BARRIER", 25);
  const char* log_file = std::getenv("WMS_WORKFLOW_LOG");
  std::ofstream log;
  if (log_file != nullptr && *log_file) log.open(log_file);

  std::map<std::string, long> done, refused, failed;
  unsigned long ran = 0;
  for (uint32_t seed = static_cast<uint32_t>(first_seed); ran < total; ++seed) {
    const size_t each = std::max<size_t>(1, std::min(per_run, total - ran) / programs);
    workflow::Crowd crowd(ui, path_, seed, programs);
    std::optional<workflow::Failure> failure = crowd.Run(each, barrier);
    if (log.is_open()) log << "== seed " << seed << "\n" << crowd.log;
    ASSERT_FALSE(failure) << programs << " programs, " << each << " actions each, seed " << seed
                          << " (WMS_WORKFLOW_PROGRAMS=" << programs << " WMS_WORKFLOW_SEED=" << seed
                          << " WMS_WORKFLOW_RUN=" << each * programs << "):\n" << failure->text;
    for (const auto& [command, n] : crowd.done) done[command] += n;
    for (const auto& [command, n] : crowd.refused) refused[command] += n;
    for (const auto& [command, n] : crowd.failed) failed[command] += n;
    ran += each * programs;
  }
  std::cout << "[ workflow ] " << programs << " programs at once, " << ran << " actions from seed "
            << first_seed << ":";
  for (const auto& [command, n] : done) {
    std::cout << " " << command << " " << n << "/" << refused[command] << "/" << failed[command] << ";";
  }
  std::cout << " (done/refused/failed)\n";
  // Programs that never met would prove nothing about meeting: some commands must have been
  // refused because another program moved the bill first, and the road must have been walked.
  if (total >= 1000) {
    for (const char* command : {"confirm prepared", "confirm picked", "confirm for the client",
                                "complete", "void prepared", "void picked"}) {
      EXPECT_GT(done[command], 0) << command << " never went through";
    }
    long refusals = 0;
    for (const auto& [command, n] : refused) refusals += n;
    EXPECT_GT(refusals, 0) << "no command was ever refused";
  }
}

}  // namespace
