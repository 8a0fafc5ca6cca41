// tests/outbound/picking/save_test.cpp: the picking save check's refusals, and the lock move of
// every save: locks follow the lines as stored, a failing stock call or a failed COMMIT rolls the
// whole move back, and a bill no longer prepared is refused before any stock call.
#include <functional>

#include <gtest/gtest.h>

#include "picking_fixture.hpp"

namespace {

using PickingSave = PickingTest;

TEST_F(PickingSave, RefusalsStopAtTheFirstFailingCheckAndStoreNothing) {
  using Setup = std::function<void(w_picking_outstock&)>;
  auto line = [](long row, const char* column, rt::Value v) -> Setup {
    return [=](w_picking_outstock& w) { w.dw_detail->SetItem(row, column, v); };
  };
  auto both = [](Setup a, Setup b) -> Setup {
    return [=](w_picking_outstock& w) { a(w); b(w); };
  };
  const rt::Value none = Null();
  const struct {
    const char* name;
    Setup setup;
    const char* message;
    const char* focus_column;  // nullptr: the focus is the host check's business
    long focus_row;
  } cases[] = {
      {"no keeper, faulty lines too",
       both([](w_picking_outstock& w) { w.dw_head->SetItem(1, "sort_man", Null()); },
            line(1, "space_id", S("NOPE"))),
       "第1行仓管员不能为空!", nullptr, 0},
      {"no pick time",
       [](w_picking_outstock& w) { w.dw_head->SetItem(1, "sort_time", Null()); },
       "第1行拣货截止时间不能为空!", nullptr, 0},
      {"two unknown spaces: the first is named",
       both(line(1, "space_id", S("NOPE")), line(2, "space_id", S("NOPE2"))), "库位不正确!",
       "space_id", 1},
      {"part of a space id is no space", line(2, "space_id", S("SP")), "库位不正确!", "space_id", 2},
      {"unknown space before an empty actual amount",
       both(line(2, "space_id", S("NOPE")), line(2, "amount_fact", none)), "库位不正确!",
       "space_id", 2},
      {"empty spec before the unknown space",
       both(line(1, "space_id", S("NOPE")), line(1, "spec", none)), "第1行规格不能为空!", nullptr,
       0},
      {"empty batch", line(2, "batch_no", S("  ")), "第2行批号不能为空!", nullptr, 0},
      {"empty actual amount", line(2, "amount_fact", none), "第2行实际数量不能为空!", nullptr, 0},
      {"negative actual amount", line(2, "amount_fact", D("-1")), "请填写物料的实际数量，再保存",
       "amount_fact", 2},
      {"actual amount 0, as a split leaves it", line(1, "amount_fact", D("0")),
       "请填写物料的实际数量，再保存", "amount_fact", 1},
      // A negative weight or volume would be booked in at completion while the pieces go out.
      {"negative actual weight", line(1, "weight_fact", D("-5")), "请填写物料的实际数量，再保存",
       "weight_fact", 1},
      {"negative actual volume", line(2, "volume_fact", D("-0.0001")),
       "请填写物料的实际数量，再保存", "volume_fact", 2},
      {"negative planned weight", line(1, "weight_plan", D("-5")), "请填写物料的实际数量，再保存",
       "weight_plan", 1},
      // The booking takes the line's grade on its space: a grade or batch the space lacks.
      {"a spec its space holds no stock of", line(1, "spec", S("S5X")),
       "库位SP1物料M1批号B1规格S5X没有库存记录", "spec", 1},
      {"a batch its space holds no stock of", line(2, "batch_no", S("B1")),
       "库位SP1物料M2批号B1规格S2没有库存记录", "spec", 2},
  };
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  for (const auto& c : cases) {
    w->dw_head->Retrieve({S(kBill1)});
    w->dw_detail->Retrieve({S(kBill1)});
    FillPicked(*w);
    c.setup(*w);
    w->dw_detail->SetRow(w->dw_detail->RowCount());
    ui.ClearLog();
    ui.ExpectBox(c.message, 1);
    ui.PressTool(*w->ole_1, "btsave");
    EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{c.message}) << c.name;
    EXPECT_FALSE(w->ib_save_success) << c.name;
    EXPECT_FALSE(sqlca.InTransaction()) << c.name;
    if (c.focus_column != nullptr) {
      EXPECT_EQ(w->dw_detail->GetColumnName(), c.focus_column) << c.name;
      EXPECT_EQ(w->dw_detail->GetRow(), c.focus_row) << c.name;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE amount_fact IS NOT NULL"), 0)
        << c.name;
    EXPECT_EQ(Lock("SP1", "M1"), "10/5") << c.name;
  }
}

TEST_F(PickingSave, NoHeadRowIsRefusedSilentlyAndABillWithoutLinesIsStored) {
  Exec("UPDATE b_outstock SET status = '3'");
  w_picking_outstock* w = OpenPicking();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ue_save_before(), 0);
  EXPECT_TRUE(ui.BoxTexts().empty());

