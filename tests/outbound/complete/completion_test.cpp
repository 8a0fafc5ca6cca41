// tests/outbound/complete/completion_test.cpp: completing a bill: the outcome table (fee
// precondition, lines, a failing booking, a picked bill failing, weight or volume by fee unit),
// the refusals under the write lock (status moved on, stale lines), empty quantities, a failed
// fee-unit read and a failed COMMIT.
#include <functional>

#include <gtest/gtest.h>

#include "complete_fixture.hpp"

namespace {

constexpr const char* kBill = "OS2607010001";

class Completion;

struct Outcome {
  const char* name;
  std::function<void(Completion&)> setup;
  const char* status;                     // stored afterwards
  std::vector<std::string> messages;      // in order
  std::vector<std::string> rows;          // "space material batch=stock/locked weight/locked"
};

class Completion : public CompleteTest, public ::testing::WithParamInterface<Outcome> {
 public:
  // Public face of the fixture's helpers for the case table.
  using CompleteTest::Exec;
  using CompleteTest::InsertConfirmed;
  using CompleteTest::InsertStock;
  using CompleteTest::M1;
  using CompleteTest::M2;
  using Line = CompleteTest::Line;
  void Fee(bool with_fee_bill) {
    if (with_fee_bill) Exec("INSERT INTO f_fee (billid, customer) VALUES ('FE1', 'C1')");
    Exec("INSERT INTO f_fee_recievable (billid, relate_billid, fee_name, amount) VALUES "
         "('FE1', ?, '装卸费', 100)",
         {S(kBill)});
    Exec("INSERT INTO f_fee_recieve (recievable_id, amount) SELECT MAX(detail_id), 100 FROM "
         "f_fee_recievable");
  }
  void PayNow(const char* value) {
    Exec("UPDATE b_outstock SET if_pay_now = ? WHERE billid = ?",
         {value ? S(value) : Null(), S(kBill)});
  }
};

const std::string kRefusedFee = "请先完成出库收费再进行出库确认！";
const std::string kUntouched1 = "SP1 M1 B1=100/10 50/5";
const std::string kUntouched2 = "SP1 M2 B2=100/4 300/12";
const std::string kDone1 = "SP1 M1 B1=90/0 45/0";
const std::string kDone2 = "SP1 M2 B2=96/0 288/0";

void TwoLines(Completion& t) { t.InsertConfirmed(kBill, "OR1", {Completion::M1(), Completion::M2()}); }

TEST_P(Completion, Outcome) {
  const Outcome& c = GetParam();
  c.setup(*this);
  w_complete_outstock* w = OpenOn(kBill);
  ASSERT_NE(w, nullptr);
  for (const std::string& m : c.messages) ui.ExpectBox(m, 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBill), c.status);
  std::vector<std::string> shown = ui.BoxTexts();
  ASSERT_EQ(shown.size(), c.messages.size());
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].rfind(c.messages[i], 0), 0u) << shown[i];
  for (const std::string& row : c.rows) {
    std::string key = row.substr(0, row.find('='));
    std::string space = key.substr(0, key.find(' '));
    std::string rest = key.substr(key.find(' ') + 1);
    std::string material = rest.substr(0, rest.find(' '));
    std::string batch = rest.substr(rest.find(' ') + 1);
    EXPECT_EQ(key + "=" + Row(space, material, batch), row);
  }
  EXPECT_FALSE(sqlca.InTransaction());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Completion,
    ::testing::Values(
        Outcome{"PaidAtOnceWithoutReceipt",
                [](Completion& t) { TwoLines(t); t.PayNow("1"); },
                "4", {kRefusedFee}, {kUntouched1, kUntouched2}},
        Outcome{"ReceiptWithoutItsFeeBill",
                [](Completion& t) { TwoLines(t); t.PayNow("1"); t.Fee(false); },
                "4", {kRefusedFee}, {kUntouched1}},
        Outcome{"PaidAtOnceWithReceipt",
                [](Completion& t) { TwoLines(t); t.PayNow("1"); t.Fee(true); },
                "9", {}, {kDone1, kDone2}},
        Outcome{"NotPaidAtOnce", [](Completion& t) { TwoLines(t); t.PayNow("0"); },
                "9", {}, {kDone1, kDone2}},
        Outcome{"PayNowNull", [](Completion& t) { TwoLines(t); t.PayNow(nullptr); },
                "9", {}, {kDone1, kDone2}},
        Outcome{"NoLines", [](Completion& t) { t.InsertConfirmed(kBill, "OR1", {}); },
                "9", {}, {"SP1 M1 B1=100/0 50/0"}},
        Outcome{"SecondOfThreeBookingsFails",
                [](Completion& t) {
                  Completion::Line big = Completion::M2();
                  big.amount_fact = "150";  // more than the 100 on hand
                  Completion::Line third = Completion::M1("2", "1");
                  t.InsertConfirmed(kBill, "OR1", {Completion::M1(), big, third});
                },
                "4", {"单据OS2607010001出库完成失败! 第2行 物料M2 仓位SP1: "},
                {"SP1 M1 B1=100/12 50/6", kUntouched2}},
        Outcome{"PickedBillFailingIsStoredConfirmed",
                [](Completion& t) {
                  Completion::Line big = Completion::M1();
                  big.amount_fact = "150";
                  t.InsertConfirmed(kBill, "OR1", {big}, "3");
                },
                "4", {"单据OS2607010001出库完成失败! 第1行 物料M1 仓位SP1: "}, {kUntouched1}},
        Outcome{"WeightOrVolumeByFeeUnit",
                [](Completion& t) {
                  // M9 has no c_materiel row: charged by volume.
                  t.InsertStock("SP1", "M9", "B9", "S9", "50", "30");
                  Completion::Line unknown;
                  unknown.materiel_code = "M9";
                  unknown.batch_no = "B9";
                  unknown.spec = "S9";
                  unknown.amount_plan = "5";
                  unknown.weight_plan = "1";
                  unknown.volume_plan = "15";
                  t.InsertConfirmed(kBill, "OR1", {Completion::M1(), unknown, Completion::M2()});
                },
                "9", {}, {kDone1, "SP1 M9 B9=45/0 15/0", kDone2}}),
    [](const ::testing::TestParamInfo<Outcome>& info) { return std::string(info.param.name); });

