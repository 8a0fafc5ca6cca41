// tests/host/w_bill_test.cpp: the bill-window frame: save (refused, failed, stored), delete of a
// line and of a bill, re-query, and the shared list loading the bill of its current row.
#include "tests/host/test_bill_window.hpp"

// ---- 1. save ------------------------------------------------------------------------------

TEST_F(BillWindowTest, Save_StoresHeadAndLinesAndCommits) {
  TypeNewBill();
  w->ole_1->Press("btsave");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_FALSE(sqlca.InTransaction());  // committed
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = 'OS2607039999' AND status = '1'"), 1);
  EXPECT_EQ(Lines("OS2607039999"), 1);
  EXPECT_TRUE(ui.boxes().empty());
  EXPECT_TRUE(w->st_1->visible());
  EXPECT_EQ(w->st_1->text(), "保存成功");
  EXPECT_EQ(w->dw_head->ModifiedCount() + w->dw_detail->ModifiedCount(), 0);
}

TEST_F(BillWindowTest, Save_RefusedStoresNothingAndRollsBackStockWork) {
  w->lock_on_save = true;
  w->refuse_save = true;
  TypeNewBill();
  w->TriggerEvent("ue_save");
  EXPECT_EQ(w->save_before_calls, 1);
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_FALSE(sqlca.InTransaction());
  EXPECT_EQ(LockNum(), "0");  // the lock ue_save_before took is gone with the rollback
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = 'OS2607039999'"), 0);
  EXPECT_TRUE(ui.boxes().empty());  // the refusal's message is the window's, not the frame's
  EXPECT_FALSE(w->st_1->visible());
}

// A refusal's boxes wait for the ROLLBACK: while each is open no transaction (and so no write
// lock) is held, the stock work is undone already, and the texts keep their order.
TEST_F(BillWindowTest, Save_RefusalBoxesShowAfterTheRollback) {
  w->lock_on_save = true;
  w->refuse_save = true;
  w->refusal_texts = {"第一条", "第二条"};
  TypeNewBill();
  std::vector<std::string> seen;
  WhileBoxShown("条", [&] {
    seen.push_back(std::string(sqlca.InTransaction() ? "open" : "ended") + " " + LockNum());
  });
  ui.ExpectBox("第一条", 1);
  ui.ExpectBox("第二条", 1);
  w->TriggerEvent("ue_save");
  EXPECT_EQ(seen, (std::vector<std::string>{"ended 0", "ended 0"}));
  EXPECT_EQ(ui.BoxTexts(), (std::vector<std::string>{"第一条", "第二条"}));

  // Outside a save a box shows at once.
  ui.ExpectBox("之后", 1);
  f_box("之后");
  EXPECT_EQ(ui.BoxTexts().size(), 3u);
}

TEST_F(BillWindowTest, Save_StoreFailureRollsBackAndShowsTheDatabaseText) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  w->lock_on_save = true;
  TypeNewBill("OS2607030001");  // the id of a stored bill: the head's INSERT fails
  ui.ExpectBox("保存失败! error:", 1);
  w->TriggerEvent("ue_save");
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_FALSE(sqlca.InTransaction());
  EXPECT_EQ(LockNum(), "0");
  EXPECT_EQ(Lines("OS2607030001"), 2);  // the new line did not join the stored bill
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text.rfind("保存失败! error:", 0), 0u);
  EXPECT_NE(ui.boxes()[0].text.find("UNIQUE"), std::string::npos) << ui.boxes()[0].text;
  for (const std::string& e : ui.events()) EXPECT_EQ(e.rfind("dberror", 0), std::string::npos) << e;
  // The clerk's entries stay to be corrected and saved again.
  EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), "OS2607030001");
  EXPECT_EQ(w->dw_detail->RowCount(), 1);
}

