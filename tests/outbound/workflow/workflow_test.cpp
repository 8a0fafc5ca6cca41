// tests/outbound/workflow/workflow_test.cpp: clerks driven by chance through every window that
// moves stock, two programs taking turns on one database file, checked after every action. Now
// and then a command fails at one of its statements, and the second program acts between two
// statements of the first one's command where it holds no write lock.
//
// WMS_WORKFLOW_SEED picks the first seed (default 1), WMS_WORKFLOW_ACTIONS how many actions run
// in all (default 3000), in runs of WMS_WORKFLOW_RUN actions (default 1500), each on a fresh
// warehouse with the next seed. A failure is shrunk for at most WMS_WORKFLOW_SHRINK_SECONDS
// (default 60) and reported with its seed and the shortest sequence found, which
// WMS_WORKFLOW_REPLAY (with WMS_WORKFLOW_SEED) runs again; WMS_WORKFLOW_TRACE shows each step.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

#include <gtest/gtest.h>

#include "host/functions/globals.hpp"
#include "outbound/register.hpp"
#include "platform/db/transaction.hpp"
#include "run.hpp"
#include "workflow_fixture.hpp"

namespace {

TEST_F(Workflow, RandomClerksInTwoProgramsNeverDriftTheStock) {
  const unsigned long first_seed = Setting("WMS_WORKFLOW_SEED", 1);
  const unsigned long total = Setting("WMS_WORKFLOW_ACTIONS", 3000);
  const unsigned long per_run = std::max(1ul, Setting("WMS_WORKFLOW_RUN", 1500));
  const auto shrink_budget = std::chrono::seconds(Setting("WMS_WORKFLOW_SHRINK_SECONDS", 60));

  // A sequence a failure printed, replayed on the warehouse of its seed.
  if (const char* replay = std::getenv("WMS_WORKFLOW_REPLAY"); replay != nullptr && *replay) {
    std::vector<workflow::Action> actions = workflow::ParseReplay(replay);
    ASSERT_FALSE(actions.empty()) << "WMS_WORKFLOW_REPLAY holds no actions";
    workflow::Runner runner(ui, path_, static_cast<uint32_t>(first_seed));
    std::optional<workflow::Failure> failure = runner.Run(actions);
    if (failure) {
      const std::string first = failure->text;
      std::vector<workflow::Action> shortest = runner.Shrink(actions, shrink_budget);
      ADD_FAILURE() << "replay on seed " << first_seed << ": " << first << "\nshortest ("
                    << shortest.size() << " actions):\n" << workflow::Describe(shortest);
    }
    return;
  }

  std::map<std::string, long> done, refused;
  unsigned long ran = 0;
  for (uint32_t seed = static_cast<uint32_t>(first_seed); ran < total; ++seed) {
    const size_t count = std::min(per_run, total - ran);
    std::vector<workflow::Action> actions = workflow::Draw(seed, count, true);
    workflow::Runner runner(ui, path_, seed);
    std::optional<workflow::Failure> failure = runner.Run(actions);
    if (failure) {
      const std::string first = failure->text;
      std::vector<workflow::Action> shortest = runner.Shrink(actions, shrink_budget);
      std::optional<workflow::Failure> again = runner.Run(shortest);
      ADD_FAILURE() << "seed " << seed << " (WMS_WORKFLOW_SEED=" << seed << " WMS_WORKFLOW_RUN="
                    << count << "), first failure " << first << "\nshortest failing sequence ("
                    << shortest.size() << " actions, warehouse seed " << seed << "):\n"
                    << workflow::Describe(shortest)
                    << (again ? "which fails " + again->text : "which no longer fails");
      return;
    }
    for (const auto& [command, n] : runner.done) done[command] += n;
    for (const auto& [command, n] : runner.refused) refused[command] += n;
    ran += count;
  }
  std::cout << "[ workflow ] " << ran << " actions from seed " << first_seed << ":";
  for (const auto& [command, n] : done) std::cout << " " << command << " " << n << "/" << refused[command] << " refused;";
  std::cout << "\n";
  // A driver that stopped reaching a command would prove nothing about it.
  if (total >= 1000) {
    for (const char* command :
         {"new notice", "save notice", "void notice", "save prepared", "confirm prepared",
          "void prepared", "save picked", "confirm picked", "void picked",
          "confirm for the client", "void committed", "complete", "void completed", "reverse"}) {
      EXPECT_GT(done[command], 0) << command << " never went through";
    }
    for (const char* command :
         {"confirm prepared", "confirm picked", "complete", "reverse unentitled"}) {
      EXPECT_GT(refused[command], 0) << command << " was never refused";
    }
  }
}

}  // namespace
