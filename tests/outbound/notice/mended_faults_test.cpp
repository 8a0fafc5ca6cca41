// tests/outbound/notice/mended_faults_test.cpp: the notice window where a plain reading would
// lose or corrupt data: order copies, container saves, voids, deletions and failed COMMITs
// (numbering is in numbering_test.cpp, the save's refusals in save_refusals_test.cpp).
#include <gtest/gtest.h>

#include "notice_fixture.hpp"

namespace {

class MendedFaults : public NoticeTest {
 protected:
  // Saves a notice of OR1 through the window and leaves it loaded (the list reloads it).
  w_outstock* OpenWithStoredBill() {
    w_outstock* w = OpenNotice();
    AddFromOrder(*w, "OR1");
    ui.PressTool(*w->ole_1, "btsave");
    EXPECT_TRUE(w->ib_save_success);
    EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607030001");
    return w;
  }
  long Lines() { return Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = 'OS2607030001'"); }
  long Containers() { return Count("SELECT COUNT(*) FROM b_outstock_container WHERE billid = 'OS2607030001'"); }
};

// Another order on a stored bill stores nothing until the save, which then
// replaces lines and containers; closing without saving leaves the bill as it was.
TEST_F(MendedFaults, AnotherOrderOnStoredBillIsWrittenOnlyBySave) {
  w_outstock* w = OpenWithStoredBill();
  ui.Choose(*w->dw_head, 1, "order_id", "OR2");
  EXPECT_EQ(w->dw_detail->RowCount(), 1);
  EXPECT_EQ(w->dw_container->RowCount(), 0);
  EXPECT_EQ(w->dw_container->DeletedCount(), 2);
  EXPECT_EQ(Lines(), 2);
  EXPECT_EQ(Containers(), 2);
  sqlca.Rollback();  // whatever is pending on the transaction must not hold the deletions
  EXPECT_EQ(Lines(), 2);

  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(Lines(), 1);
  EXPECT_EQ(Containers(), 0);
  EXPECT_EQ(Scalar("SELECT order_id FROM b_outstock WHERE billid = 'OS2607030001'").ToText(), "OR2");
}

TEST_F(MendedFaults, ClosingAfterAnotherOrderLeavesTheStoredBill) {
  w_outstock* w = OpenWithStoredBill();
  ui.Choose(*w->dw_head, 1, "order_id", "OR2");
  ui.ExpectBox("数据已修改，是否放弃修改?", 1);
  ui.PressTool(*w->ole_1, "btclose");
  EXPECT_FALSE(w->is_open());
  EXPECT_EQ(Lines(), 2);
  EXPECT_EQ(Containers(), 2);
}

// The same order chosen twice does not double the containers.
TEST_F(MendedFaults, OrderCopyReplacesContainersInsteadOfAdding) {
  w_outstock* w = OpenWithStoredBill();
  ui.ExpectBox("客户单号PO-7已经产生了1个出库单，还要继续吗", 1);  // the bill counts itself
  ui.Choose(*w->dw_head, 1, "order_id", "OR1");
  EXPECT_EQ(w->dw_container->RowCount(), 2);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_EQ(Containers(), 2);
  EXPECT_EQ(Lines(), 2);
}

// A declined question rejects the new order id on a stored bill too.
TEST_F(MendedFaults, DeclinedQuestionKeepsFormerOrder) {
  InsertBill("OS2607010001", "OR2", "1");
  w_outstock* w = OpenWithStoredBill();
  ui.ExpectBox("客户单号PO-8已经产生了1个出库单，还要继续吗", 2);
  ui.Choose(*w->dw_head, 1, "order_id", "OR2");
  EXPECT_EQ(Text(*w->dw_head, 1, "order_id"), "OR1");
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(w->dw_detail->DeletedCount(), 0);
  EXPECT_EQ(w->dw_container->RowCount(), 2);
}

// An order without a head row copies nothing and does not fail.
TEST_F(MendedFaults, OrderWithoutHeadRowChangesNothing) {
  w_outstock* w = OpenNotice();
  ui.PressTool(*w->ole_1, "btadd");
  ASSERT_NE(w->dw_head->GetChild("order_id"), nullptr);  // the list offers OR2 from now on
  Exec("DELETE FROM b_outorder WHERE billid = 'OR2'");
  ui.Choose(*w->dw_head, 1, "order_id", "OR2");
  EXPECT_TRUE(w->dw_head->GetItem(1, "order_id").IsNull());
  EXPECT_TRUE(w->dw_head->GetItem(1, "customer").IsNull());
  EXPECT_EQ(w->dw_detail->RowCount(), 0);
}

// Removing every container number and saving removes them from the database.
TEST_F(MendedFaults, ContainerSaveStoresDeletionsWithNoRowLeft) {
  w_outstock* w = OpenWithStoredBill();
  ui.Click(*w->cb_del);
  ui.Click(*w->cb_del);
  EXPECT_EQ(w->dw_container->RowCount(), 0);
  ui.Click(*w->cb_save);
  EXPECT_EQ(Containers(), 0);
  EXPECT_FALSE(w->ole_1->Tool("btsave")->enabled());
  w->dw_list2->RaiseRowFocusChanged(1);  // load the bill again
  EXPECT_EQ(w->dw_container->RowCount(), 0);
}

// The void refuses a bill another window moved on, and names an unsaved head plainly.
TEST_F(MendedFaults, VoidRefusesBillNoLongerANotice) {
  w_outstock* w = OpenWithStoredBill();
  Exec("UPDATE b_outstock SET status = '2' WHERE billid = 'OS2607030001'");
  Exec("INSERT INTO f_fee_recievable (relate_billid, amount) VALUES ('OS2607030001', 10)");
  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("单据OS2607030001已不是出库通知状态,无法作废!", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(Scalar("SELECT status FROM b_outstock WHERE billid = 'OS2607030001'").ToText(), "2");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM f_fee_recievable"), 1);

  ui.Focus(*w->dw_head);
  ui.PressTool(*w->ole_1, "btadd");
  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("单据已经不存在,无法作废!", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(w->dw_head->RowCount(), 0);
}

// The void itself: receipts go before their receivables, all in one transaction.
TEST_F(MendedFaults, VoidDeletesFeesAndSetsStatusTogether) {
  w_outstock* w = OpenWithStoredBill();
  Exec("INSERT INTO f_fee_recievable (detail_id, relate_billid, amount) VALUES (7, 'OS2607030001', 10)");
  Exec("INSERT INTO f_fee_recieve (recievable_id, amount) VALUES (7, 10)");
  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("单据OS2607030001作废成功!", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM f_fee_recieve"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM f_fee_recievable"), 0);
  EXPECT_EQ(Scalar("SELECT status FROM b_outstock").ToText(), "0");
  // The voided bill leaves the detail page, even when no other notice takes its place.
  EXPECT_EQ(w->dw_list1->RowCount(), 0);
  EXPECT_EQ(w->dw_head->RowCount(), 0);
  EXPECT_EQ(w->dw_detail->RowCount(), 0);
  EXPECT_EQ(w->dw_container->RowCount(), 0);
}

// With the lines current the guard lets the frame go on and touches no container;
// a bill deletion that fails takes the container deletions back with it.
TEST_F(MendedFaults, DeleteGuardAnswersForLinesAndCommitsContainersWithTheBill) {
  w_outstock* w = OpenWithStoredBill();
  w->ii_currentdw = 2;
  EXPECT_EQ(w->TriggerEvent("ue_delete_before"), 1);
  EXPECT_EQ(w->dw_container->RowCount(), 2);

  Exec("UPDATE b_outstock_detail SET memo = '别处改过' WHERE materiel_code = 'M1'");
  ui.Focus(*w->dw_list2);  // the list current (1) deletes the whole bill, as the head (3) does
  ui.ExpectBox("确定要删除吗?", 1);
  ui.ExpectBox("删除失败! error:", 1);
  ui.PressTool(*w->ole_1, "btdelete");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock"), 1);
  EXPECT_EQ(Lines(), 2);
  EXPECT_EQ(Containers(), 2);
}

// A COMMIT that fails is a failed save, and every row stays pending for a retry; nothing of
// the bill is stored, container numbers included.
TEST_F(MendedFaults, FailedCommitIsReportedAndKeepsRowsPending) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  // Container types are checked only at COMMIT.
  ASSERT_EQ(sqlca.ExecuteScript(
                "DROP TABLE b_outstock_container;"
                "CREATE TABLE b_outstock_container (billid TEXT COLLATE RTRIM NOT NULL, "
                "containerid TEXT COLLATE RTRIM, ctype TEXT COLLATE RTRIM REFERENCES "
                "c_container_type (ctype) DEFERRABLE INITIALLY DEFERRED);"
                "PRAGMA foreign_keys = ON;"),
            0)
      << sqlca.SQLErrText;
  w_outstock* w = OpenNotice();
  AddFromOrder(*w, "OR1");
  w->dw_container->SetItem(2, "ctype", S("45HC"));
  ui.ExpectBox("保存失败! error:", 1);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_container"), 0);
  EXPECT_TRUE(w->ole_1->Tool("btsave")->enabled());
  EXPECT_EQ(w->dw_head->GetItemStatus(1, ""), rt::RowStatus::NewModified);
  EXPECT_EQ(w->dw_container->GetItemStatus(1, ""), rt::RowStatus::NewModified);
  EXPECT_EQ(w->dw_container->GetItemStatus(2, ""), rt::RowStatus::NewModified);

  // The container button on its own: the same, with its own message only.
  w->dw_container->SetItem(2, "ctype", S("40GP"));
  ui.PressTool(*w->ole_1, "btsave");
  ASSERT_TRUE(w->ib_save_success);
  w->dw_container->SetItem(1, "ctype", S("45HC"));
  ui.ExpectBox("保存失败", 1);
  ui.Click(*w->cb_save);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_container WHERE ctype = '20GP'"), 1);
  EXPECT_EQ(w->dw_container->GetItemStatus(1, ""), rt::RowStatus::DataModified);
  EXPECT_TRUE(w->ole_1->Tool("btsave")->enabled());
}

// One transaction per save: a head that fails to store leaves no container row behind.
TEST_F(MendedFaults, HeadThatFailsToStoreLeavesNoContainerRow) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  ASSERT_EQ(sqlca.ExecuteScript("CREATE TRIGGER refuse_head BEFORE INSERT ON b_outstock "
                                "BEGIN SELECT RAISE(ABORT, 'head refused'); END;"),
            0)
      << sqlca.SQLErrText;
  w_outstock* w = OpenNotice();
  AddFromOrder(*w, "OR1");
  ui.ExpectBox("保存失败! error:head refused", 1);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_container"), 0);
  EXPECT_EQ(w->dw_container->RowCount(), 2);
}

// A refused write of the container list is told once, in the window's words, not first in the
// database's own box.
TEST_F(MendedFaults, RefusedContainerWriteShowsOneMessage) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  w_outstock* w = OpenWithStoredBill();
  ASSERT_EQ(sqlca.ExecuteScript("CREATE TRIGGER refuse_container BEFORE UPDATE ON "
                                "b_outstock_container BEGIN SELECT RAISE(ABORT, 'no'); END;"),
            0)
      << sqlca.SQLErrText;
  w->dw_container->SetItem(1, "ctype", S("40GP"));
  ui.ExpectBox("保存失败", 1);
  ui.Click(*w->cb_save);
  ui.ExpectBox("保存失败", 1);
  ui.ExpectBox("保存箱号信息失败", 1);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_EQ(ui.BoxTexts(), (std::vector<std::string>{"保存失败", "保存失败", "保存箱号信息失败"}));
}

