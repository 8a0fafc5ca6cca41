// tests/platform/db/batch_test.cpp: a batch of writes (Transaction::ExecuteBatch) on each driver:
// the file one by one, the server in one pipelined exchange. Every statement's rows and identity
// come back; a failure is told at its own statement and nothing of the batch can be committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/db/transaction.hpp"
#include "tests/platform/db/each_driver.hpp"
#include "tests/support/test_database.hpp"

namespace {

using rt::Transaction;
using rt::Type;
using rt::Value;

const char kTable[] =
    "CREATE TABLE item (\n"
    "  id     INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "  code   TEXT COLLATE RTRIM NOT NULL UNIQUE,  -- char(10)\n"
    "  note   TEXT COLLATE RTRIM                  -- char(40)\n"
    ");\n";

const std::string kInsert = "INSERT INTO item (code) VALUES (?)";
const std::string kNote = "UPDATE item SET note = ? WHERE code = ?";

// The statements of one batch, kept alive for the call.
struct Batch {
  std::vector<std::string> texts;
  std::vector<std::vector<Value>> params;
  std::vector<bool> touch, identity;
  void Insert(const std::string& code) { Add(kInsert, {Value::FromString(code)}, false, true); }
  void Note(const std::string& note, const std::string& code) {
    Add(kNote, {Value::FromString(note), Value::FromString(code)}, true, false);
  }
  void Add(const std::string& sql, std::vector<Value> values, bool must_touch, bool read_identity) {
    texts.push_back(sql);
    params.push_back(std::move(values));
    touch.push_back(must_touch);
    identity.push_back(read_identity);
  }
  int Run(Transaction& db, std::vector<rt::db::BatchOutcome>& out, std::size_t& failed) const {
    std::vector<Transaction::BatchStatement> batch;
    for (std::size_t i = 0; i < texts.size(); ++i) batch.push_back({&texts[i], &params[i], touch[i], identity[i]});
    return db.ExecuteBatch(batch, out, failed);
  }
};

class BatchTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    target_ = wmstest::ConnectForDriver(GetParam(), db_, kTable);
    if (target_.empty()) GTEST_SKIP() << "WMS_TEST_DATABASE names no server";
    if (HasFailure()) return;
    ASSERT_EQ(db_.Execute(kInsert, {Value::FromString("A01")}), 0) << db_.SQLErrText;
    ASSERT_EQ(db_.Commit(), 0) << db_.SQLErrText;
  }
  void TearDown() override {
    db_.Disconnect();
    if (server() && !target_.empty()) wmstest::RemoveDatabase(target_);
  }
  bool server() const { return std::string(GetParam()) == "server"; }
  long Count(Transaction& db) {
    Value n = Value::Null(Type::Long);
    EXPECT_EQ(db.SelectInto("SELECT count(*) FROM item", {}, {&n}), 0) << db.SQLErrText;
    return n.IsNull() ? -1 : static_cast<long>(n.AsLong());
  }
  static bool Says(const std::string& text, const std::string& fragment) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find(fragment) != std::string::npos;
  }

  std::string target_;
  Transaction db_;
};

// More statements than one stretch of the server's pipeline holds, so that its answers are read
// across several sync points.
TEST_P(BatchTest, EveryStatementGivesItsRowsAndIdentity) {
  Batch b;
  for (int i = 1; i <= 1100; ++i) b.Insert("B" + std::to_string(i));
  b.Add("UPDATE item SET note = ?", {Value::FromString("all")}, true, false);
  b.Note("first", "A01");
  std::vector<rt::db::BatchOutcome> out;
  std::size_t failed = 0;
  ASSERT_EQ(b.Run(db_, out, failed), 0) << db_.SQLErrText;
  ASSERT_EQ(out.size(), 1102u);
  EXPECT_EQ(failed, 1102u);
  EXPECT_EQ(out[1100].changed, 1101) << "the update saw every insert before it";
  EXPECT_EQ(out[1101].changed, 1);
  EXPECT_EQ(db_.SQLNRows, 1100 + 1101 + 1);
  ASSERT_EQ(db_.Commit(), 0) << db_.SQLErrText;
  // Each insert's identity is the id its row was stored with.
  for (std::size_t i : {std::size_t{0}, std::size_t{511}, std::size_t{512}, std::size_t{1099}}) {
    Value id = Value::Null(Type::Long);
    ASSERT_EQ(db_.SelectInto("SELECT id FROM item WHERE code = ?", {Value::FromString("B" + std::to_string(i + 1))},
                             {&id}),
              0)
        << db_.SQLErrText;
    EXPECT_EQ(out[i].changed, 1);
    EXPECT_EQ(out[i].identity, id.AsLong()) << "insert " << i;
  }
  EXPECT_EQ(Count(db_), 1101);
}

