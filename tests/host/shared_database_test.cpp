// tests/host/shared_database_test.cpp: several programs on one database at once: the write lock
// queues their stock walks (crossing rows finish, none deadlocks), and on a server a connection
// lost inside a walk commits nothing, says so, and the next command connects again.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "host/stock/stock.hpp"
#include "tests/support/fixture.hpp"

namespace {

using rt::Value;

class SharedDatabase : public WmsTest {
 protected:
  SharedDatabase() { on_file_ = true; }
  void SetUp() override {
    WmsTest::SetUp();
    AllowLockDrift();  // the walks lock stock without bills holding it
    Exec("INSERT INTO b_stock_sum (space_id, materiel_code, batchno, unit_id, stock_num, stock_weight,"
         " lock_num, lock_weight) VALUES ('A-01', 'M1', 'B1', '001', 100, 50, 0, 0),"
         " ('A-02', 'M1', 'B1', '001', 100, 50, 0, 0)");
  }
  std::string Locked() {
    return DecimalText("SELECT lock_num FROM b_stock_sum WHERE space_id = 'A-01'") + "," +
           DecimalText("SELECT lock_num FROM b_stock_sum WHERE space_id = 'A-02'");
  }
};

int Lock(const char* space) {
  return f_stock_lock(Value::FromString(space), Value::FromString("M1"), Value::FromString("001"),
                      Value::FromDecimal(rt::Decimal::Parse("1")), Value::FromDecimal(rt::Decimal::Parse("0.5")),
                      Value::FromString("B1"), Value::FromString("001"));
}

// Eight programs, each walking both rows in the opposite order of its neighbour, twenty times.
// The write lock taken at the first statement queues them, so every walk finishes and every
// lock is counted once.
TEST_F(SharedDatabase, CrossingWalksOfEightProgramsAllFinish) {
  std::atomic<int> failures{0};
  std::vector<std::string> errors(8);
  std::vector<std::thread> programs;
  for (int p = 0; p < 8; ++p) {
    programs.emplace_back([&, p] {
      rt::Transaction db;
      if (db.Connect(DatabaseTarget(), 20000) != 0) {
        errors[p] = db.SQLErrText;
        ++failures;
        return;
      }
      const std::string first = p % 2 ? "A-01" : "A-02", second = p % 2 ? "A-02" : "A-01";
      for (int i = 0; i < 20; ++i) {
        for (const std::string& space : {first, second}) {
          if (db.Execute("UPDATE b_stock_sum SET lock_num = lock_num + 1 WHERE space_id = ?",
                         {Value::FromString(space)}) != 0) {
            errors[p] = db.SQLErrText;
            ++failures;
            db.Rollback();
            return;
          }
        }
        if (db.Commit() != 0) {
          errors[p] = db.SQLErrText;
          ++failures;
          return;
        }
      }
    });
  }
  for (auto& t : programs) t.join();
  for (const auto& e : errors) EXPECT_EQ(e, "");
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(Locked(), "160,160");
}

// The server ends the connection in the middle of a walk (a restart, a cut cable): the walk's
// next step fails and says why, nothing of it is committed, and the next command works.
TEST_F(SharedDatabase, ALostConnectionInsideAWalkCommitsNothing) {
  if (!sqlca.OnServer()) GTEST_SKIP() << "a file has no connection to lose";
  ASSERT_EQ(Lock("A-01"), 1) << sqlca.SQLErrText;
  Value pid = Value::Null(rt::Type::Long);
  ASSERT_EQ(sqlca.SelectInto("SELECT pg_backend_pid()", {}, {&pid}), 0) << sqlca.SQLErrText;
  Value ended = Value::Null(rt::Type::String);
  ASSERT_EQ(SecondProgram().SelectInto("SELECT pg_terminate_backend(CAST(? AS INTEGER))", {pid}, {&ended}), 0)
      << SecondProgram().SQLErrText;

  EXPECT_EQ(Lock("A-02"), -1);
  EXPECT_NE(sqlca.SQLErrText.find("connection"), std::string::npos) << sqlca.SQLErrText;
  EXPECT_FALSE(sqlca.InTransaction());
  EXPECT_EQ(sqlca.Commit(), -1) << "the walk's first lock must not pass for committed";
  EXPECT_EQ(sqlca.Rollback(), 0);

  // The next command connects again and sees nothing of the lost walk.
  EXPECT_EQ(Locked(), "0,0");
  EXPECT_EQ(Lock("A-02"), 1) << sqlca.SQLErrText;
  EXPECT_EQ(sqlca.Commit(), 0) << sqlca.SQLErrText;
  EXPECT_EQ(Locked(), "0,1");
}

}  // namespace
