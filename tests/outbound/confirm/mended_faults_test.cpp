// tests/outbound/confirm/mended_faults_test.cpp: the known faults of the confirmation window,
// each pinned in its mended form: stored status checked under the write lock, a repeat that
// never moves a lock twice, the guarded void, a failed COMMIT, empty rows, the order copy.
#include <gtest/gtest.h>

#include "confirm_fixture.hpp"
#include "platform/ui/registry.hpp"

namespace {

class MendedFaults : public ConfirmTest {
 protected:
  // A second confirmation window beside the one of the menu (another clerk's, in effect).
  w_commit_outstock* OpenSecond() {
    return dynamic_cast<w_commit_outstock*>(rt::ui::OpenWithParm("w_commit_outstock", "2"));
  }
  std::string Refused(const std::string& billid) {
    return "单据" + billid + "已不是已拣货状态,无法保存!";
  }
};

// A save checks the stored status under the write lock before any stock call.
TEST_F(MendedFaults, SecondConfirmOfOneBillMovesNoLockAndShowsTheStoredStatus) {
  w_commit_outstock* first = OpenConfirm();
  w_commit_outstock* second = OpenSecond();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);
  Load(*first, kBillB);
  Load(*second, kBillB);
  second->dw_detail->SetItem(1, "amount_plan", D("2"));  // would move the lock if it ran
  second->dw_detail->SetItem(1, "amount_fact", D("2"));

  ui.PressTool(*first->ole_1, "btconfirm");
  ASSERT_EQ(StatusOf(kBillB), "4");
  // Told once, though both of the confirmation's saves refuse.
  ui.ExpectBox(Refused(kBillB), 1);
  ui.PressTool(*second->ole_1, "btconfirm");
  EXPECT_EQ(Lock("M2"), "7/21");
  EXPECT_EQ(StatusOf(kBillB), "4");
  EXPECT_EQ(Text(*second->dw_head, 1, "status"), "4");
  EXPECT_EQ(DecimalText("SELECT amount_plan FROM b_outstock_detail WHERE outstock_id = ?",
                        {S(kBillB)}),
            "3");

  // The same bill confirmed again in the first window, where it is still shown.
  // Told once, though both of the confirmation's saves refuse.
  ui.ExpectBox(Refused(kBillB), 1);
  ui.PressTool(*first->ole_1, "btconfirm");
  EXPECT_EQ(Lock("M2"), "7/21");
  EXPECT_EQ(Text(*first->dw_head, 1, "status"), "4");
}

// The void refuses a bill another window moved on, with the status in the condition.
TEST_F(MendedFaults, VoidOfABillConfirmedElsewhereIsRefused) {
  w_commit_outstock* first = OpenConfirm();
  w_commit_outstock* second = OpenSecond();
  Load(*first, kBillB);
  Load(*second, kBillB);
  ui.PressTool(*first->ole_1, "btconfirm");
  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("单据" + std::string(kBillB) + "已不是已拣货状态,无法作废!", 1);
  ui.PressTool(*second->ole_1, "btblankout");
  EXPECT_EQ(StatusOf(kBillB), "4");
  EXPECT_EQ(Lock("M2"), "7/21");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM f_fee_recieve"), 1);
}

// A failed fee deletion and a failed COMMIT are failures, never a success.
TEST_F(MendedFaults, VoidThatCannotDeleteFeesOrCommitIsRolledBackAndReported) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  struct Case {
    const char* name;
    const char* script;
    std::string box;
  } cases[] = {
      {"fee deletion fails",
       "CREATE TRIGGER keep_receipts BEFORE DELETE ON f_fee_recieve "
       "BEGIN SELECT RAISE(ABORT, 'receipts are kept'); END;",
       "单据" + std::string(kBillB) + "作废失败! error:receipts are kept"},
      // A fee record of another kind still points at the receivable, checked only at COMMIT.
      {"COMMIT fails",
       "CREATE TABLE f_fee_audit (recievable_id INTEGER REFERENCES f_fee_recievable (detail_id) "
       "DEFERRABLE INITIALLY DEFERRED);"
       "INSERT INTO f_fee_audit SELECT detail_id FROM f_fee_recievable;"
       "PRAGMA foreign_keys = ON;",
       "单据" + std::string(kBillB) + "作废失败! error:FOREIGN KEY constraint failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ASSERT_EQ(sqlca.ExecuteScript(c.script), 0) << sqlca.SQLErrText;
    w_commit_outstock* w = OpenConfirm();
    ASSERT_NE(w, nullptr);
    Load(*w, kBillB);
    ui.ClearLog();
    ui.ExpectBox("单据是否需要作废?", 1);
    ui.ExpectBox(c.box, 1);
    ui.PressTool(*w->ole_1, "btblankout");
    EXPECT_EQ(ui.BoxTexts().back(), c.box);
    EXPECT_EQ(StatusOf(kBillB), "3");
    EXPECT_EQ(Lock("M2"), "7/21");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM f_fee_recieve"), 1);
    EXPECT_EQ(w->dw_list1->RowCount(), 2);  // not retrieved as after a void
  }
}