  Exec("UPDATE b_outstock SET status = '2'");
  Exec("DELETE FROM b_outstock_detail WHERE outstock_id = ?", {S(kBill3)});
  Exec("UPDATE b_stock_sum SET lock_num = 0, lock_weight = 0 WHERE materiel_code = 'M3'");
  w->dw_list1->Retrieve();
  ASSERT_EQ(w->dw_head->GetItemString(1, "billid"), kBill3);
  FillPicked(*w);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE sort_man = 'E1' AND billid = ?",
                  {S(kBill3)}),
            1);
}

// A space check that cannot be read is a failure of the save, never "no such space".
TEST_F(PickingSave, SpaceCheckThatFailsIsToldAsADatabaseError) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  FillPicked(*w);
  sqlca.ArmFault(1, rt::FaultAction::Fail);  // the first line's space check
  ui.ExpectBox("数据库错误! error:injected fault at statement 1", 1);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_EQ(Lock("SP1", "M1"), "10/5");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE amount_fact IS NOT NULL"), 0);
}

TEST_F(PickingSave, LocksFollowTheStoredLinesOnEverySave) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  FillPicked(*w);
  w->dw_detail->SetItem(1, "space_id", S("SP2"));  // the same batch lies on SP2
  ui.PressTool(*w->ole_1, "btsave");
  ASSERT_TRUE(w->ib_save_success);
  EXPECT_EQ(Lock("SP1", "M1"), "0/0");
  EXPECT_EQ(Lock("SP2", "M1"), "10/5");
  EXPECT_EQ(Lock("SP1", "M2"), "4/12");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = ? AND "
                  "amount_fact = amount_plan",
                  {S(kBill1)}),
            2);
  // The snapshot holds the lines as stored now: the next save releases SP2, not SP1.
  ASSERT_EQ(w->dw_prepare_outstock_detail->GetItemString(1, "space_id"), "SP2");
  w->dw_detail->SetItem(1, "space_id", S("SP1"));
  ui.PressTool(*w->ole_1, "btsave");
  ASSERT_TRUE(w->ib_save_success);
  EXPECT_EQ(Lock("SP1", "M1"), "10/5");
  EXPECT_EQ(Lock("SP2", "M1"), "0/0");
  ui.PressTool(*w->ole_1, "btsave");  // nothing changed: released and locked alike
  EXPECT_EQ(Lock("SP1", "M1"), "10/5");
}

TEST_F(PickingSave, AFailingStockCallRollsBackTheWholeMoveAndNamesTheLine) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  FillPicked(*w);
  // Line 1 moves to SP10, which holds too little of M1: its lock fails after both releases ran.
  InsertStock("SP10", "M1", "B1", "S1", "5", "50");
  w->dw_detail->SetItem(1, "space_id", S("SP10"));
  ui.ExpectBox("第1行锁定库存失败,单据OS2607010001保存失败! error:库位SP10物料M1批号B1可用库存不足,无法锁定",
               1);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_FALSE(sqlca.InTransaction());
  EXPECT_EQ(Lock("SP1", "M1"), "10/5");
  EXPECT_EQ(Lock("SP1", "M2"), "4/12");
  EXPECT_EQ(Scalar("SELECT space_id FROM b_outstock_detail WHERE materiel_code = 'M1' AND "
                   "outstock_id = ?",
                   {S(kBill1)})
                .ToText(),
            "SP1");

  // Back on SP1 the save goes through; no half move of the refused save is carried along.
  w->dw_detail->SetItem(1, "space_id", S("SP1"));
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(Lock("SP1", "M1"), "10/5");
  EXPECT_EQ(Lock("SP1", "M2"), "4/12");
}

TEST_F(PickingSave, AReleaseMadeToFailByTooSmallALockIsRolledBack) {
  AllowLockDrift();  // the stock row holds less lock than its line, on purpose
  Exec("UPDATE b_stock_sum SET lock_num = 3 WHERE space_id = 'SP1' AND materiel_code = 'M2'");
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  FillPicked(*w);
  ui.ExpectBox("第2行解锁库存失败,单据OS2607010001保存失败! error:", 1);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_FALSE(w->ib_save_success);
  // Line 1's release had run: it is undone with the rest.
  EXPECT_EQ(Lock("SP1", "M1"), "10/5");
  EXPECT_EQ(Lock("SP1", "M2"), "3/12");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE amount_fact IS NOT NULL"), 0);
}

