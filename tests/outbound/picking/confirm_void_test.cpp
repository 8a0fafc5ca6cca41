// tests/outbound/picking/confirm_void_test.cpp: the confirm by the client's flag ("1" picked,
// "0" confirmed at once, anything else refused before any write) and the status-guarded void
// with its fees, lock releases and every failure rolled back.
#include <gtest/gtest.h>

#include "picking_fixture.hpp"

namespace {

using PickingConfirm = PickingTest;

// Confirms two bills one after the other in the same window, so the second run also shows that the
// first left it usable. The flag of the first bill's client leads to status 3, that of the second
// to 4.
TEST_F(PickingConfirm, ClientFlagDecidesPickedOrConfirmedAndTheBillLeavesTheList) {
  const struct {
    const char* billid;
    const char* stored;
  } cases[] = {{kBill1, "3"}, {kBill3, "4"}};
  w_picking_outstock* w = OpenPicking();
  ASSERT_NE(w, nullptr);
  for (const auto& c : cases) {
    ui.SelectTab(*w->tab_1, 2);
    // The bill is searched by its id because its row number depends on what the earlier confirm
    // left in the list.
    for (long row = 1; row <= w->dw_list2->RowCount(); ++row) {
      if (w->dw_list2->GetItemString(row, "billid") == c.billid) ui.ClickRow(*w->dw_list2, row);
    }
    ASSERT_EQ(w->dw_head->GetItemString(1, "billid"), c.billid);
    FillPicked(*w);
    ui.PressTool(*w->ole_1, "btconfirm");
    EXPECT_TRUE(w->ib_save_success) << c.billid;
    EXPECT_EQ(StatusOf(c.billid), c.stored);
    EXPECT_EQ(w->dw_container->RowCount(), 0) << c.billid;
    for (long row = 1; row <= w->dw_list1->RowCount(); ++row) {
      EXPECT_NE(w->dw_list1->GetItemString(row, "billid"), c.billid);
    }
  }
  EXPECT_EQ(w->dw_list1->RowCount(), 0);
  // The locks taken in preparation stay, now held by a picked and a confirmed bill.
  EXPECT_EQ(Lock("SP1", "M1"), "10/5");
  EXPECT_EQ(Lock("SP2", "M3"), "2/8");

  // The last bill is still in the head: a second confirm finds it no longer prepared.
  ASSERT_EQ(w->dw_head->GetItemString(1, "billid"), kBill3);
  ui.ExpectBox("单据OS2607010002已不是已准备状态,无法保存!", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBill3), "4");
  // The head reads 2 while 4 is stored, so the window's copy cannot tell whether a bill is still
  // prepared.
  EXPECT_EQ(w->dw_head->GetItemString(1, "status"), "2");
}

// The settings build on one another in the same open bill, so the row's deletion has to come last:
// the updates before it need a customer to change. A missing customer gets its own message, apart
// from an unusable flag.
TEST_F(PickingConfirm, AFlagThatDecidesNothingWritesAndSavesNothing) {
  const struct {
    const char* setup;
    const char* message;
  } cases[] = {
      {"UPDATE c_customer SET if_check = '2' WHERE id = 'C1'", "客户C1的确认标志不是1或0,无法确认!"},
      {"UPDATE c_customer SET if_check = NULL WHERE id = 'C1'", "客户C1的确认标志不是1或0,无法确认!"},
      {"UPDATE c_customer SET if_check = '' WHERE id = 'C1'", "客户C1的确认标志不是1或0,无法确认!"},
      {"DELETE FROM c_customer WHERE id = 'C1'", "客户C1不存在,无法确认!"},
  };
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  // Filled in once, as a refusal has to leave the clerk's entries in place for the next attempt.
  FillPicked(*w);
  for (const auto& c : cases) {
    Exec(c.setup);
    ui.ExpectBox(c.message, 1);
    ui.PressTool(*w->ole_1, "btconfirm");
    EXPECT_EQ(StatusOf(kBill1), "2") << c.setup;
    EXPECT_EQ(w->dw_head->GetItemString(1, "status"), "2") << c.setup;
    EXPECT_EQ(w->dw_container->RowCount(), 2) << c.setup;  // no result step either
    // A completed save would have cleared the modified marks, so pending changes show that the
    // entries are still unsaved.
    EXPECT_GT(w->dw_detail->ModifiedCount(), 0) << c.setup;   // nothing saved
  }
}

// The client's flag is good here, so the refusal comes from the save's own check of the second
// line's space. The head must then show 2 again, or it would claim a result that was not stored.
TEST_F(PickingConfirm, ARefusedSaveWritesTheStatusBackAndChangesNothingStored) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  FillPicked(*w);
  w->dw_detail->SetItem(2, "space_id", S("NOPE"));
  ui.ExpectBox("库位不正确!", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(w->dw_head->GetItemString(1, "status"), "2");
  EXPECT_EQ(StatusOf(kBill1), "2");
  // Both prepared bills are still listed; a successful confirm would have taken this one out.
  EXPECT_EQ(w->dw_list1->RowCount(), 2);
}

TEST_F(PickingConfirm, ReadingTheFlagFailsAndTheClerkIsTold) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  FillPicked(*w);
  // Renaming the table makes the read itself fail, unlike a deleted customer, where the read works
  // and finds no row. The clerk gets a different message for it.
  ASSERT_EQ(sqlca.ExecuteScript("ALTER TABLE c_customer RENAME TO c_customer_gone;"), 0);
  ui.ExpectBox("读取客户C1的确认标志失败! error:", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBill1), "2");
  EXPECT_EQ(w->dw_head->GetItemString(1, "status"), "2");
}

using PickingVoid = PickingTest;