// A COMMIT of the void that fails is reported as a failed void, never as a success.
TEST_F(MendedFaults, FailedCommitOfTheVoidIsReportedAsFailure) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  w_outstock* w = OpenWithStoredBill();
  Exec("INSERT INTO f_fee_recievable (detail_id, relate_billid, amount) VALUES (7, 'OS2607030001', 10)");
  // A fee record of another kind still pointing at the receivable, checked only at COMMIT.
  ASSERT_EQ(sqlca.ExecuteScript(
                "CREATE TABLE f_fee_audit (recievable_id INTEGER REFERENCES f_fee_recievable "
                "(detail_id) DEFERRABLE INITIALLY DEFERRED);"
                "INSERT INTO f_fee_audit VALUES (7);"
                "PRAGMA foreign_keys = ON;"),
            0)
      << sqlca.SQLErrText;
  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("单据OS2607030001作废失败! error:", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(Scalar("SELECT status FROM b_outstock WHERE billid = 'OS2607030001'").ToText(), "1");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM f_fee_recievable"), 1);
  EXPECT_EQ(w->dw_list1->RowCount(), 1);  // not retrieved as after a void
}

// Found in review: an add the clerk declines (unsaved changes kept) keeps the bill's container
// numbers, unsaved ones included; an add that goes on clears them.
TEST_F(MendedFaults, DeclinedAddKeepsTheContainerNumbers) {
  w_outstock* w = OpenWithStoredBill();
  ui.TypeInto(*w->dw_detail, 1, "memo", "未存");
  ui.Click(*w->cb_add);
  ASSERT_EQ(w->dw_container->RowCount(), 3);
  ui.Focus(*w->dw_head);
  ui.ExpectBox("数据已修改，是否放弃修改?", 2);
  ui.PressTool(*w->ole_1, "btadd");
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607030001");
  EXPECT_EQ(w->dw_container->RowCount(), 3);

  ui.ExpectBox("数据已修改，是否放弃修改?", 1);
  ui.PressTool(*w->ole_1, "btadd");
  EXPECT_TRUE(w->dw_head->GetItem(1, "billid").IsNull());
  EXPECT_EQ(w->dw_container->RowCount(), 0);
}

// After a save the detail page keeps the bill just saved, although the list sorts a stored
// "OS2607039999" above the new "OS26070310000"; the memo button then opens that bill's memo.
TEST_F(MendedFaults, SavedBillStaysShownWhereverTheListSortsIt) {
  InsertBill("OS2607039999", "OR2", "1");
  w_outstock* w = OpenNotice();
  AddFromOrder(*w, "OR1");
  ui.PressTool(*w->ole_1, "btsave");
  ASSERT_TRUE(w->ib_save_success);
  ASSERT_EQ(Text(*w->dw_list1, 1, "billid"), "OS2607039999");
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS26070310000");
  EXPECT_EQ(Text(*w->dw_list2, w->dw_list2->GetRow(), "billid"), "OS26070310000");
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(w->dw_container->RowCount(), 2);
  EXPECT_EQ(Text(*w->dw_detail, 1, "outstock_id"), "OS26070310000");
}

}  // namespace
