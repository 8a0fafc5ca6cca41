// tests/outbound/workflow/workflow_fixture.hpp: the fixture of the randomized runs: the module's
// windows registered, boss entitled to reverse, a scratch database (a file, or a server schema), and the settings read
// from the environment.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/functions/globals.hpp"
#include "outbound/register.hpp"
#include "tests/support/fixture.hpp"
#include "tests/support/test_database.hpp"

inline unsigned long Setting(const char* name, unsigned long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoul(text, nullptr, 10) : fallback;
}

class Workflow : public WmsTest {
 protected:
  void SetUp() override {
    WmsTest::SetUp();
    RegisterOutboundWindows();
    m_main().Refresh();
    gs_reverse_user_id = "boss";  // every program: the others are forked with it
    path_ = wmstest::ScratchDatabase("workflow", true);
  }
  void TearDown() override {
    WmsTest::TearDown();
    gs_reverse_user_id.clear();
    wmstest::RemoveDatabase(path_);
  }
  std::string path_;
};