using Refusals = CompleteTest;

TEST_F(Refusals, StatusMovedOnElsewhereMovesNoStock) {
  for (const char* status : {"9", "0", "2", "1"}) {
    SCOPED_TRACE(status);
    Exec("DELETE FROM b_outstock");
    Exec("DELETE FROM b_outstock_detail");
    Exec("UPDATE b_stock_sum SET lock_num = 0, lock_weight = 0");
    InsertConfirmed(kBill, "OR1", {M1()});
    w_complete_outstock* w = OpenOn(kBill);
    ASSERT_NE(w, nullptr);
    Exec("UPDATE b_outstock SET status = ? WHERE billid = ?", {S(status), S(kBill)});
    ui.ExpectBox("单据OS2607010001已不是已拣货或已确认状态,不能完成出库!", 1);
    ui.PressTool(*w->ole_1, "btconfirm");
    EXPECT_EQ(StatusOf(kBill), status) << "nothing stored, no \"4\" either";
    EXPECT_EQ(Row("SP1", "M1", "B1"), "100/10 50/5");
    ASSERT_EQ(ui.CloseByUser(*w), 1);
  }
}

TEST_F(Refusals, StockMovesByTheLinesAsStored) {
  InsertConfirmed(kBill, "OR1", {M1()});
  w_complete_outstock* w = OpenOn(kBill);
  ASSERT_NE(w, nullptr);
  // Picked again elsewhere after the window loaded the bill.
  Exec("UPDATE b_outstock_detail SET amount_fact = 6, weight_fact = 3");
  ui.TypeInto(*w->dw_head, 1, "memo", "备注");
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBill), "9");
  EXPECT_EQ(Row("SP1", "M1", "B1"), "94/0 47/0");
  EXPECT_EQ(Scalar("SELECT memo FROM b_outstock WHERE billid = ?", {S(kBill)}).ToText(), "备注");
}