// A batch that fails at its third statement of five, or in a later stretch of the pipeline: the
// failure names that statement, and nothing of the batch is stored. The file has run only the
// statements before it and leaves them to the caller's ROLLBACK; the server may have run later
// ones and has rolled the transaction back already, so a COMMIT there cannot store anything.
TEST_P(BatchTest, AFailureIsToldAtItsStatementAndNothingIsCommitted) {
  struct Case {
    const char* name;
    std::size_t at;
    std::size_t size;
    int rc;
    const char* says;  // a fragment of SQLErrText
    bool doomed;       // the server ends the transaction
  };
  const Case cases[] = {
      {"a key taken", 2, 5, -1, "unique", true},
      {"a key taken in a later stretch", 700, 1000, -1, "unique", true},
      {"a row not found", 2, 5, 100, "", true},
      {"the test switch", 2, 5, -1, "injected fault at statement 3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Batch b;
    for (std::size_t i = 0; i < c.size; ++i) {
      if (i != c.at) b.Insert("C" + std::to_string(i));
      else if (c.rc == 100) b.Note("x", "none");
      else b.Insert(std::string(c.says) == "unique" ? "A01" : "C" + std::to_string(i));
    }
    if (std::string(c.name) == "the test switch") db_.ArmFault(static_cast<long>(c.at) + 1, rt::FaultAction::Fail);
    std::vector<rt::db::BatchOutcome> out;
    std::size_t failed = 0;
    EXPECT_EQ(b.Run(db_, out, failed), c.rc);
    db_.DisarmFault();
    EXPECT_EQ(db_.SQLCode, c.rc);
    EXPECT_EQ(failed, c.at);
    EXPECT_EQ(out.size(), c.at) << "an outcome for each statement before it";
    EXPECT_TRUE(Says(db_.SQLErrText, c.says)) << db_.SQLErrText;
    if (server() && c.doomed) {
      EXPECT_FALSE(db_.InTransaction());
      EXPECT_EQ(db_.Commit(), -1) << "a batch that failed must not pass for committed";
    } else {
      EXPECT_EQ(Count(db_), 1 + static_cast<long>(c.at)) << "the statements before it ran, none after";
    }
    EXPECT_EQ(db_.Rollback(), 0);
    EXPECT_EQ(Count(db_), 1) << "nothing of the batch is stored";
  }
}

// The test switch acts at its statement after the ones before it ran, as it does for statements
// run one by one, and the batch goes on after it.
TEST_P(BatchTest, TheTestSwitchActsBetweenTheStatementsBeforeAndAfterIt) {
  Batch b;
  for (int i = 1; i <= 5; ++i) b.Insert("D" + std::to_string(i));
  long seen = -1;
  db_.ArmFault(3, rt::FaultAction::Call, [&] { seen = Count(db_); });
  std::vector<rt::db::BatchOutcome> out;
  std::size_t failed = 0;
  ASSERT_EQ(b.Run(db_, out, failed), 0) << db_.SQLErrText;
  EXPECT_EQ(seen, 3) << "the two inserts before the third had run";
  EXPECT_EQ(out.size(), 5u);
  ASSERT_EQ(db_.Commit(), 0) << db_.SQLErrText;
  EXPECT_EQ(Count(db_), 6);
}

// The server ends the connection while the batch runs: the batch fails at the statement that
// met the lost connection and says so, nothing is committed, and the next command works.
TEST_P(BatchTest, ALostConnectionInsideABatchCommitsNothing) {
  if (!server()) GTEST_SKIP() << "a file has no connection to lose";
  Value pid = Value::Null(Type::Long);
  ASSERT_EQ(db_.SelectInto("SELECT pg_backend_pid()", {}, {&pid}), 0) << db_.SQLErrText;
  Transaction other;
  ASSERT_EQ(other.Connect(target_), 0) << other.SQLErrText;
  Batch b;
  for (int i = 1; i <= 5; ++i) b.Insert("E" + std::to_string(i));
  db_.ArmFault(3, rt::FaultAction::Call, [&] {
    Value ended = Value::Null(Type::String);
    // Waits until the backend has gone, so the third statement surely meets a lost connection.
    EXPECT_EQ(other.SelectInto("SELECT pg_terminate_backend(CAST(? AS INTEGER), 5000)", {pid}, {&ended}), 0)
        << other.SQLErrText;
  });
  std::vector<rt::db::BatchOutcome> out;
  std::size_t failed = 0;
  EXPECT_EQ(b.Run(db_, out, failed), -1);
  EXPECT_EQ(failed, 2u);
  EXPECT_TRUE(Says(db_.SQLErrText, "connection")) << db_.SQLErrText;
  EXPECT_FALSE(db_.InTransaction());
  EXPECT_EQ(db_.Commit(), -1);
  EXPECT_EQ(db_.Rollback(), 0);

  EXPECT_EQ(Count(other), 1) << "nothing of the lost batch was committed";
  ASSERT_EQ(b.Run(db_, out, failed), 0) << db_.SQLErrText;
  ASSERT_EQ(db_.Commit(), 0) << db_.SQLErrText;
  EXPECT_EQ(Count(other), 6);
}

INSTANTIATE_TEST_SUITE_P(Drivers, BatchTest, ::testing::Values("file", "server"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
