// tests/platform/db/snapshot_rest_test.cpp: a server snapshot's cursor read far past its first
// rows, where the rest comes from a plain query on a second connection that takes the same
// snapshot, gives what a whole read gives: the same rows, in an order the select allows, none
// twice, as they were when the snapshot was taken; a failure on the way is reported; a read
// dropped halfway leaves its connections fit for the next snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/db/transaction.hpp"
#include "tests/support/test_database.hpp"

namespace {

using rt::ColumnType;
using rt::Type;
using rt::Value;

using Rows = std::vector<std::vector<Value>>;

constexpr long kRows = 200000;

class SnapshotRest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (wmstest::ServerTarget().empty()) GTEST_SKIP() << "WMS_TEST_DATABASE names no server";
    target_ = wmstest::ScratchDatabase(::testing::UnitTest::GetInstance()->current_test_info()->name(), true);
    ASSERT_EQ(db_.Connect(target_), 0) << db_.SQLErrText;
    // Wide enough rows that the server is still sending when a read stops halfway, and enough
    // of them for a plan in parallel; `grp` has many ties, which the cursor's sort and the
    // plain query's sort in parallel order differently.
    ASSERT_EQ(db_.ExecuteScript(T("CREATE TABLE t_scroll (k bigint PRIMARY KEY, grp int, v text);"
                                  "INSERT INTO t_scroll SELECT i, i % 5, 'v' || i || repeat('x', 300)"
                                  "  FROM generate_series(1, " +
                                  std::to_string(kRows) + ") AS i;"
                                  "ANALYZE t_scroll")),
              0)
        << db_.SQLErrText;
    ASSERT_EQ(db_.Commit(), 0) << db_.SQLErrText;
  }
  void TearDown() override {
    db_.Disconnect();
    if (!target_.empty()) wmstest::RemoveDatabase(target_);
  }

  // Up to `limit` rows of `cursor`, a scrolling step at a time; a failure is a test failure.
  static Rows Read(rt::db::RowCursor& cursor, long limit = kRows) {
    Rows rows;
    std::string error;
    while (static_cast<long>(rows.size()) < limit) {
      const long got = cursor.Fetch(std::min<long>(1024, limit - static_cast<long>(rows.size())), rows, error);
      EXPECT_GE(got, 0) << error;
      if (got <= 0) break;
    }
    return rows;
  }
  // The connections other than the test's own whose last statement began as `sql` does.
  long BackendsOn(const std::string& sql) {
    Rows found;
    EXPECT_EQ(db_.Query("SELECT count(*) FROM pg_stat_activity WHERE pid <> pg_backend_pid() AND query LIKE :sql"
                        " AND backend_type = 'client backend'",
                        {Value::FromString(sql.substr(0, sql.find(" WHERE")) + "%")}, {ColumnType{Type::Long}}, found),
              0)
        << db_.SQLErrText;
    (void)db_.Rollback();
    return found.empty() ? -1 : found[0][0].AsLong();
  }
  // A cursor of `sql` in a snapshot of its own, kept beside it; one that does not open is a test
  // failure, and its cursor null.
  struct Reading {
    std::unique_ptr<rt::db::Snapshot> snapshot;
    std::unique_ptr<rt::db::RowCursor> cursor;
  };
  Reading Open(const std::string& sql, const std::vector<Value>& params = {}) {
    Reading r;
    r.snapshot = db_.OpenSnapshot();
    EXPECT_TRUE(r.snapshot);
    std::string error;
    if (r.snapshot) r.cursor = r.snapshot->Open(sql, params, types_, error);
    EXPECT_TRUE(r.cursor) << error;
    return r;
  }
  static std::vector<long> Keys(const Rows& rows) {
    std::vector<long> keys;
    for (const auto& r : rows) keys.push_back(r.at(0).AsLong());
    return keys;
  }

  std::string target_;
  // The table's name in `sql`: one of this program's own, since the server's list of running
  // queries, which the tests read, holds those of every test running at the same time.
  std::string T(const std::string& sql) const {
    std::string out = sql;
    for (size_t at = out.find("t_scroll"); at != std::string::npos; at = out.find("t_scroll", at + table_.size()))
      out.replace(at, 8, table_);
    return out;
  }
  const std::string table_ = "t_scroll_" + std::to_string(::getpid());
  rt::Transaction db_;
  const std::vector<ColumnType> types_ = {ColumnType{Type::Long}, ColumnType{Type::Long}, ColumnType{Type::String}};
};