TEST_F(Refusals, EmptyOrNegativeQuantities) {
  const struct {
    const char* name;
    Line line;
    const char* message;  // nullptr: completed
    const char* row;      // the M1 or M2 row afterwards
  } cases[] = {
      {"no actual amount", [] { Line l = M1(); l.amount_fact = "null"; return l; }(),
       "第1行 物料M1 仓位SP1: 实际数量为空", "100/10 50/5"},
      {"no actual weight", [] { Line l = M1(); l.weight_fact = "null"; return l; }(),
       "第1行 物料M1 仓位SP1: 实际重量为空", "100/10 50/5"},
      {"no actual volume", [] { Line l = M2(); l.volume_fact = "null"; return l; }(),
       "第1行 物料M2 仓位SP1: 实际体积为空", "100/4 300/12"},
      // Picked for a client that skips confirmation: -5 t would be booked in as 15 pieces ship.
      {"negative actual weight", [] { Line l = M1("15"); l.weight_fact = "-5"; return l; }(),
       "第1行 物料M1 仓位SP1: 实际重量为负数", "100/15 50/5"},
      {"negative actual amount", [] { Line l = M2(); l.amount_fact = "-4"; return l; }(),
       "第1行 物料M2 仓位SP1: 实际数量为负数", "100/4 300/12"},
      {"no weight planned nor picked", [] { Line l = M1(); l.weight_plan = ""; return l; }(),
       nullptr, "90/0 50/0"},
      {"only the other measure empty", [] { Line l = M1(); l.volume_fact = "null"; return l; }(),
       nullptr, "90/0 45/0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM b_outstock");
    Exec("DELETE FROM b_outstock_detail");
    Exec("UPDATE b_stock_sum SET lock_num = 0, lock_weight = 0, stock_num = 100, "
         "stock_weight = CASE materiel_code WHEN 'M1' THEN 50 ELSE 300 END");
    InsertConfirmed(kBill, "OR1", {c.line});
    w_complete_outstock* w = OpenOn(kBill);
    ASSERT_NE(w, nullptr);
    ui.ClearLog();
    if (c.message) ui.ExpectBox(std::string("单据OS2607010001不能完成出库! ") + c.message, 1);
    ui.PressTool(*w->ole_1, "btconfirm");
    EXPECT_EQ(StatusOf(kBill), c.message ? "4" : "9");
    EXPECT_EQ(ui.BoxTexts().size(), c.message ? 1u : 0u);
    const char* material = c.line.materiel_code == "M1" ? "M1" : "M2";
    EXPECT_EQ(Row("SP1", material, material[1] == '1' ? "B1" : "B2"), c.row);
    ASSERT_EQ(ui.CloseByUser(*w), 1);
  }
}

TEST_F(Refusals, FeeUnitUnreadableFailsBeforeAnyStockMoves) {
  InsertConfirmed(kBill, "OR1", {M1()});
  w_complete_outstock* w = OpenOn(kBill);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(sqlca.ExecuteScript("DROP TABLE c_materiel;"), 0);
  ui.ExpectBox("单据OS2607010001不能完成出库! 第1行 物料M1 仓位SP1: no such table: c_materiel", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBill), "4");
  EXPECT_EQ(Row("SP1", "M1", "B1"), "100/10 50/5");
}

// A fee check that cannot be read is a failure of the completion, never "not paid".
TEST_F(Refusals, FeeCheckThatFailsIsToldAsADatabaseError) {
  InsertConfirmed(kBill, "OR1", {M1()});
  Exec("UPDATE b_outstock SET if_pay_now = '1' WHERE billid = ?", {S(kBill)});
  w_complete_outstock* w = OpenOn(kBill);
  ASSERT_NE(w, nullptr);
  sqlca.ArmFault(1, rt::FaultAction::Fail);  // the fee check is the command's first statement
  ui.ExpectBox("数据库错误! error:injected fault at statement 1", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBill), "4");
  EXPECT_EQ(Row("SP1", "M1", "B1"), "100/10 50/5");
}

