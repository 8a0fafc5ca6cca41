// tests/outbound/common/line_stock_test.cpp: the fee-unit rule per line and the stock walks:
// the first failing line stops a walk, which never ends the transaction; the lock move; the
// caller's choice for a null quantity; booking out and back.
#include <gtest/gtest.h>

#include "outbound/common/line_stock.hpp"
#include "platform/ui/data_window.hpp"
#include "tests/outbound/bill_fixture.hpp"

namespace {

using outbound::NullQuantity;

class LineStockTest : public BillTest {
 protected:
  // The bill's stored lines in a line view of their own.
  std::unique_ptr<rt::ui::DataWindow> Lines(const std::string& billid) {
    auto lines = std::make_unique<rt::ui::DataWindow>("dw_detail");
    lines->SetDataObject("d_outstock_detail");
    lines->SetTransObject(sqlca);
    lines->Retrieve({S(billid)});
    return lines;
  }
  // Locks on the stock row, "amount/weight".
  std::string Locked(const std::string& space, const std::string& material,
                     const std::string& batch) {
    return Stock(space, material, batch, "lock_num") + "/" +
           Stock(space, material, batch, "lock_weight");
  }
};

TEST_F(LineStockTest, FeeUnitRulePicksWeightOrVolumePerLine) {
  Exec("INSERT INTO c_materiel (materiel_code, fee_unit) VALUES ('W2', '001  '), ('N1', NULL), "
       "('V9', '003')");
  InsertBill("OS1", "OR1", "1");
  struct Case {
    const char* name;
    const char* material;  // nullptr: a line without material
    bool by_weight;
  } cases[] = {
      {"001 by weight", "M1", true},      {"null material", nullptr, false},
      {"trailing blanks", "W2", true},    {"no material row", "X9", false},
      {"001 again", "M1", true},          {"null fee unit", "N1", false},
      {"002 by volume", "M2", false},     {"any other code", "V9", false},
  };
  // Weight and volume alternate, so a fee unit carried over from the line before would show.
  for (const Case& c : cases) {
    Line line;
    line.materiel_code = c.material ? c.material : "";
    long id = InsertLine("OS1", line);
    if (!c.material) {
      Exec("UPDATE b_outstock_detail SET materiel_code = NULL WHERE detail_id = ?",
           {rt::Value::FromLong(id)});
    }
  }
  auto lines = Lines("OS1");
  ASSERT_EQ(lines->RowCount(), static_cast<long>(std::size(cases)));
  for (long row = 1; row <= lines->RowCount(); ++row) {
    const Case& c = cases[row - 1];
    outbound::LineQuantity planned;
    ASSERT_TRUE(outbound::ReadLineQuantity(*lines, row, outbound::Quantities::Planned, planned))
        << c.name;
    EXPECT_EQ(planned.by_weight, c.by_weight) << c.name;
    EXPECT_EQ(planned.amount.AsDecimal().Normalized().ToString(), "10") << c.name;
    EXPECT_EQ(planned.weight.AsDecimal().Normalized().ToString(), c.by_weight ? "5" : "20")
        << c.name;
  }

  // A select that fails is a failure of the line, never a silent "volume".
  ASSERT_EQ(sqlca.ExecuteScript("ALTER TABLE c_materiel RENAME TO c_materiel_away;"), 0);
  outbound::LineQuantity untouched;
  EXPECT_FALSE(outbound::ReadLineQuantity(*lines, 1, outbound::Quantities::Planned, untouched));
  EXPECT_NE(sqlca.SQLErrText.find("c_materiel"), std::string::npos) << sqlca.SQLErrText;
  EXPECT_TRUE(untouched.amount.IsNull());
  bool failed = false;
  EXPECT_FALSE(outbound::ChargedByWeight(S("M1"), &failed));
  EXPECT_TRUE(failed);
  outbound::StockWalk walk = outbound::LockLines(*lines, NullQuantity::PassNull);
  EXPECT_EQ(walk.failed_row, 1);
  EXPECT_NE(walk.error.find("c_materiel"), std::string::npos) << walk.error;
  sqlca.Rollback();
  ASSERT_EQ(sqlca.ExecuteScript("ALTER TABLE c_materiel_away RENAME TO c_materiel;"), 0);
}

TEST_F(LineStockTest, WalkStopsAtTheFirstFailingLineAndLeavesTheTransactionOpen) {
  InsertBill("OS1", "OR1", "1");
  InsertLine("OS1", Line{});  // 10 of M1 on SP1
  Line nowhere;
  nowhere.materiel_code = "M2", nowhere.batch_no = "B2", nowhere.space_id = "SP9";
  InsertLine("OS1", nowhere);  // SP9 holds no stock
  Line third = nowhere;
  third.space_id = "SP1", third.amount_plan = "4", third.volume_plan = "12";
  InsertLine("OS1", third);
  auto lines = Lines("OS1");

  outbound::StockWalk walk = outbound::LockLines(*lines, NullQuantity::PassNull);
  EXPECT_FALSE(walk.ok());
  EXPECT_EQ(walk.failed_row, 2);
  EXPECT_EQ(walk.failed_lines, lines.get());
  EXPECT_EQ(walk.failed_call, outbound::StockCall::Lock);
  EXPECT_NE(walk.error.find("没有库存记录"), std::string::npos) << walk.error;
  EXPECT_TRUE(sqlca.InTransaction()) << "a walk never ends the transaction";
  EXPECT_EQ(Locked("SP1", "M1", "B1"), "10/5") << "line 1 is locked, still pending";
  EXPECT_EQ(Locked("SP1", "M2", "B2"), "0/0") << "line 3 is never tried";

  sqlca.Rollback();  // the caller's
  EXPECT_EQ(Locked("SP1", "M1", "B1"), "0/0");
}

TEST_F(LineStockTest, NullQuantityIsPassedOnOrRefusedAsTheCallerStates) {
  InsertBill("OS1", "OR1", "1");
  Line line;
  line.weight_plan = "";
  InsertLine("OS1", line);
  auto lines = Lines("OS1");

  outbound::StockWalk refused = outbound::LockLines(*lines, NullQuantity::Refuse);
  EXPECT_EQ(refused.failed_row, 1);
  EXPECT_EQ(refused.error, "第1行数量为空");
  EXPECT_EQ(refused.failed_call, outbound::StockCall::None);
  EXPECT_EQ(Locked("SP1", "M1", "B1"), "0/0") << "a refused line calls nothing";

  outbound::StockWalk passed = outbound::LockLines(*lines, NullQuantity::PassNull);
  EXPECT_TRUE(passed.ok()) << passed.error;
  EXPECT_EQ(Locked("SP1", "M1", "B1"), "10/0") << "the null weight moves none of it";
  sqlca.Rollback();
}

TEST_F(LineStockTest, MoveLocksReleasesTheStoredLinesThenLocksTheEditedOnes) {
  InsertBill("OS1", "OR1", "2");
  InsertLine("OS1", Line{});
  Line second;
  second.materiel_code = "M2", second.batch_no = "B2", second.amount_plan = "4",
  second.weight_plan = "0.4", second.volume_plan = "12";
  InsertLine("OS1", second);
  Exec("UPDATE b_stock_sum SET lock_num = 10, lock_weight = 5 WHERE materiel_code = 'M1'");
  Exec("UPDATE b_stock_sum SET lock_num = 4, lock_weight = 12 WHERE materiel_code = 'M2'");
  auto stored = Lines("OS1");
  auto edited = Lines("OS1");

  // A line moved to a space without stock: the release stays pending, the lock pass stops.
  edited->SetItem(2, "space_id", S("SP9"));
  outbound::StockWalk failed = outbound::MoveLocks(*stored, *edited, NullQuantity::PassNull);
  EXPECT_EQ(failed.failed_lines, edited.get());
  EXPECT_EQ(failed.failed_row, 2);
  EXPECT_EQ(Locked("SP1", "M2", "B2"), "0/0");
  sqlca.Rollback();
  EXPECT_EQ(Locked("SP1", "M2", "B2"), "4/12");

  edited->SetItem(2, "space_id", S("SP1"));
  edited->SetItem(1, "amount_plan", D("6"));
  edited->SetItem(1, "weight_plan", D("3"));
  outbound::StockWalk moved = outbound::MoveLocks(*stored, *edited, NullQuantity::PassNull);
  EXPECT_TRUE(moved.ok()) << moved.error;
  EXPECT_EQ(Locked("SP1", "M1", "B1"), "6/3");
  EXPECT_EQ(Locked("SP1", "M2", "B2"), "4/12") << "an unchanged line is released and locked again";
  ASSERT_EQ(edited->Update(), 1);
  ASSERT_EQ(sqlca.Commit(), 0);
}

// Of a line's two steps the answer names the one that failed: a booking out beyond what is on
// hand fails after its release went through.
TEST_F(LineStockTest, TwoStepWalkNamesTheFailingCall) {
  InsertBill("OS1", "OR1", "4");
  InsertStock("SP1", "M1", "B7", "S1", "100", "50", "10", "5");
  Line line;
  line.batch_no = "B7", line.amount_fact = "101", line.weight_fact = "4.5";
  InsertLine("OS1", line);
  auto lines = Lines("OS1");
  outbound::StockWalk out = outbound::BookOutLines(*lines, NullQuantity::PassNull);
  EXPECT_EQ(out.failed_row, 1);
  EXPECT_EQ(out.failed_call, outbound::StockCall::Update);
  EXPECT_NE(out.error.find("库存不足"), std::string::npos) << out.error;
  sqlca.Rollback();
}

TEST_F(LineStockTest, BookOutTakesTheActualQuantitiesAndReleasesTheLocks) {
  InsertBill("OS1", "OR1", "4");
  InsertStock("SP1", "M1", "B7", "S1", "100", "50", "10", "5");
  Line line;
  line.batch_no = "B7", line.amount_fact = "9", line.weight_fact = "4.5";
  InsertLine("OS1", line);
  auto lines = Lines("OS1");

  outbound::StockWalk out = outbound::BookOutLines(*lines, NullQuantity::PassNull);
  ASSERT_TRUE(out.ok()) << out.error;
  EXPECT_EQ(Stock("SP1", "M1", "B7", "stock_num"), "91");
  EXPECT_EQ(Stock("SP1", "M1", "B7", "stock_weight"), "45.5");
  EXPECT_EQ(Locked("SP1", "M1", "B7"), "0/0");
  sqlca.Rollback();  // the bill's status stays "4": its lock must stay too
}

}  // namespace