TEST_F(BillWindowTest, Save_FailedCommitKeepsTheWorkForTheNextAttempt) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  Exec("PRAGMA foreign_keys = ON");
  Exec("CREATE TABLE t_parent(id TEXT PRIMARY KEY)");
  Exec("CREATE TABLE t_commit_guard(ref TEXT REFERENCES t_parent(id) DEFERRABLE INITIALLY DEFERRED)");
  TypeNewBill();
  w->break_commit = true;
  ui.ExpectBox("保存失败! error:", 1);
  w->TriggerEvent("ue_save");
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_FALSE(sqlca.InTransaction());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = 'OS2607039999'"), 0);
  // Nothing was stored, so the rows must still be pending for the next save.
  EXPECT_EQ(w->dw_head->GetItemStatus(1, ""), rt::RowStatus::NewModified);
  EXPECT_EQ(w->dw_detail->GetItemStatus(1, ""), rt::RowStatus::NewModified);

  w->break_commit = false;
  w->TriggerEvent("ue_save");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = 'OS2607039999'"), 1);
  EXPECT_EQ(Lines("OS2607039999"), 1);
  EXPECT_EQ(w->dw_head->ModifiedCount() + w->dw_detail->ModifiedCount(), 0);
}

TEST_F(BillWindowTest, Save_PendingEditIsAcceptedFirst) {
  ui.TypeInto(*w->dw_head, 1, "memo", "changed");
  w->TriggerEvent("ue_save");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(Scalar("SELECT memo FROM b_outstock WHERE billid = 'OS2607030002'").ToText(), "changed");
}

// ---- 2. add -------------------------------------------------------------------------------

TEST_F(BillWindowTest, Add_NewBillShowsDetailPageWithHeadCurrent) {
  w->TriggerEvent("ue_add");
  EXPECT_EQ(w->tab_1->selectedtab(), 2);
  EXPECT_EQ(w->ii_currentdw, 3);
  EXPECT_EQ(w->dw_head->RowCount(), 1);
  EXPECT_EQ(w->dw_detail->RowCount(), 0);
  EXPECT_TRUE(w->dw_head->GetItem(1, "billid").IsNull());
  EXPECT_TRUE(w->ib_new_bill);
}

TEST_F(BillWindowTest, Add_OverUnsavedChangesAsksAndKeepsThemOnNo) {
  w->dw_head->SetItem(1, "memo", S("typed"));
  ui.ExpectBox("数据已修改，是否放弃修改?", 2);
  w->TriggerEvent("ue_add");
  EXPECT_EQ(w->dw_head->GetItemString(1, "memo"), "typed");
  EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), "OS2607030002");
  EXPECT_FALSE(w->ib_new_bill);
}

// ---- 3. delete ----------------------------------------------------------------------------

TEST_F(BillWindowTest, Delete_LineAfterYesIsStored) {
  w->dw_list2->SetRow(2);  // OS2607030001, two lines
  ASSERT_EQ(w->dw_detail->RowCount(), 2);
  ui.Focus(*w->dw_detail);
  w->dw_detail->SetRow(2);
  ui.ExpectBox("确定要删除吗?", 1);
  w->TriggerEvent("ue_delete");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(Lines("OS2607030001"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE materiel_code = 'M2'"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = 'OS2607030001'"), 1);
}

TEST_F(BillWindowTest, Delete_WholeBillAfterYesAndListRequeried) {
  w->dw_list2->SetRow(2);
  ui.Focus(*w->dw_head);
  ui.ExpectBox("确定要删除吗?", 1);
  w->ole_1->Press("btdelete");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = 'OS2607030001'"), 0);
  EXPECT_EQ(Lines("OS2607030001"), 0);
  EXPECT_EQ(Lines("OS2607030002"), 1);
  EXPECT_FALSE(sqlca.InTransaction());
  EXPECT_EQ(w->dw_list1->RowCount(), 1);
  EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), "OS2607030002");  // loaded by the re-query
}

// Each row: who answers, and whether anything goes. The question comes before the guard, so a
// guard's own stored work never follows a "no".
TEST_F(BillWindowTest, Delete_RefusedByQuestionOrGuardChangesNothing) {
  struct Case {
    const char* name;
    int answer;
    int guard;
    int guard_calls_expected;
  } cases[] = {
      {"clerk says no", 2, 1, 0},
      {"guard answers 0", 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w->delete_guard = c.guard;
    ui.Focus(*w->dw_head);
    ui.ExpectBox("确定要删除吗?", c.answer);
    w->TriggerEvent("ue_delete");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock"), 2);
    EXPECT_EQ(Lines("OS2607030002"), 1);
    EXPECT_EQ(w->dw_head->RowCount(), 1);
  }
}

// On the list page the clerk picks a bill in dw_list1 and deletes: the bill picked goes, not
// the one the head showed before; a pick refused over unsaved changes leaves the list on the
// bill shown.
TEST_F(BillWindowTest, Delete_FromTheListPageTakesTheBillPicked) {
  w->dw_head->SetItem(1, "memo", S("typed"));
  ui.ExpectBox("数据已修改，是否放弃修改?", 2);
  ui.ClickRow(*w->dw_list1, 2);
  EXPECT_EQ(w->dw_list1->GetRow(), 1);
  EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), "OS2607030002");
  ASSERT_TRUE(ui.Verify());

  ui.ExpectBox("数据已修改，是否放弃修改?", 1);
  ui.ClickRow(*w->dw_list1, 2);  // OS2607030001
  EXPECT_EQ(w->dw_list1->GetRow(), 2);
  EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), "OS2607030001");
  EXPECT_EQ(w->ii_currentdw, 1);
  ui.ExpectBox("确定要删除吗?", 1);
  w->ole_1->Press("btdelete");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = 'OS2607030001'"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = 'OS2607030002'"), 1);
}