TEST_F(Refusals, FailedCommitIsAFailureAndStoresConfirmed) {
  InsertConfirmed(kBill, "OR1", {M1()}, "3");
  w_complete_outstock* w = OpenOn(kBill);
  ASSERT_NE(w, nullptr);
  // Only the store of "9" trips the deferred key; the later store of "4" goes through.
  FailCommitAfter("UPDATE OF status", "b_outstock WHEN new.status = '9'");
  ui.ExpectBox("保存失败! error:", 1);
  ui.ExpectBox("单据OS2607010001出库完成失败! 保存失败", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBill), "4");
  EXPECT_EQ(Row("SP1", "M1", "B1"), "100/10 50/5");
}

}  // namespace

namespace {

class CompletionBesideAnotherProgram : public CompleteTest {
 protected:
  CompletionBesideAnotherProgram() { on_file_ = true; }
};

TEST_F(CompletionBesideAnotherProgram, CompletedThereRefusedHereStockMovesOnce) {
  InsertConfirmed(kBill, "OR1", {M1()});
  w_complete_outstock* w = OpenOn(kBill);
  ASSERT_NE(w, nullptr);
  // The other program completes the bill after this window loaded it.
  rt::Transaction& other = SecondProgram();
  ASSERT_EQ(other.Execute("UPDATE b_outstock SET status = '9' WHERE billid = ?", {S(kBill)}), 0);
  ASSERT_EQ(other.Execute("UPDATE b_stock_sum SET stock_num = 90, stock_weight = 45, lock_num = 0, "
                          "lock_weight = 0 WHERE materiel_code = 'M1'", {}),
            0);
  ASSERT_EQ(other.Commit(), 0);
  ui.ExpectBox("单据OS2607010001已不是已拣货或已确认状态,不能完成出库!", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBill), "9");
  EXPECT_EQ(Row("SP1", "M1", "B1"), "90/0 45/0") << "booked out once";
}

// The page still shows the bill it completed (stored 9 as read); the other program reverses it,
// the clerk completes again, the store fails on the changed row, and in the moment before the
// fallback stores "4" the other program completes the bill. The fallback goes through the guard:
// the bill stays completed, with its stock booked out once and nothing locked.
TEST_F(CompletionBesideAnotherProgram, FallbackAfterAFailedCompletionNeverOverwritesAMovedBill) {
  InsertConfirmed(kBill, "OR1", {M1()});
  w_complete_outstock* w = OpenOn(kBill);
  ASSERT_NE(w, nullptr);
  ui.PressTool(*w->ole_1, "btconfirm");
  ASSERT_EQ(StatusOf(kBill), "9");
  rt::Transaction& other = SecondProgram();
  auto store = [&](const char* status, const char* stock) {
    ASSERT_EQ(other.Execute("UPDATE b_outstock SET status = ? WHERE billid = ?", {S(status), S(kBill)}), 0);
    ASSERT_EQ(other.Execute(std::string("UPDATE b_stock_sum SET ") + stock + " WHERE materiel_code = 'M1'", {}), 0);
    ASSERT_EQ(other.Commit(), 0) << other.SQLErrText;
  };
  store("4", "stock_num = 100, stock_weight = 50, lock_num = 10, lock_weight = 5");  // reversed

  // At every statement: the first one that finds no transaction open after one was is the
  // fallback's, after the failed store's ROLLBACK. The other program completes the bill there.
  bool was_open = false, acted = false;
  std::function<void()> watch = [&] {
    if (sqlca.InTransaction()) was_open = true;
    if (was_open && !sqlca.InTransaction() && !acted) {
      acted = true;
      store("9", "stock_num = 90, stock_weight = 45, lock_num = 0, lock_weight = 0");
    }
    sqlca.ArmFault(1, rt::FaultAction::Call, watch);
  };
  sqlca.ArmFault(1, rt::FaultAction::Call, watch);
  ui.ExpectBox("保存失败! error:Row changed", 1);
  ui.ExpectBox("单据OS2607010001出库完成失败! 保存失败", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  sqlca.DisarmFault();
  EXPECT_TRUE(acted);
  EXPECT_EQ(StatusOf(kBill), "9");
  EXPECT_EQ(Row("SP1", "M1", "B1"), "90/0 45/0");
}

}  // namespace