TEST_F(SnapshotRest, ARestReadAgainGivesTheRowsOfAWholeRead) {
  const struct {
    std::string sql;
    std::vector<Value> params;
    bool total;      // the order leaves no ties: the very sequence of a whole read
    bool plain_rest;  // its values let the rest be read as a plain query
  } cases[] = {
      {T("SELECT k, grp, v FROM t_scroll ORDER BY k DESC"), {}, true, true},
      {T("SELECT k, grp, v FROM t_scroll ORDER BY grp"), {}, false, true},
      {T("SELECT k, grp, v FROM t_scroll WHERE v >= :low ORDER BY grp, k"), {Value::FromString("v15")}, true, true},
      // A value the server is told the type of: the rest stays with the cursor.
      {T("SELECT k, grp, v FROM t_scroll WHERE k > :low ORDER BY grp, k"), {Value::FromLong(7)}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    Rows whole;
    ASSERT_EQ(db_.Query(c.sql, c.params, types_, whole), 0) << db_.SQLErrText;
    (void)db_.Rollback();

    const Reading reading = Open(c.sql, c.params);
    ASSERT_TRUE(reading.cursor);
    rt::db::RowCursor& cursor = *reading.cursor;
    Rows rows = Read(cursor, static_cast<long>(whole.size()) - 4096);
    EXPECT_EQ(BackendsOn(c.sql), c.plain_rest ? 1 : 0);
    Rows rest = Read(cursor);
    rows.insert(rows.end(), rest.begin(), rest.end());
    ASSERT_EQ(rows.size(), whole.size());
    if (c.total) {
      EXPECT_EQ(Keys(rows), Keys(whole));
      continue;
    }
    for (size_t i = 1; i < rows.size(); ++i) ASSERT_LE(rows[i - 1][1].AsLong(), rows[i][1].AsLong()) << "row " << i;
    std::vector<long> got = Keys(rows), want = Keys(whole);
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);  // every row once
  }
}

TEST_F(SnapshotRest, TheRestComesFromTheSnapshotWhateverIsCommittedMeanwhile) {
  const std::string sql = T("SELECT k, grp, v FROM t_scroll ORDER BY k");
  const Reading reading = Open(sql);
  ASSERT_TRUE(reading.cursor);
  rt::db::RowCursor& cursor = *reading.cursor;
  Rows rows = Read(cursor, 100);
  ASSERT_EQ(db_.ExecuteScript(T("DELETE FROM t_scroll WHERE k % 2 = 0; UPDATE t_scroll SET v = 'changed'")), 0)
      << db_.SQLErrText;
  ASSERT_EQ(db_.Commit(), 0) << db_.SQLErrText;
  Rows rest = Read(cursor);
  rows.insert(rows.end(), rest.begin(), rest.end());
  ASSERT_EQ(static_cast<long>(rows.size()), kRows);
  for (long i = 0; i < kRows; ++i) {
    ASSERT_EQ(rows[static_cast<size_t>(i)][0].AsLong(), i + 1);
    ASSERT_EQ(rows[static_cast<size_t>(i)][2].AsString().substr(0, 1), "v") << "row " << i + 1;
  }
}

TEST_F(SnapshotRest, AFailureOnTheWayIsReportedAfterTheRowsBeforeIt) {
  const Reading reading = Open(T("SELECT k, 1 / (k - 160000), v FROM t_scroll ORDER BY k"));
  ASSERT_TRUE(reading.cursor);
  rt::db::RowCursor& cursor = *reading.cursor;
  Rows rows;
  std::string error;
  long got = 0;
  while ((got = cursor.Fetch(1024, rows, error)) > 0) {
  }
  EXPECT_EQ(got, -1);
  EXPECT_NE(error.find("division by zero"), std::string::npos) << error;
  ASSERT_LT(rows.size(), 160000u);
  for (size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i][0].AsLong(), static_cast<long>(i) + 1);
  EXPECT_EQ(cursor.Fetch(1024, rows, error), 0);
}

TEST_F(SnapshotRest, AReadDroppedHalfwayLeavesItsConnectionsSettled) {
  const std::string sql = T("SELECT k, grp, v FROM t_scroll ORDER BY grp");
  for (int round = 0; round < 2; ++round) {
    const Reading reading = Open(sql);
    ASSERT_TRUE(reading.cursor);
    rt::db::RowCursor& cursor = *reading.cursor;
    EXPECT_EQ(static_cast<long>(Read(cursor, 140000).size()), 140000);
    EXPECT_EQ(BackendsOn(sql), 1);
  }
  // Both reads were dropped with most of their rows still coming; the next snapshot, on the
  // connections they left, reads every row.
  EXPECT_EQ(BackendsOn(sql), 0);
  const Reading reading = Open(T("SELECT k, grp, v FROM t_scroll ORDER BY k"));
  ASSERT_TRUE(reading.cursor);
  rt::db::RowCursor& cursor = *reading.cursor;
  std::vector<long> keys = Keys(Read(cursor));
  ASSERT_EQ(static_cast<long>(keys.size()), kRows);
  EXPECT_EQ(keys.front(), 1);
  EXPECT_EQ(keys.back(), kRows);
}

}  // namespace