// A confirm whose COMMIT fails keeps nothing of its lock move; the second save
// stores "3" again and moves the same locks once, so they end as they began.
TEST_F(MendedFaults, ConfirmWhoseCommitFailsEndsWithTheLocksAsBefore) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  // An audit row that must keep pointing at the bill in status "3", checked only at COMMIT.
  ASSERT_EQ(sqlca.ExecuteScript(
                "CREATE UNIQUE INDEX b_outstock_billid_status ON b_outstock (billid, status);"
                "CREATE TABLE status_audit (billid TEXT, status TEXT, FOREIGN KEY (billid, status) "
                "REFERENCES b_outstock (billid, status) DEFERRABLE INITIALLY DEFERRED);"
                "INSERT INTO status_audit VALUES ('OS2607020001', '3');"
                "PRAGMA foreign_keys = ON;"),
            0)
      << sqlca.SQLErrText;
  w_commit_outstock* w = OpenConfirm();
  ASSERT_NE(w, nullptr);
  Load(*w, kBillB);
  ui.ExpectBox("保存失败! error:FOREIGN KEY constraint failed", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBillB), "3");
  EXPECT_EQ(Text(*w->dw_head, 1, "status"), "3");
  EXPECT_EQ(Lock("M2"), "7/21");
  EXPECT_EQ(w->dw_list1->RowCount(), 2);
  EXPECT_EQ(w->dw_outstock_detail->RowCount(), 1);
}

// A fee unit that cannot be read fails the check and the void, never means "volume".
TEST_F(MendedFaults, UnreadableFeeUnitFailsTheSaveAndTheVoid) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  w_commit_outstock* w = OpenConfirm();
  ASSERT_NE(w, nullptr);
  Load(*w, kBillB);
  ASSERT_EQ(sqlca.ExecuteScript("ALTER TABLE c_materiel RENAME TO c_materiel_gone;"), 0);
  ui.ExpectBox("读取物料计费单位失败! error:no such table: c_materiel", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBillB), "3");

  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("解锁库存失败，单据" + std::string(kBillB) + "作废失败! error:", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(StatusOf(kBillB), "3");
  EXPECT_EQ(Lock("M2"), "7/21");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM f_fee_recieve"), 1);
}

// An emptied list loads nothing; a save without a head row reads no missing row.
TEST_F(MendedFaults, EmptyListRowAndSaveWithoutHeadTouchNothing) {
  w_commit_outstock* w = OpenConfirm();
  ASSERT_NE(w, nullptr);
  Load(*w, kBillA);
  w->dw_list2_rowfocuschanged(0);
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), kBillA);
  EXPECT_EQ(w->dw_outstock_detail->RowCount(), 2);

  w->dw_head->Reset();
  ui.ClearLog();
  w->TriggerEvent("ue_save");
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_EQ(w->dw_outstock_detail->RowCount(), 2);
  EXPECT_TRUE(ui.boxes().empty());
}

// The order copy, raised as the event (order_id is read-only here).
TEST_F(MendedFaults, OrderCopyReplacesTheLinesInOneSave) {
  w_commit_outstock* w = OpenConfirm();
  ASSERT_NE(w, nullptr);
  Load(*w, kBillA);
  w->dw_head->RaiseItemChanged(1, rt::ui::Dwo{"order_id"}, "OR9");  // no such order
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(w->dw_detail->DeletedCount(), 0);
  EXPECT_EQ(Text(*w->dw_head, 1, "pick_man2"), "");

  w->dw_head->RaiseItemChanged(1, rt::ui::Dwo{"order_id"}, "OR2");
  EXPECT_EQ(Text(*w->dw_head, 1, "pick_man2"), "张三");
  EXPECT_EQ(Text(*w->dw_head, 1, "truck_type"), "1");
  ASSERT_EQ(w->dw_detail->RowCount(), 1);
  EXPECT_EQ(w->dw_detail->DeletedCount(), 2);
  EXPECT_EQ(Dec(*w->dw_detail, 1, "volume_plan"), "21");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "weight_plan"), "0.7");
  EXPECT_TRUE(w->dw_detail->GetItem(1, "spec").IsNull());
  // Nothing stored yet.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = ?", {S(kBillA)}), 2);

  // The clerk's picking of the new line, as the save check wants it.
  w->dw_detail->SetItem(1, "space_id", S("SP1"));
  w->dw_detail->SetItem(1, "spec", S("S2"));
  w->dw_detail->SetItem(1, "amount_fact", D("7"));
  w->dw_detail->SetItem(1, "weight_fact", D("0.7"));
  w->dw_detail->SetItem(1, "volume_fact", D("21"));
  w->TriggerEvent("ue_save");
  ASSERT_TRUE(w->ib_save_success);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = ?", {S(kBillA)}), 1);
  // A's stored lines released once (M1 12 / 6, M2 4 / 12), the new line locked (M2 7 / 21).
  EXPECT_EQ(Lock("M1"), "0/0");
  EXPECT_EQ(Lock("M2"), "10/30");
  EXPECT_EQ(w->dw_outstock_detail->RowCount(), 1);
}

}  // namespace
