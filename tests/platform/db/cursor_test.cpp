// tests/platform/db/cursor_test.cpp: a cursor reads a select a batch at a time, goes on where it
// stopped after other statements ran (the same text among them), and fails once its connection
// is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/transaction.hpp"

namespace {

using rt::ColumnType;
using rt::Type;
using rt::Value;

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(db_.Connect(":memory:"), 0) << db_.SQLErrText;
    // The recursive select counts i from 1 to 7, so t holds k 1 to 7 with a running from 'r1' to
    // 'r7'.
    ASSERT_EQ(db_.ExecuteScript("CREATE TABLE t (k INTEGER PRIMARY KEY, a TEXT);"
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 7)"
                                " INSERT INTO t SELECT i, 'r' || i FROM n;"),
              0)
        << db_.SQLErrText;
  }
  static std::vector<std::string> Keys(const std::vector<std::vector<Value>>& rows) {
    std::vector<std::string> keys;
    for (const auto& r : rows) keys.push_back(r.at(0).ToText());
    return keys;
  }

  rt::Transaction db_;
  const std::string select_ = "SELECT k, a FROM t WHERE k >= ? ORDER BY k";
  const std::vector<ColumnType> types_ = {ColumnType{Type::Long}, ColumnType{Type::String}};
};

TEST_F(CursorTest, BatchesResumeAcrossOtherStatements) {
  // Starting at 2 gives the cursor six rows, 2 to 7, and the first Fetch takes half of them.
  auto cursor = db_.OpenCursor(select_, {Value::FromLong(2)}, types_);
  ASSERT_TRUE(cursor) << db_.SQLErrText;
  std::vector<std::vector<Value>> rows;
  std::string error;
  ASSERT_EQ(cursor->Fetch(3, rows, error), 3) << error;
  EXPECT_EQ(Keys(rows), (std::vector<std::string>{"2", "3", "4"}));

  // Between two batches: the same text read whole, and a write in a transaction.
  std::vector<std::vector<Value>> other;
  // The same text with another bound value, run while the cursor stands after 4. If the two shared
  // one running statement, this query would move the cursor's place and it could not go on at 5.
  ASSERT_EQ(db_.Query(select_, {Value::FromLong(6)}, types_, other), 0) << db_.SQLErrText;
  EXPECT_EQ(Keys(other), (std::vector<std::string>{"6", "7"}));
  // Row 1 lies outside the cursor's range, so the write and its rollback may disturb its place but
  // not the rows expected.
  ASSERT_EQ(db_.Execute("UPDATE t SET a = 'x' WHERE k = 1", {}), 0) << db_.SQLErrText;
  ASSERT_EQ(db_.Rollback(), 0);

  rows.clear();
  EXPECT_EQ(cursor->Fetch(100, rows, error), 3) << error;
  EXPECT_EQ(Keys(rows), (std::vector<std::string>{"5", "6", "7"}));
  EXPECT_EQ(rows.back().at(1).AsString(), "r7");
  EXPECT_EQ(cursor->Fetch(100, rows, error), 0);
  // An exhausted cursor goes on answering 0, neither failing nor starting over.
  EXPECT_EQ(cursor->Fetch(100, rows, error), 0);
}

TEST_F(CursorTest, RefusalsAndALostConnection) {
  // One selected column against two types is refused when the cursor is opened, as is the unknown
  // table below, so neither waits for a Fetch.
  EXPECT_FALSE(db_.OpenCursor("SELECT k FROM t", {}, types_));
  EXPECT_EQ(db_.SQLCode, -1);
  EXPECT_FALSE(db_.OpenCursor("SELECT k FROM missing", {}, {ColumnType{Type::Long}}));
  EXPECT_NE(db_.SQLErrText.find("missing"), std::string::npos) << db_.SQLErrText;

  auto cursor = db_.OpenCursor(select_, {Value::FromLong(1)}, types_);
  ASSERT_TRUE(cursor);
  // The cursor outlives its connection here. Fetch must answer -1 with a text in its own error
  // argument and leave rows empty.
  db_.Disconnect();
  std::vector<std::vector<Value>> rows;
  std::string error;
  EXPECT_EQ(cursor->Fetch(10, rows, error), -1);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(rows.empty());
}

}  // namespace