TEST_F(PickingVoid, VoidDeletesFeesReleasesTheStoredLocksAndLeavesTheList) {
  Exec("INSERT INTO f_fee_recievable (detail_id, relate_billid, amount) VALUES (7, ?, 10), "
       "(8, ?, 20), (9, 'OTHER', 30)",
       {S(kBill1), S(kBill1)});
  // Receipts hang on a receivable, not on a bill: receipt 7 belongs to this bill through
  // receivable 7, receipt 9 to the other one. Receivable 8 has no receipt and must be deleted too.
  Exec("INSERT INTO f_fee_recieve (recievable_id, amount) VALUES (7, 10), (9, 30)");
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  // Unsaved edits are dropped: the release uses the lines as stored (on SP1).
  w->dw_detail->SetItem(1, "space_id", S("SP2"));

  ui.ExpectBox("单据是否需要作废?", 2);  // the second button: nothing happens
  ui.PressTool(*w->ole_1, "btblankout");
  // The unsaved SP2 is still there, so declining the question does not read the bill again.
  EXPECT_EQ(w->dw_detail->GetItemString(1, "space_id"), "SP2");
  EXPECT_EQ(StatusOf(kBill1), "2");

  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("单据OS2607010001作废成功!", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(StatusOf(kBill1), "0");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM f_fee_recievable WHERE relate_billid = ?", {S(kBill1)}), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM f_fee_recieve"), 1);  // the other bill's stays
  // The stored line is on SP1, whose 10/5 must drop to 0/0. A release following the edited row
  // would have gone to SP2 and left this lock standing.
  EXPECT_EQ(Lock("SP1", "M1"), "0/0");
  EXPECT_EQ(Lock("SP1", "M2"), "0/0");
  EXPECT_EQ(Lock("SP2", "M1"), "0/0");
  // A void keeps the lines and changes the head's status; the fees are what gets deleted.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = ?", {S(kBill1)}), 2);
  ASSERT_EQ(w->dw_list1->RowCount(), 1);
  // With the voided bill out of the list, the head moves on to the remaining one.
  EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), kBill3);
}

// The status is changed behind the open window, first to picked, then to voided. Releasing in
// either case would take away 10/5 that this void has no right to, so the lock must stay as it
// was.
TEST_F(PickingVoid, AVoidOfABillMovedOnIsRefusedAndReleasesNothingTwice) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  for (const char* stored : {"3", "0"}) {
    Exec("UPDATE b_outstock SET status = ? WHERE billid = ?", {S(stored), S(kBill1)});
    ui.ExpectBox("单据是否需要作废?", 1);
    ui.ExpectBox("单据OS2607010001已不是已准备状态,无法作废!", 1);
    ui.PressTool(*w->ole_1, "btblankout");
    EXPECT_EQ(StatusOf(kBill1), stored);
    EXPECT_EQ(Lock("SP1", "M1"), "10/5") << stored;
  }
  AllowLockDrift();  // a voided bill whose locks were never released, set up here by hand
}

TEST_F(PickingVoid, AFailedReleaseOrCommitRollsEverythingBack) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  Exec("INSERT INTO f_fee_recievable (detail_id, relate_billid, amount) VALUES (7, ?, 10)",
       {S(kBill1)});
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);

  // The second line's stock holds less lock than the line: its release fails after the first's.
  AllowLockDrift();
  Exec("UPDATE b_stock_sum SET lock_num = 3 WHERE space_id = 'SP1' AND materiel_code = 'M2'");
  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("解锁库存失败，单据OS2607010001作废失败! error:库位SP1物料M2批号B2", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(StatusOf(kBill1), "2");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM f_fee_recievable"), 1);
  EXPECT_EQ(Lock("SP1", "M1"), "10/5");
  EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), kBill1);  // not left as after a void

  // Back to 4, so that both releases succeed and COMMIT is the step that fails.
  Exec("UPDATE b_stock_sum SET lock_num = 4 WHERE space_id = 'SP1' AND materiel_code = 'M2'");
  // A receipt of another kind still pointing at the receivable, checked only at COMMIT.
  ASSERT_EQ(sqlca.ExecuteScript("CREATE TABLE f_fee_audit (recievable_id INTEGER REFERENCES "
                                "f_fee_recievable (detail_id) DEFERRABLE INITIALLY DEFERRED);"
                                "INSERT INTO f_fee_audit VALUES (7);"
                                "PRAGMA foreign_keys = ON;"),
            0)
      << sqlca.SQLErrText;
  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("单据OS2607010001作废失败! error:", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  // In SQLite a COMMIT refused by a deferred foreign key leaves the transaction open, and this
  // connection would go on seeing its own changes. The old status and locks are visible here only
  // after a rollback.
  EXPECT_EQ(StatusOf(kBill1), "2");
  EXPECT_EQ(Lock("SP1", "M1"), "10/5");
  EXPECT_EQ(Lock("SP1", "M2"), "4/12");
  EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), kBill1);
  for (const std::string& text : ui.BoxTexts()) EXPECT_EQ(text.find("作废成功"), std::string::npos);
}

TEST_F(PickingVoid, ABillGoneSinceItWasListedIsNamed) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  Exec("DELETE FROM b_outstock WHERE billid = ?", {S(kBill1)});
  Exec("DELETE FROM b_outstock_detail WHERE outstock_id = ?", {S(kBill1)});
  // The lines are gone, so their locks are cleared by hand as well to keep stock and bills in
  // agreement.
  Exec("UPDATE b_stock_sum SET lock_num = 0, lock_weight = 0 WHERE space_id = 'SP1'");
  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("单据OS2607010001已经不存在,无法作废!", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  // The bill no longer exists, so the head ends up empty instead of showing the old copy.
  EXPECT_EQ(w->dw_head->RowCount(), 0);
}

}  // namespace
