// tests/outbound/prepare/confirm_test.cpp: the confirm locks every line's plan on its space by
// the fee unit and marks the bill "2" in one transaction; a failed lock, a bill moved on meanwhile
// or a failed COMMIT rolls everything back and leaves the page as it was.
#include <gtest/gtest.h>

#include "host/stock/lock_ledger.hpp"
#include "prepare_fixture.hpp"

namespace {

class Confirm : public PrepareTest {
 protected:
  // The two-line notice with its spaces given and saved, loaded.
  w_prepare_outstock* LoadSpaced() {
    InsertTwoLineNotice();
    Exec("UPDATE b_outstock_detail SET space_id = CASE materiel_code WHEN 'M1' THEN 'A-01' "
         "ELSE 'B-01' END");
    return OpenAndLoad(1);
  }
  // Nothing of a confirm stored: the notice, its lines as they were, no lock anywhere.
  void ExpectNothingStored() {
    EXPECT_EQ(StatusOf("OS2607010001"), "1");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM b_stock_sum WHERE lock_num <> 0 OR lock_weight <> 0"), 0);
    EXPECT_FALSE(sqlca.InTransaction());
  }
  // The page and the list as they were before a failed confirm.
  void ExpectPageKept(w_prepare_outstock& w, long lines) {
    ASSERT_EQ(w.dw_head->RowCount(), 1);
    EXPECT_EQ(Text(*w.dw_head, 1, "status"), "1");
    EXPECT_EQ(w.dw_detail->RowCount(), lines);
    EXPECT_EQ(w.dw_list1->RowCount(), 1);
  }
};

TEST_F(Confirm, LocksEveryLineByItsFeeUnitAndMarksTheBillPrepared) {
  Exec("INSERT INTO b_outstock_container (billid, containerid, ctype) VALUES "
       "('OS2607010001', 'CN1', '20GP')");
  w_prepare_outstock* w = LoadSpaced();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->dw_container->RowCount(), 1);
  ui.TypeInto(*w->dw_detail, 2, "memo", "随确认保存");
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf("OS2607010001"), "2");
  EXPECT_EQ(Locked("A-01", "M1"), "10/5");   // M1 by weight
  EXPECT_EQ(Locked("B-01", "M2"), "4/12");   // M2 by volume
  EXPECT_EQ(Scalar("SELECT memo FROM b_outstock_detail WHERE materiel_code = 'M2'").ToText(),
            "随确认保存");
  EXPECT_FALSE(sqlca.InTransaction());
  EXPECT_EQ(w->dw_list1->RowCount(), 0);  // prepared: out of the list
  EXPECT_EQ(w->dw_head->RowCount(), 0);   // and off the page
  EXPECT_EQ(w->dw_detail->RowCount(), 0);
  EXPECT_EQ(w->dw_container->RowCount(), 0);
  EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(Confirm, EmptyQuantitiesAndUnknownMaterialsLockByTheRule) {
  // MX has no c_materiel row: charged by volume. The M1 line's weight is empty: 0 of it locked.
  InsertStock("A-02", "MX", "BX", "SX", "50", "50");
  InsertNotice("OS2607010001", "OR1");
  InsertPlanLine("OS2607010001", "M1", "B1", "A-01", "10", "", "2");
  InsertPlanLine("OS2607010001", "MX", "BX", "A-02", "5", "1", "3");
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf("OS2607010001"), "2");
  EXPECT_EQ(Locked("A-01", "M1"), "10/0");
  EXPECT_EQ(Locked("A-02", "MX"), "5/3");
}

TEST_F(Confirm, ABillWithoutLinesIsPreparedWithoutALock) {
  InsertNotice("OS2607010001", "OR1");
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf("OS2607010001"), "2");
}

