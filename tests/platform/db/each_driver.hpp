// tests/platform/db/each_driver.hpp: the database of a test run once per driver ("file",
// "server"): a memory database, or a scratch schema on the server WMS_TEST_DATABASE names.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/db/server_schema.hpp"
#include "platform/db/transaction.hpp"
#include "tests/support/test_database.hpp"

namespace wmstest {

// Connects `db` to the database of `driver` and makes `table` there (in the file's types; the
// server's are made from them); a failure is a test failure. Answers the target, "" when the
// driver is the server and no server is named (the caller skips).
inline std::string ConnectForDriver(const std::string& driver, rt::Transaction& db, const char* table) {
  std::string target = ":memory:";
  if (driver == "server") {
    if (ServerTarget().empty()) return "";
    target = ScratchDatabase(::testing::UnitTest::GetInstance()->current_test_info()->name(), true);
  }
  EXPECT_EQ(db.Connect(target), 0) << db.SQLErrText;
  EXPECT_EQ(db.ExecuteScript(db.OnServer() ? host::ServerSchema(table) : table), 0) << db.SQLErrText;
  return target;
}

}  // namespace wmstest
