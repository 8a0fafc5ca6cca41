// tests/platform/db/locking_test.cpp: two programs on one database file: a reader sees the last
// committed data while the other writes, and a second writer waits on the busy timeout, trying
// often enough to take the lock as soon as it is free.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/db/transaction.hpp"

namespace {

using rt::Type;
using rt::Value;

class TwoConnections : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = (std::filesystem::temp_directory_path() /
             ("rt_db_" + std::to_string(::getpid()) + "_" + info->name() + ".db"))
                .string();
    RemoveFiles();
    ASSERT_EQ(first_.Connect(path_), 0) << first_.SQLErrText;
    ASSERT_EQ(first_.ExecuteScript("CREATE TABLE t (code TEXT PRIMARY KEY);"
                                   "INSERT INTO t VALUES ('committed');"),
              0)
        << first_.SQLErrText;
  }
  void TearDown() override {
    first_.Disconnect();
    second_.Disconnect();
    RemoveFiles();
  }
  void RemoveFiles() {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix);
  }
  int64_t Count(rt::Transaction& db) {
    Value n = Value::Null(Type::Long);
    EXPECT_EQ(db.SelectInto("SELECT count(*) FROM t", {}, {&n}), 0) << db.SQLErrText;
    return n.IsNull() ? -1 : n.AsLong();
  }

  std::string path_;
  rt::Transaction first_, second_;
};

TEST_F(TwoConnections, ReaderSeesCommittedDataWhileOtherWrites) {
  ASSERT_EQ(second_.Connect(path_, 100), 0);
  Value mode = Value::Null(Type::String);
  ASSERT_EQ(second_.SelectInto("PRAGMA journal_mode", {}, {&mode}), 0) << second_.SQLErrText;
  EXPECT_EQ(mode.ToText(), "wal");
  ASSERT_EQ(first_.Execute("INSERT INTO t VALUES (?)", {Value::FromString("pending")}), 0);
  EXPECT_EQ(Count(first_), 2) << "the writer sees its own pending row";
  EXPECT_EQ(Count(second_), 1) << "the reader is not blocked and sees only committed rows";
  ASSERT_EQ(first_.Commit(), 0);
  EXPECT_EQ(Count(second_), 2);
}

TEST_F(TwoConnections, SecondWriterFailsAfterShortTimeout) {
  ASSERT_EQ(second_.Connect(path_, 100), 0);
  ASSERT_EQ(first_.Execute("INSERT INTO t VALUES (?)", {Value::FromString("a")}), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(second_.Execute("INSERT INTO t VALUES (?)", {Value::FromString("b")}), -1);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(90)) << "it waited on the busy timeout";
  EXPECT_NE(second_.SQLErrText.find("database is locked"), std::string::npos) << second_.SQLErrText;
  EXPECT_FALSE(second_.InTransaction());
  ASSERT_EQ(first_.Commit(), 0);
  EXPECT_EQ(Count(second_), 2);
}

TEST_F(TwoConnections, SecondWriterWaitsThenWrites) {
  ASSERT_EQ(second_.Connect(path_, 5000), 0);
  ASSERT_EQ(first_.Execute("INSERT INTO t VALUES (?)", {Value::FromString("a")}), 0);
  int first_commit = -2;
  std::thread committer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    first_commit = first_.Commit();
  });
  const auto start = std::chrono::steady_clock::now();
  const int rc = second_.Execute("INSERT INTO t VALUES (?)", {Value::FromString("b")});
  const auto waited = std::chrono::steady_clock::now() - start;
  committer.join();
  ASSERT_EQ(rc, 0) << second_.SQLErrText;
  EXPECT_EQ(first_commit, 0);
  EXPECT_GE(waited, std::chrono::milliseconds(150)) << "it queued behind the first writer";
  ASSERT_EQ(second_.Commit(), 0) << second_.SQLErrText;
  EXPECT_EQ(Count(first_), 3);
}

// With several programs on one file the lock is free only for moments between their commands;
// a writer that has waited long must still try often, or it misses every such moment and fails
// after the timeout while the others take their turns. Freed after 335 ms of waiting, the lock is
// taken within a few milliseconds (waits that grow to 100 ms a try would take it 90 ms late).
TEST_F(TwoConnections, WriterThatWaitedLongTakesTheLockSoonAfterItIsFreed) {
  ASSERT_EQ(second_.Connect(path_, 5000), 0);
  // The commit itself must not take long (no wait for the disk), or it would hide the lag.
  ASSERT_EQ(first_.ExecuteScript("PRAGMA synchronous = OFF"), 0) << first_.SQLErrText;
  ASSERT_EQ(first_.Execute("INSERT INTO t VALUES (?)", {Value::FromString("a")}), 0);
  std::chrono::steady_clock::time_point freed;
  std::thread committer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(335));
    EXPECT_EQ(first_.Commit(), 0);
    freed = std::chrono::steady_clock::now();
  });
  const int rc = second_.Execute("INSERT INTO t VALUES (?)", {Value::FromString("b")});
  const auto taken = std::chrono::steady_clock::now();
  committer.join();
  ASSERT_EQ(rc, 0) << second_.SQLErrText;
  EXPECT_LT(taken - freed, std::chrono::milliseconds(40));
  ASSERT_EQ(second_.Commit(), 0) << second_.SQLErrText;
}

}  // namespace
