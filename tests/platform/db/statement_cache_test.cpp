// tests/platform/db/statement_cache_test.cpp: a statement kept for its text carries nothing from
// one use to the next: not its values, not a half-read result, not an error; a schema change
// makes the same text see the new table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/transaction.hpp"

namespace {

using rt::Type;
using rt::Value;

class StatementCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(db_.Connect(":memory:"), 0) << db_.SQLErrText;
    ASSERT_EQ(db_.ExecuteScript("CREATE TABLE t (k INTEGER PRIMARY KEY, a TEXT, b TEXT NOT NULL DEFAULT '-');"), 0)
        << db_.SQLErrText;
  }
  // The column `a` of row k as text, "null" for a null, "none" when the row is missing.
  std::string A(int64_t k) {
    Value a = Value::Null(Type::String);
    long rc = db_.SelectInto("SELECT a FROM t WHERE k = ?", {Value::FromLong(k)}, {&a});
    if (rc == 100) return "none";
    return a.IsNull() ? "null" : a.AsString();
  }

  rt::Transaction db_;
};

// 1. Nulls and values alternate through one text: each use stores and finds its own.
TEST_F(StatementCacheTest, NullAndValueParametersAlternate) {
  const std::string insert = "INSERT INTO t (k, a) VALUES (?, ?)";
  const std::vector<Value> values = {Value::Null(Type::String), Value::FromString("x"), Value::Null(Type::String),
                                     Value::FromString("y")};
  for (size_t i = 0; i < values.size(); ++i)
    ASSERT_EQ(db_.Execute(insert, {Value::FromLong(static_cast<int64_t>(i) + 1), values[i]}), 0) << db_.SQLErrText;
  EXPECT_EQ(A(1), "null");
  EXPECT_EQ(A(2), "x");
  EXPECT_EQ(A(3), "null");
  EXPECT_EQ(A(4), "y");
  // The same UPDATE text with a null, then a value, then a null again.
  const std::string update = "UPDATE t SET a = ? WHERE k = ?";
  EXPECT_EQ(db_.Execute(update, {Value::Null(Type::String), Value::FromLong(2)}), 0);
  EXPECT_EQ(db_.Execute(update, {Value::FromString("z"), Value::FromLong(1)}), 0);
  EXPECT_EQ(db_.Execute(update, {Value::Null(Type::String), Value::FromLong(4)}), 0);
  EXPECT_EQ(A(1), "z");
  EXPECT_EQ(A(2), "null");
  EXPECT_EQ(A(4), "null");
  EXPECT_EQ(db_.Commit(), 0);
}

// 2. A use that failed, or that left rows unread, leaves the next use of the text a clean start.
TEST_F(StatementCacheTest, ReuseAfterErrorAndAfterUnreadRows) {
  const std::string insert = "INSERT INTO t (k, a, b) VALUES (?, ?, ?)";
  ASSERT_EQ(db_.Execute(insert, {Value::FromLong(1), Value::FromString("one"), Value::FromString("b")}), 0);
  // A duplicate key, then a null into a NOT NULL column: refused with the database's message.
  EXPECT_EQ(db_.Execute(insert, {Value::FromLong(1), Value::FromString("again"), Value::FromString("b")}), -1);
  EXPECT_NE(db_.SQLErrText.find("UNIQUE"), std::string::npos) << db_.SQLErrText;
  EXPECT_EQ(db_.Execute(insert, {Value::FromLong(2), Value::FromString("two"), Value::Null(Type::String)}), -1);
  EXPECT_NE(db_.SQLErrText.find("NOT NULL"), std::string::npos) << db_.SQLErrText;
  // A wrong number of values binds nothing and is refused before the statement runs.
  EXPECT_EQ(db_.Execute(insert, {Value::FromLong(3)}), -1);
  ASSERT_EQ(db_.Execute(insert, {Value::FromLong(3), Value::FromString("three"), Value::FromString("b")}), 0)
      << db_.SQLErrText;
  EXPECT_EQ(A(1), "one");
  EXPECT_EQ(A(2), "none");
  EXPECT_EQ(A(3), "three");

  // Select-into reads only the first row; the next use starts again at the first, not the second.
  for (int use = 0; use < 2; ++use) {
    Value a = Value::Null(Type::String);
    ASSERT_EQ(db_.SelectInto("SELECT a FROM t ORDER BY k", {}, {&a}), 0);
    EXPECT_EQ(a.AsString(), "one") << "use " << use;
  }
  // Nothing is left running: the transaction ends cleanly.
  EXPECT_EQ(db_.Commit(), 0) << db_.SQLErrText;
  EXPECT_FALSE(db_.InTransaction());
}

// 3. A table altered, or dropped and made again, is seen by a text used before the change.
TEST_F(StatementCacheTest, SchemaChangeIsSeenByTextsUsedBefore) {
  ASSERT_EQ(db_.Execute("INSERT INTO t (k, a) VALUES (1, 'one')", {}), 0);
  std::vector<std::vector<Value>> rows;
  const std::vector<rt::ColumnType> three(3, rt::ColumnType{Type::String});
  ASSERT_EQ(db_.Query("SELECT * FROM t", {}, three, rows), 0) << db_.SQLErrText;

  ASSERT_EQ(db_.Execute("ALTER TABLE t ADD COLUMN c TEXT DEFAULT 'new'", {}), 0) << db_.SQLErrText;
  const std::vector<rt::ColumnType> four(4, rt::ColumnType{Type::String});
  ASSERT_EQ(db_.Query("SELECT * FROM t", {}, four, rows), 0) << db_.SQLErrText;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][3].AsString(), "new");

  ASSERT_EQ(db_.Commit(), 0);
  ASSERT_EQ(db_.ExecuteScript("DROP TABLE t; CREATE TABLE t (k INTEGER PRIMARY KEY, a TEXT);"), 0) << db_.SQLErrText;
  EXPECT_EQ(db_.Query("SELECT * FROM t", {}, four, rows), -1);  // two columns now
  EXPECT_EQ(db_.Execute("INSERT INTO t (k, a) VALUES (?, ?)", {Value::FromLong(5), Value::FromString("five")}), 0)
      << db_.SQLErrText;
  EXPECT_EQ(A(5), "five");
  // A text refused for a missing table is not kept: once the table exists the text runs.
  EXPECT_EQ(db_.Execute("INSERT INTO later (x) VALUES (?)", {Value::FromLong(1)}), -1);
  ASSERT_EQ(db_.Execute("CREATE TABLE later (x INTEGER)", {}), 0);
  EXPECT_EQ(db_.Execute("INSERT INTO later (x) VALUES (?)", {Value::FromLong(1)}), 0) << db_.SQLErrText;
}

}  // namespace
