// tests/platform/db/fault_switch_test.cpp: the test switch every statement passes: the N-th
// statement fails with a recognisable text, throws, or runs a callback first; counting starts
// again when it is armed, and it fires once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/transaction.hpp"

namespace {

using rt::FaultAction;
using rt::Type;
using rt::Value;

class FaultSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(db_.Connect(":memory:"), 0) << db_.SQLErrText;
    ASSERT_EQ(db_.ExecuteScript("CREATE TABLE item (code TEXT, amount INTEGER);"
                                "INSERT INTO item VALUES ('A', 1);"),
              0);
  }
  long Amount() {
    Value v = Value::Null(Type::Long);
    EXPECT_EQ(db_.SelectInto("SELECT amount FROM item WHERE code = 'A'", {}, {&v}), 0);
    return v.IsNull() ? -1 : static_cast<long>(v.AsLong());
  }
  // One command of five statements: lock, read, write, read, commit.
  int Command() {
    if (db_.BeginImmediate() != 0) return -1;
    Value v = Value::Null(Type::Long);
    if (db_.SelectInto("SELECT amount FROM item WHERE code = ?", {Value::FromString("A")}, {&v}) != 0) return -1;
    if (db_.Execute("UPDATE item SET amount = amount + 1 WHERE code = 'A'", {}) != 0) return -1;
    std::vector<std::vector<Value>> rows;
    if (db_.Query("SELECT code FROM item", {}, {rt::ColumnType{Type::String}}, rows) != 0) return -1;
    return db_.Commit();
  }
  rt::Transaction db_;
};

TEST_F(FaultSwitchTest, EachStatementOfACommandCountsAndTheNthFailsWithItsNumber) {
  db_.DisarmFault();
  ASSERT_EQ(Command(), 0);
  EXPECT_EQ(db_.StatementCount(), 5);  // Rollback is never counted; nothing else is skipped
  for (long n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const long before = Amount();
    db_.ArmFault(n, FaultAction::Fail);
    EXPECT_EQ(Command(), -1);
    EXPECT_EQ(db_.SQLCode, -1);
    EXPECT_EQ(db_.SQLErrText, "injected fault at statement " + std::to_string(n));
    db_.Rollback();
    EXPECT_FALSE(db_.InTransaction());  // a failed COMMIT (n 5) has rolled back as a real one does
    EXPECT_EQ(Amount(), before);
    // It fired once: the same command now goes through.
    EXPECT_EQ(Command(), 0);
    EXPECT_EQ(Amount(), before + 1);
  }
}

TEST_F(FaultSwitchTest, ThrowLeavesTheTransactionAsItWasAndCallRunsBeforeTheStatement) {
  db_.ArmFault(3, FaultAction::Throw);
  EXPECT_THROW(Command(), rt::InjectedFault);
  EXPECT_TRUE(db_.InTransaction());  // the thrower's caller must roll back
  ASSERT_EQ(db_.Rollback(), 0);
  EXPECT_EQ(Amount(), 1);

  // The callback at the write sees the lock held and the amount not yet changed.
  bool in_transaction = false;
  long seen = 0;
  db_.ArmFault(3, FaultAction::Call, [&] {
    in_transaction = db_.InTransaction();
    seen = Amount();
  });
  EXPECT_EQ(Command(), 0);
  EXPECT_TRUE(in_transaction);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(Amount(), 2);
}

}  // namespace
