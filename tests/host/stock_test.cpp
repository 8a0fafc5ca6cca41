// tests/host/stock_test.cpp: f_stock_lock, f_stock_unlock and f_stock_update over b_stock_sum:
// each success, each refusal with the row unchanged, null batch matching, and no commit.
#include "host/stock/stock.hpp"
#include "tests/support/fixture.hpp"

namespace {

// Row 1: A-01 / M1 / B1 / S1 with 10 on hand (weight 5), 2 locked (weight 1).
// Row 2: A-01 / M1 / no batch, no spec, 4 on hand (weight 2), nothing locked.
class StockTest : public WmsTest {
 protected:
  void SetUp() override {
    WmsTest::SetUp();
    AllowLockDrift();  // the operations are tried on their own, without bills holding the locks
    Exec("INSERT INTO b_stock_sum (space_id, materiel_code, batchno, spec, unit_id, stock_num,"
         " stock_weight, lock_num, lock_weight) VALUES"
         " ('A-01', 'M1', 'B1', 'S1', '001', 10, 5, 2, 1),"
         " ('A-01', 'M1', NULL, NULL, '001', 4, 2, 0, 0)");
  }
  // "on hand/weight locked/weight" of a row.
  std::string Row(int id) {
    auto q = [&](const char* col) {
      return DecimalText(std::string("SELECT ") + col + " FROM b_stock_sum WHERE stock_id = ?",
                         {rt::Value::FromLong(id)});
    };
    return q("stock_num") + "/" + q("stock_weight") + " " + q("lock_num") + "/" + q("lock_weight");
  }
};

enum class Op { Lock, Unlock, Update };

struct Case {
  const char* name;
  Op op;
  const char* space;
  const char* batch;  // nullptr: null
  const char* spec;   // f_stock_update only; nullptr: null
  const char* amount;
  const char* weight;
  int result;
  const char* row1;  // after the call
  const char* row2;
};

int RunCase(const Case& c) {
  auto text = [](const char* s) { return s ? rt::Value::FromString(s) : rt::Value::Null(rt::Type::String); };
  rt::Value amount = rt::Value::FromDecimal(rt::Decimal::Parse(c.amount));
  rt::Value weight = rt::Value::FromDecimal(rt::Decimal::Parse(c.weight));
  switch (c.op) {
    case Op::Lock:
      return f_stock_lock(text(c.space), text("M1"), text("001"), amount, weight, text(c.batch), text("001"));
    case Op::Unlock:
      return f_stock_unlock(text(c.space), text("M1"), text("001"), amount, weight, text(c.batch), text("001"));
    case Op::Update:
      return f_stock_update(text(c.space), text("M1"), text("001"), amount, weight, text(c.batch),
                            text("001"), text(c.spec));
  }
  return 0;
}

const char* const kRow1 = "10/5 2/1";
const char* const kRow2 = "4/2 0/0";

const Case kCases[] = {
    // lock: free is on hand minus locked (8 / 4 on row 1)
    {"lock within free", Op::Lock, "A-01", "B1", nullptr, "3", "1.5", 1, "10/5 5/2.5", kRow2},
    {"lock all that is free", Op::Lock, "A-01", "B1", nullptr, "8", "4", 1, "10/5 10/5", kRow2},
    {"lock more than free", Op::Lock, "A-01", "B1", nullptr, "8.0001", "1", -1, kRow1, kRow2},
    {"lock weight over free", Op::Lock, "A-01", "B1", nullptr, "1", "4.5", -1, kRow1, kRow2},
    {"lock on unknown space", Op::Lock, "Z-99", "B1", nullptr, "1", "1", -1, kRow1, kRow2},
    {"lock unknown batch", Op::Lock, "A-01", "B9", nullptr, "1", "1", -1, kRow1, kRow2},
    {"lock null batch finds the row without one", Op::Lock, "A-01", nullptr, nullptr, "1", "0.5", 1, kRow1, "4/2 1/0.5"},
    {"lock blank batch = no batch", Op::Lock, "A-01", "  ", nullptr, "1", "0.5", 1, kRow1, "4/2 1/0.5"},
    // unlock: never below zero
    {"unlock what is locked", Op::Unlock, "A-01", "B1", nullptr, "2", "1", 1, "10/5 0/0", kRow2},
    {"unlock more than locked", Op::Unlock, "A-01", "B1", nullptr, "2.5", "1", -1, kRow1, kRow2},
    {"unlock weight over locked", Op::Unlock, "A-01", "B1", nullptr, "1", "1.5", -1, kRow1, kRow2},
    {"unlock on a row with no lock", Op::Unlock, "A-01", nullptr, nullptr, "1", "0", -1, kRow1, kRow2},
    // update: signed; booking out keeps what is locked for other bills
    {"book out the free part", Op::Update, "A-01", "B1", "S1", "-8", "-4", 1, "2/1 2/1", kRow2},
    {"book out into the locked part", Op::Update, "A-01", "B1", "S1", "-8.5", "-1", -1, kRow1, kRow2},
    {"book out more weight than free", Op::Update, "A-01", "B1", "S1", "-1", "-4.5", -1, kRow1, kRow2},
    {"book back in", Op::Update, "A-01", "B1", "S1", "5", "2.5", 1, "15/7.5 2/1", kRow2},
    // the size grade is no part of the key: a grade without its own row books the key's row
    {"book on another size grade", Op::Update, "A-01", "B1", "S2", "-1", "-1", 1, "9/4 2/1", kRow2},
    // a negative quantity is refused, never taken as the opposite move
    {"lock a negative amount", Op::Lock, "A-01", "B1", nullptr, "-1", "0", -1, kRow1, kRow2},
    {"lock a negative weight", Op::Lock, "A-01", "B1", nullptr, "1", "-1", -1, kRow1, kRow2},
    {"unlock a negative amount", Op::Unlock, "A-01", "B1", nullptr, "-1", "0", -1, kRow1, kRow2},
    {"unlock a negative weight", Op::Unlock, "A-01", "B1", nullptr, "0", "-5", -1, kRow1, kRow2},
    {"book pieces out and weight in", Op::Update, "A-01", "B1", "S1", "-5", "5", -1, kRow1, kRow2},
    {"book pieces in and weight out", Op::Update, "A-01", "B1", "S1", "5", "-1", -1, kRow1, kRow2},
    {"book with null batch and spec", Op::Update, "A-01", nullptr, nullptr, "-4", "-2", 1, kRow1, "0/0 0/0"},
    {"book below zero", Op::Update, "A-01", nullptr, nullptr, "-4.0001", "0", -1, kRow1, kRow2},
};

}  // namespace