TEST_F(PickingSave, ABillNoLongerPreparedIsRefusedBeforeAnyStockCall) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  FillPicked(*w);
  w->dw_detail->SetItem(1, "space_id", S("SP2"));
  for (const char* stored : {"0", "3"}) {
    Exec("UPDATE b_outstock SET status = ? WHERE billid = ?", {S(stored), S(kBill1)});
    ui.ExpectBox("单据OS2607010001已不是已准备状态,无法保存!", 1);
    ui.PressTool(*w->ole_1, "btsave");
    EXPECT_FALSE(w->ib_save_success) << stored;
    EXPECT_EQ(StatusOf(kBill1), stored);
    EXPECT_EQ(Lock("SP1", "M1"), "10/5") << stored;
    EXPECT_EQ(Lock("SP2", "M1"), "0/0") << stored;
  }
  Exec("UPDATE b_outstock SET status = '2' WHERE billid = ?", {S(kBill1)});
}

TEST_F(PickingSave, AFailedCommitKeepsTheLocksAndTheEditsForARetry) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  FillPicked(*w);
  w->dw_detail->SetItem(1, "space_id", S("SP2"));
  // A record pointing at the bill's head by its keeper, checked only at COMMIT.
  ASSERT_EQ(sqlca.ExecuteScript("CREATE TABLE pick_audit (sort_man TEXT REFERENCES c_employee (id) "
                                "DEFERRABLE INITIALLY DEFERRED);"
                                "CREATE TRIGGER pick_audit_t AFTER UPDATE ON b_outstock BEGIN "
                                "INSERT INTO pick_audit VALUES ('nobody'); END;"
                                "PRAGMA foreign_keys = ON;"),
            0)
      << sqlca.SQLErrText;
  ui.ExpectBox("保存失败! error:", 1);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_FALSE(sqlca.InTransaction());
  EXPECT_EQ(Lock("SP1", "M1"), "10/5");
  EXPECT_EQ(Lock("SP2", "M1"), "0/0");
  EXPECT_EQ(w->dw_prepare_outstock_detail->GetItemString(1, "space_id"), "SP1");

  ASSERT_EQ(sqlca.ExecuteScript("DROP TRIGGER pick_audit_t;"), 0) << sqlca.SQLErrText;
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(Lock("SP1", "M1"), "0/0");
  EXPECT_EQ(Lock("SP2", "M1"), "10/5");
}

TEST_F(PickingSave, NullQuantitiesReleaseAsLockedAndALineWithoutPlanIsNotLocked) {
  // Stored without planned weight: it was locked with a weight of 0.
  Exec("UPDATE b_outstock_detail SET weight_plan = NULL WHERE materiel_code = 'M1'");
  Exec("UPDATE b_stock_sum SET lock_weight = 0 WHERE space_id = 'SP1' AND materiel_code = 'M1'");
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  FillPicked(*w);
  w->dw_detail->SetItem(1, "space_id", S("SP2"));
  ui.PressTool(*w->ole_1, "btsave");
  ASSERT_TRUE(w->ib_save_success);
  EXPECT_EQ(Lock("SP1", "M1"), "0/0");
  EXPECT_EQ(Lock("SP2", "M1"), "10/0");

  // A line that has lost its planned amount in the view is refused by the lock, not locked at 0.
  w->dw_detail->SetItem(2, "amount_plan", Null());
  ui.ExpectBox("第2行锁定库存失败,单据OS2607010001保存失败! error:第2行数量为空", 1);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_EQ(Lock("SP1", "M2"), "4/12");
  EXPECT_EQ(Lock("SP2", "M1"), "10/0");
}

TEST_F(PickingSave, AFeeUnitThatCannotBeReadFailsTheSaveInsteadOfMeaningVolume) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  FillPicked(*w);
  ASSERT_EQ(sqlca.ExecuteScript("ALTER TABLE c_materiel RENAME TO c_materiel_gone;"), 0);
  ui.ExpectBox("第1行解锁库存失败,单据OS2607010001保存失败! error:", 1);
  ui.PressTool(*w->ole_1, "btsave");
  ASSERT_EQ(sqlca.ExecuteScript("ALTER TABLE c_materiel_gone RENAME TO c_materiel;"), 0);
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_EQ(Lock("SP1", "M1"), "10/5");
  EXPECT_EQ(Lock("SP1", "M2"), "4/12");
}

}  // namespace
