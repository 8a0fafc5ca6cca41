// tests/outbound/confirm/lock_transfer_test.cpp: the lock move of every save, as a table over
// b_stock_sum: every stored line released and every edited line locked again, the fee unit read
// per line, and a failed release or lock leaving the whole stock table exactly as before.
#include <functional>

#include <gtest/gtest.h>

#include "confirm_fixture.hpp"

namespace {

class LockTransfer : public ConfirmTest {
 protected:
  // Every stock row, its locks and on-hand quantities, in one text.
  std::string StockTable() {
    std::vector<std::vector<rt::Value>> rows;
    const rt::ColumnType text{rt::Type::String};
    EXPECT_NE(sqlca.Query("SELECT stock_id || ':' || lock_num || '/' || lock_weight || '/' || stock_num "
                "FROM b_stock_sum ORDER BY stock_id",
                {}, {text}, rows), -1) << sqlca.SQLErrText;
    std::string out;
    for (const auto& row : rows) out += row[0].ToText() + " ";
    return out;
  }
};

TEST_F(LockTransfer, ReleasesTheStoredLinesAndLocksTheEditedOnes) {
  struct Case {
    const char* name;
    const char* bill;
    std::function<void(w_commit_outstock&)> prepare;
    std::string m1, m2;  // locks afterwards, "amount/weight"
    std::string m9 = "";  // lock of M9 on SP3, when the case has one
  } cases[] = {
      {"an unchanged save locks the same again", kBillB, nullptr, "22/11", "7/21"},
      {"the edited plan is locked, the stored one released", kBillA,
       [](w_commit_outstock& w) {
         w.dw_detail->SetItem(1, "amount_plan", D("10"));
         w.dw_detail->SetItem(1, "weight_plan", D("5"));
       },
       "20/10", "7/21"},
      // A snapshot lost since the load (a failed read) is read again under the lock: the move
      // releases what the stored lines hold, so nothing is locked twice.
      {"an emptied snapshot is read again under the lock", kBillB,
       [](w_commit_outstock& w) { w.dw_outstock_detail->Reset(); }, "22/11", "7/21"},
      {"empty stock quantity on both sides moves 0", kBillB,
       [this](w_commit_outstock& w) {
         Exec("UPDATE b_outstock_detail SET volume_plan = NULL, volume_fact = NULL "
                "WHERE outstock_id = ?",
                {S(kBillB)});
         Exec("UPDATE b_stock_sum SET lock_weight = 12 WHERE materiel_code = 'M2'");
         w.dw_detail->Retrieve({S(kBillB)});
         w.dw_outstock_detail->Retrieve({S(kBillB)});
       },
       "22/11", "7/12"},
      // M9 has no c_materiel row: its volume is the stock quantity, not the weight of the
      // "001" line before it.
      {"a line without a material row after a by-weight one", "OS2607050001",
       [](w_commit_outstock& w) {
         w.dw_detail->SetItem(2, "volume_plan", D("4"));
       },
       "22/11", "7/21", "2/4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // A bill of M1 (by weight) then M9 (no material row): M9 planned 2 / 1 t / 3 m3, picked
    // 2 / 1 t / 4 m3, its 3 m3 locked on SP3.
    InsertBill("OS2607050001", "OR1", "3");
    Line first;
    first.amount_plan = first.amount_fact = "10";
    first.weight_plan = first.weight_fact = "5";
    first.volume_plan = first.volume_fact = "20";
    InsertLine("OS2607050001", first);
    Line m9;
    m9.materiel_code = "M9", m9.space_id = "SP3", m9.batch_no = "B9", m9.spec = "S9";
    m9.amount_plan = m9.amount_fact = "2";
    m9.weight_plan = m9.weight_fact = "1";
    m9.volume_plan = "3", m9.volume_fact = "4";
    InsertLine("OS2607050001", m9);
    InsertStock("SP3", "M9", "B9", "S9", "10", "40", "2", "3");
    Exec("UPDATE b_stock_sum SET lock_num = lock_num + 10, lock_weight = lock_weight + 5 "
         "WHERE materiel_code = 'M1'");

    w_commit_outstock* w = OpenConfirm();
    ASSERT_NE(w, nullptr);
    Load(*w, c.bill);
    if (c.prepare) c.prepare(*w);
    w->TriggerEvent("ue_save");
    EXPECT_TRUE(w->ib_save_success);
    EXPECT_EQ(Lock("M1"), c.m1);
    EXPECT_EQ(Lock("M2"), c.m2);
    if (!c.m9.empty()) {
      EXPECT_EQ(Stock("SP3", "M9", "B9", "lock_num") + "/" + Stock("SP3", "M9", "B9", "lock_weight"),
                c.m9);
    }
    // The snapshot holds the lines as now stored.
    EXPECT_EQ(w->dw_outstock_detail->RowCount(), w->dw_detail->RowCount());
  }
}

TEST_F(LockTransfer, FailedReleaseOrLockRefusesTheSaveAndLeavesStockAsItWas) {
  struct Case {
    const char* name;
    const char* stock_change;  // makes one stock call fail
    std::string box;
  } cases[] = {
      // Five lines of 2 each on the M2 row: the third release finds too little locked.
      {"the 3rd of 5 releases", "UPDATE b_stock_sum SET lock_num = 5 WHERE materiel_code = 'M2'",
       "第3行解锁库存失败! error:库位SP1物料M2批号B2锁定数量不足,无法解锁"},
      // Once all five are released 7 stay locked; 10 on hand take one more line, not two.
      {"the 2nd lock", "UPDATE b_stock_sum SET stock_num = 10 WHERE materiel_code = 'M2'",
       "第2行锁定库存失败! error:库位SP1物料M2批号B2可用库存不足,无法锁定"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    InsertBill("OS2607060001", "OR1", "3");
    for (int i = 0; i < 5; ++i) InsertLine("OS2607060001", M2Line("2", "0.2", "6"));
    Exec("UPDATE b_stock_sum SET lock_num = 17, lock_weight = 51 WHERE materiel_code = 'M2'");
    Exec(c.stock_change);
    AllowLockDrift();  // the stock row is spoilt on purpose
    w_commit_outstock* w = OpenConfirm();
    ASSERT_NE(w, nullptr);
    Load(*w, "OS2607060001");
    const std::string before = StockTable();
    ui.ClearLog();
    ui.ExpectBox(c.box, 1);  // once: the second save of the confirm meets the same refusal
    ui.PressTool(*w->ole_1, "btconfirm");
    EXPECT_EQ(StockTable(), before);
    EXPECT_EQ(StatusOf("OS2607060001"), "3");
    EXPECT_FALSE(sqlca.InTransaction());
    EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{c.box});
  }
}

}  // namespace