TEST_F(StockTest, EachOperationSucceedsOrChangesNothing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunCase(c), c.result);
    const long code = sqlca.SQLCode;
    const std::string why = sqlca.SQLErrText;
    EXPECT_EQ(Row(1), c.row1);
    EXPECT_EQ(Row(2), c.row2);
    if (c.result == -1) {
      EXPECT_EQ(code, -1);
      EXPECT_FALSE(why.empty());  // the reason a caller's "...error:" report carries
    }
    sqlca.Rollback();  // the next case starts from the rows as inserted
  }
}

TEST_F(StockTest, WorksInsideTheCallersTransactionAndCommitsNothing) {
  ASSERT_EQ(f_stock_lock(S("A-01"), S("M1"), S("001"), D("3"), D("1"), S("B1"), S("001")), 1);
  ASSERT_EQ(f_stock_unlock(S("A-01"), S("M1"), S("001"), D("1"), D("0.5"), S("B1"), S("001")), 1);
  EXPECT_TRUE(sqlca.InTransaction());
  EXPECT_EQ(Row(1), "10/5 4/1.5");
  sqlca.Rollback();
  EXPECT_EQ(Row(1), kRow1);
}

TEST_F(StockTest, NullQuantityMovesNothingOfIt) {
  // A line whose weight was never worked out still locks its amount.
  EXPECT_EQ(f_stock_lock(S("A-01"), S("M1"), S("001"), D("1"), rt::Value::Null(rt::Type::Decimal),
                         S("B1"), S("001")), 1);
  EXPECT_EQ(Row(1), "10/5 3/1");
}

// One key (A-02 / M1 / B2) with a row for each of two size grades, 10/5 on hand each.
class StockKeyOfTwoGradesTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    Exec("INSERT INTO b_stock_sum (space_id, materiel_code, batchno, spec, unit_id, stock_num,"
         " stock_weight, lock_num, lock_weight) VALUES"
         " ('A-02', 'M1', 'B2', 'S1', '001', 10, 5, 0, 0),"
         " ('A-02', 'M1', 'B2', 'S2', '001', 10, 5, 0, 0)");
  }
  int Lock(const char* amount, const char* weight) {
    return f_stock_lock(S("A-02"), S("M1"), S("001"), D(amount), D(weight), S("B2"), S("001"));
  }
  int Unlock(const char* amount, const char* weight) {
    return f_stock_unlock(S("A-02"), S("M1"), S("001"), D(amount), D(weight), S("B2"), S("001"));
  }
  int Book(const char* amount, const char* weight, const char* spec) {
    return f_stock_update(S("A-02"), S("M1"), S("001"), D(amount), D(weight), S("B2"), S("001"),
                          S(spec));
  }
};

// The lock belongs to the key: it fills the rows, a release empties them, and a booking takes
// its grade's row while the lock it can no longer hold moves to the other row.
TEST_F(StockKeyOfTwoGradesTest, LocksSpreadOverTheKeyAndBookingsTakeTheirGrade) {
  ASSERT_EQ(Lock("15", "7.5"), 1) << "more than one row's free part, less than the key's";
  EXPECT_EQ(Row(3) + " | " + Row(4), "10/5 10/5 | 10/5 5/2.5");
  EXPECT_EQ(Lock("5.0001", "0"), -1) << "the key has 5 left";
  ASSERT_EQ(Book("-5", "-2.5", "S1"), 1) << "S1's goods go; the key still covers its locks";
  EXPECT_EQ(Row(3) + " | " + Row(4), "5/2.5 5/2.5 | 10/5 10/5");
  EXPECT_EQ(Book("-0.0001", "0", "S2"), -1) << "all that is left is locked";
  // A release of what the key holds succeeds however the rows share it.
  ASSERT_EQ(Unlock("12", "6"), 1);
  EXPECT_EQ(Row(3) + " | " + Row(4), "5/2.5 0/0 | 10/5 3/1.5");
  EXPECT_EQ(Unlock("3.0001", "0"), -1);
  ASSERT_EQ(Book("7", "3.5", "S2"), 1) << "booked back into its grade";
  EXPECT_EQ(Row(4), "17/8.5 3/1.5");
  sqlca.Rollback();
}