TEST_F(BillWindowTest, Delete_GuardWithoutValueLetsLineDeletionGoOn) {
  w->delete_guard = -1;  // a window that guards only the head answers nothing for lines
  ui.Focus(*w->dw_detail);
  ui.ExpectBox("确定要删除吗?", 1);
  w->TriggerEvent("ue_delete");
  EXPECT_EQ(Lines("OS2607030002"), 0);
}

// ---- 4. the shared list ---------------------------------------------------------------------

TEST_F(BillWindowTest, List_RowChangeLoadsThatBill) {
  ASSERT_EQ(w->dw_list1->RowCount(), 2);
  EXPECT_EQ(w->dw_list2->RowCount(), 2);  // same rows as dw_list1
  EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), "OS2607030002");  // newest first
  ui.ClickRow(*w->dw_list2, 2);
  EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), "OS2607030001");
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(w->ii_currentdw, 1);
}

TEST_F(BillWindowTest, List_UnsavedChangesAskFirst) {
  struct Case {
    const char* name;
    int answer;
    const char* head_after;
    long list_row_after;
  } cases[] = {
      {"no keeps the edits and the list on the bill shown", 2, "OS2607030002", 1},
      {"yes drops them and loads the new row", 1, "OS2607030001", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w->dw_list2->SetRow(1);
    w->dw_head->SetItem(1, "memo", S("typed"));
    ui.ExpectBox("数据已修改，是否放弃修改?", c.answer);
    w->dw_list2->SetRow(2);
    EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), c.head_after);
    EXPECT_EQ(w->dw_list2->GetRow(), c.list_row_after);
    EXPECT_TRUE(ui.Verify());
    // Back to a clean start; the edits kept by "no" are dropped on a second question.
    if (c.answer == 2) ui.ExpectBox("数据已修改", 1);
    w->TriggerEvent("ue_query");
  }
}

TEST_F(BillWindowTest, Query_RetrievesTheListAgain) {
  Exec("INSERT INTO b_outstock (billid, order_id, status) VALUES ('OS2607030003', 'OO1', '1')");
  w->TriggerEvent("ue_query");
  ASSERT_EQ(w->dw_list1->RowCount(), 3);
  EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), "OS2607030003");
}

// The list sorts bill ids as text: retrieving it for a saved bill goes to that bill's row.
TEST_F(BillWindowTest, RetrieveList_GoesToTheBillNamedWhereverItSorts) {
  ASSERT_EQ(w->dw_list1->GetItemString(1, "billid"), "OS2607030002");
  w->wf_retrieve_list(S("OS2607030001"));
  EXPECT_EQ(w->dw_list2->GetRow(), 2);
  EXPECT_EQ(w->dw_list1->GetRow(), 2);
  EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), "OS2607030001");
  EXPECT_EQ(w->dw_detail->RowCount(), 2);

  w->wf_retrieve_list(S("OS2607039999"));  // no longer listed: the list stays at its first row
  EXPECT_EQ(w->dw_list2->GetRow(), 1);
  EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), "OS2607030002");
}

TEST_F(BillWindowTest, Focus_KeepsCurrentPart) {
  ui.Focus(*w->dw_head);
  EXPECT_EQ(w->ii_currentdw, 3);
  ui.Focus(*w->dw_detail);
  EXPECT_EQ(w->ii_currentdw, 2);
  ui.Focus(*w->dw_list1);
  EXPECT_EQ(w->ii_currentdw, 1);
}