TEST_F(Confirm, ASecondFailingLockRollsBackTheFirstAndNeverTriesTheThird) {
  InsertNotice("OS2607010001", "OR1");
  InsertPlanLine("OS2607010001", "M1", "B1", "A-01", "10", "5", "2");
  InsertPlanLine("OS2607010001", "M1", "B1", "A-02", "90", "45", "2");  // A-02 holds 80
  InsertPlanLine("OS2607010001", "M2", "B2", "B-01", "4", "0.4", "12");
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  const long operations = host::stock::StockOperationCount();
  ui.ExpectBox("第2行(库位A-02,物料M1)锁定库存失败! error:", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(host::stock::StockOperationCount() - operations, 2);  // the third is never tried
  ExpectNothingStored();
  ExpectPageKept(*w, 3);
  EXPECT_EQ(w->dw_detail->ModifiedCount(), 0);
  EXPECT_EQ(w->dw_head->ModifiedCount(), 0);
}

TEST_F(Confirm, AFailedFeeUnitReadFailsTheConfirm) {
  w_prepare_outstock* w = LoadSpaced();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(sqlca.ExecuteScript("ALTER TABLE c_materiel RENAME TO c_materiel_away;"), 0);
  ui.ExpectBox("第1行(库位A-01,物料M1)锁定库存失败! error:", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  ASSERT_EQ(sqlca.ExecuteScript("ALTER TABLE c_materiel_away RENAME TO c_materiel;"), 0);
  ExpectNothingStored();
  ExpectPageKept(*w, 2);
}

TEST_F(Confirm, PendingEditsAreStoredAndLockedAsTheyStand) {
  w_prepare_outstock* w = LoadSpaced();
  ASSERT_NE(w, nullptr);
  ui.ClickRow(*w->dw_detail, 1, "amount_plan");
  w->dw_detail->SetEditText("7");  // still being typed
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(Locked("A-01", "M1"), "7/5");
  EXPECT_EQ(DecimalText("SELECT amount_plan FROM b_outstock_detail WHERE materiel_code = 'M1'"),
            "7");
}

TEST_F(Confirm, TheSaveCheckRefusesBeforeAnythingIsLocked) {
  w_prepare_outstock* w = LoadSpaced();
  ASSERT_NE(w, nullptr);
  w->dw_detail->SetItem(2, "space_id", S("Z-99"));
  ui.ExpectBox("库位不正确!", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  ExpectNothingStored();
  ExpectPageKept(*w, 2);
}

// A negative planned weight would lock as a release: another bill's 9 / 10.8 on A-01 became
// 18 / 5.8, and that bill could no longer complete. Refused, focus on the cell, nothing locked.
TEST_F(Confirm, ANegativePlannedWeightOrVolumeIsRefusedAndTakesNoOtherBillsLock) {
  InsertBill("OS2607010009", "OR1", "2");
  InsertPlanLine("OS2607010009", "M1", "B1", "A-01", "9", "10.8", "1");
  Exec("UPDATE b_stock_sum SET lock_num = 9, lock_weight = 10.8 WHERE space_id = 'A-01'");
  const struct {
    const char* material;  // M1 by weight on A-01, M2 by volume on B-01
    const char* column;
    long row;
  } cases[] = {{"M1", "weight_plan", 1}, {"M2", "volume_plan", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    Exec("DELETE FROM b_outstock_detail WHERE outstock_id = 'OS2607010001'");
    Exec("DELETE FROM b_outstock WHERE billid = 'OS2607010001'");
    rt::ui::WindowRegistry::Instance().CloseAll();
    InsertTwoLineNotice();
    Exec("UPDATE b_outstock_detail SET space_id = CASE materiel_code WHEN 'M1' THEN 'A-01' "
         "ELSE 'B-01' END WHERE outstock_id = 'OS2607010001'");
    Exec(std::string("UPDATE b_outstock_detail SET ") + c.column +
             " = -5 WHERE outstock_id = 'OS2607010001' AND materiel_code = ?",
         {S(c.material)});
    w_prepare_outstock* w = OpenAndLoad(1);
    ASSERT_NE(w, nullptr);
    ui.ExpectBox("请填写物料的计划数量，再保存", 1);
    ui.PressTool(*w->ole_1, "btconfirm");
    EXPECT_EQ(StatusOf("OS2607010001"), "1");
    EXPECT_EQ(w->dw_detail->GetRow(), c.row);
    EXPECT_EQ(w->dw_detail->GetColumnName(), c.column);
    EXPECT_EQ(Locked("A-01", "M1"), "9/10.8");
    EXPECT_EQ(Locked("B-01", "M2"), "0/0");
    EXPECT_EQ(LockDriftText(), "");
  }
}

TEST_F(Confirm, ABillConfirmedVoidedOrDeletedMeanwhileIsNeitherLockedNorStored) {
  struct Case {
    const char* name;
    const char* meanwhile;  // what the other program committed
    const char* locks;      // the locks it took with it, "" none
    const char* message;
    const char* status;     // stored afterwards, "" none
    const char* locked;     // A-01's lock afterwards
  } cases[] = {
      {"another program prepared it", "UPDATE b_outstock SET status = '2'",
       "UPDATE b_stock_sum SET lock_num = CASE space_id WHEN 'A-01' THEN 10 ELSE 4 END, "
       "lock_weight = CASE space_id WHEN 'A-01' THEN 5 ELSE 12 END "
       "WHERE space_id IN ('A-01', 'B-01')",
       "单据OS2607010001已不是出库通知状态,无法确认!", "2", "10/5"},
      {"another window voided it", "UPDATE b_outstock SET status = '0'", "",
       "单据OS2607010001已不是出库通知状态,无法确认!", "0", "0/0"},
      {"it was deleted", "DELETE FROM b_outstock", "", "单据OS2607010001已经不存在,无法确认!", "",
       "0/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM b_outstock");
    Exec("DELETE FROM b_outstock_detail");
    Exec("UPDATE b_stock_sum SET lock_num = 0, lock_weight = 0");
    w_prepare_outstock* w = LoadSpaced();
    ASSERT_NE(w, nullptr);
    Exec(c.meanwhile);
    if (*c.locks) Exec(c.locks);
    ui.ExpectBox(c.message, 1);
    ui.PressTool(*w->ole_1, "btconfirm");
    EXPECT_FALSE(sqlca.InTransaction());
    EXPECT_EQ(Locked("A-01", "M1"), c.locked);  // locked once, by the other program, or never
    EXPECT_EQ(StatusOf("OS2607010001"), c.status);
    ASSERT_EQ(w->dw_head->RowCount(), 1);
    EXPECT_EQ(Text(*w->dw_head, 1, "status"), "1");
    rt::ui::WindowRegistry::Instance().CloseAll();
  }
}

TEST_F(Confirm, AFailedCommitRollsAllBackAndPutsTheNoticeBack) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  w_prepare_outstock* w = LoadSpaced();
  ASSERT_NE(w, nullptr);
  // A record another part of the host keeps for prepared bills, checked only at COMMIT.
  ASSERT_EQ(sqlca.ExecuteScript(
                "CREATE TABLE prepared_audit (warehouse TEXT REFERENCES c_warehouse (id) "
                "DEFERRABLE INITIALLY DEFERRED);"
                "CREATE TRIGGER audit_prepared AFTER UPDATE OF status ON b_outstock "
                "WHEN new.status = '2' BEGIN INSERT INTO prepared_audit VALUES ('nowhere'); END;"
                "PRAGMA foreign_keys = ON;"),
            0)
      << sqlca.SQLErrText;
  ui.ExpectBox("保存失败! error:", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  ExpectNothingStored();
  ExpectPageKept(*w, 2);
  EXPECT_EQ(w->dw_head->GetItemStatus(1, ""), rt::RowStatus::NotModified);
}

}  // namespace
