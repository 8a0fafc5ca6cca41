// tests/outbound/memo/memo_faults_test.cpp: the memo window's guards: a bill sees and changes
// only its own memos, a stored memo keeps its number, deleting a memo releases every line of it,
// failed stores are told and lose nothing, and a bill id without a bill gets no new memo.
#include <vector>

#include "platform/dataview/data_view.hpp"
#include "platform/ui/toolbar.hpp"
#include "tests/outbound/memo/memo_test.hpp"

namespace {

// Drives the memo window as a clerk would, then compares the stored rows, the rows and statuses
// held in dw_head and dw_data, and the boxes shown. Rows are seeded through the fixture before the
// window opens, since it reads them then; a row added later stands for someone else's work. A box
// is announced with ExpectBox before the command that raises it. After a refused write the rows
// must still count as modified, because that status makes the next save send them again.
class MemoFaultsTest : public MemoTest {};

TEST_F(MemoFaultsTest, TwoBillsWithTheSameMemoNumberStayApart) {
  AddBill("OS1", "OR1");
  AddBill("OS2", "OR2");
  AddMemo("OS1", "M1");
  AddMemo("OS2", "M1");
  AddLine(1, S("OS1"), "M1");
  AddLine(2, S("OS2"), "M1");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  ASSERT_EQ(w->dw_head->RowCount(), 1);
  EXPECT_EQ(w->dw_head->GetItemString(1, "outstock_id"), "OS1");
  // Both lines carry memo_out M1, so a read by memo number alone would show two rows here.
  ASSERT_EQ(w->dw_data->RowCount(), 1);
  EXPECT_EQ(w->dw_data->GetItem(1, "detail_id").AsLong(), 1);

  ASSERT_EQ(ui.TypeInto(*w->dw_head, 1, "spec", "S-OS1"), 1);
  ui.ExpectBox("保存数据成功!", 1);
  ui.PressTool(*w->ole_1, "btsave");
  // AddMemo stored order_id 'OR-OS1', so finding 'OR1' shows that the save also writes the bill's
  // own order id into the head.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_out WHERE outstock_id = 'OS1' AND "
                  "spec = 'S-OS1' AND order_id = 'OR1'"),
            1);
  // The other head still has its seeded null spec and 'OR-OS2'; an update keyed on memo_id alone
  // would have changed both.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_out WHERE outstock_id = 'OS2' AND "
                  "spec IS NULL AND order_id = 'OR-OS2'"),
            1);

  ui.ExpectBox("删除数据操作成功.", 1);
  ui.Click(*w->cb_delete);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_out WHERE outstock_id = 'OS1'"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_out WHERE outstock_id = 'OS2'"), 1);
  // A release leaves an empty string, not a null, for which LineBill would return "null".
  EXPECT_EQ(LineBill(1), "");
  EXPECT_EQ(LineBill(2), "OS2");
  EXPECT_EQ(LineMemo(2), "M1");
}

TEST_F(MemoFaultsTest, AStoredMemoKeepsItsNumber) {
  AddBill("OS1", "OR1");
  AddMemo("OS1", "M1");
  AddLine(1, S("OS1"), "M1");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  EXPECT_EQ(w->dw_head->view().CellProperty(1, "memo_id", "protect"), 1);
  {
    // The clerk's typing is refused, and the front end says why.
    std::vector<std::string> refused;
    // The handler is put back before the ASSERT below, which may leave the test early; otherwise
    // ui would keep a lambda that refers to a destroyed local vector.
    auto keep = ui.on_unexpected;
    ui.on_unexpected = [&refused](const std::string& what) { refused.push_back(what); };
    EXPECT_EQ(ui.TypeInto(*w->dw_head, 1, "memo_id", "M2"), -1);
    ui.on_unexpected = keep;
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("read-only"), std::string::npos) << refused[0];
  }
  EXPECT_EQ(w->dw_head->GetItemString(1, "memo_id"), "M1");
  EXPECT_EQ(w->dw_head->GetItemStatus(1, ""), rt::RowStatus::NotModified);

  ui.Click(*w->cb_add);  // a new memo's number is typed freely
  EXPECT_EQ(w->dw_head->view().CellProperty(1, "memo_id", "protect"), 0);
  ASSERT_EQ(ui.TypeInto(*w->dw_head, 1, "memo_id", "M2"), 1);
  EXPECT_EQ(w->dw_head->GetItemString(1, "memo_id"), "M2");
  ui.ExpectBox("保存数据成功!", 1);
  ui.PressTool(*w->ole_1, "btsave");
  // Two heads mean that M2 was inserted beside M1; had the save renamed the stored memo, there
  // would be one.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_out WHERE outstock_id = 'OS1'"), 2);
  EXPECT_EQ(LineMemo(1), "M1");
}

TEST_F(MemoFaultsTest, DeletingAMemoReleasesLinesNotOnScreen) {
  AddBill("OS1", "OR1");
  AddMemo("OS1", "M1");
  AddLine(1, S("OS1"), "M1");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  AddLine(2, S("OS1"), "M1");  // attached by someone else after the memo was loaded
  AddLine(3, S("OS2"), "M1");  // another bill's memo of the same number
  ASSERT_EQ(w->dw_data->RowCount(), 1);
  ui.ExpectBox("删除数据操作成功.", 1);
  ui.Click(*w->cb_delete);
  EXPECT_EQ(LineBill(1) + "|" + LineMemo(1), "|");
  EXPECT_EQ(LineBill(2) + "|" + LineMemo(2), "|");
  EXPECT_EQ(LineBill(3) + "|" + LineMemo(3), "OS2|M1");
}

TEST_F(MemoFaultsTest, AFailedReleaseIsToldAndStaysPending) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  struct Case {
    const char* name;
    bool commit_fails;  // else the update itself fails
  };
  AddBill("OS1", "OR1");
  for (const Case& c : {Case{"update fails", false}, Case{"commit fails", true}}) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM b_weight_memo_detail");
    Exec("DELETE FROM b_weight_memo_out");
    AddMemo("OS1", "M1");
    AddLine(1, S("OS1"), "M1");
    w_weight_memo_outstock* w = OpenMemo("OS1");
    ASSERT_NE(w, nullptr);
    if (c.commit_fails) {
      // Here the release statement runs and only COMMIT refuses, so the window has to check the
      // commit as well as the update.
      FailCommitAfter("UPDATE", "b_weight_memo_detail");
    } else {
      FailStatements("UPDATE", "b_weight_memo_detail");
    }
    ui.ExpectBox("删除数据失败！", 1);
    ui.PressTool(*w->ole_1, "btdelete");
    EXPECT_EQ(LineBill(1), "OS1");
    ASSERT_EQ(w->dw_data->RowCount(), 1);
    // The released row stays in dw_data as DataModified, which is how the later btsave knows that
    // the release is still to be written.
    EXPECT_EQ(w->dw_data->GetItemStatus(1, ""), rt::RowStatus::DataModified);
    EXPECT_TRUE(w->ole_1->Tool("btsave")->enabled());
    EXPECT_EQ(DbErrorsShown(), 0);

    StopFailing();  // the next save stores the release
    ui.ExpectBox("保存数据成功!", 1);
    ui.PressTool(*w->ole_1, "btsave");
    EXPECT_EQ(LineBill(1) + "|" + LineMemo(1), "|");
    rt::ui::Close(*w);
  }
}

TEST_F(MemoFaultsTest, AFailedCommitOfASaveIsToldAndKeepsTheMemo) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  AddBill("OS1", "OR1");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  ui.Click(*w->cb_add);
  ASSERT_EQ(ui.TypeInto(*w->dw_head, 1, "memo_id", "M1"), 1);
  FailCommitAfter("INSERT", "b_weight_memo_out");
  ui.ExpectBox("保存数据失败!", 1);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_out"), 0);
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_TRUE(w->ole_1->Tool("btsave")->enabled());
  // If the status were reset once the INSERT had run, the second save would find nothing to send
  // and M1 would never be stored.
  EXPECT_EQ(w->dw_head->GetItemStatus(1, ""), rt::RowStatus::NewModified);

  StopFailing();
  ui.ExpectBox("保存数据成功!", 1);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_out WHERE memo_id = 'M1'"), 1);
}

// A head changed by someone else since it was read fails the save: told in the window's own
// words (not the database's text), nothing stored, the edits kept for another try.
TEST_F(MemoFaultsTest, AFailedUpdateOfASaveIsToldAndStoresNothing) {
  AddBill("OS1", "OR1");
  AddMemo("OS1", "M1");
  for (long id : {1, 2}) AddLine(id, S("OS1"), "M1");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  ASSERT_EQ(ui.TypeInto(*w->dw_head, 1, "spec", "S-1"), 1);
  w->dw_data->SetItem(1, "batch_no", S("B7"));
  // No trigger is needed: the memo column was null when the window read the head, so the stored
  // row no longer matches and the head's update fails.
  Exec("UPDATE b_weight_memo_out SET memo = 'someone else'");
  ui.ExpectBox("保存数据失败!", 1);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_EQ(DbErrorsShown(), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_out WHERE spec IS NULL"), 1);
  // The line's edit has no conflict of its own; it must stay unstored because the head and its
  // lines are saved together or not at all.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_detail WHERE batch_no = 'B7'"), 0);
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_EQ(w->dw_head->GetItemString(1, "spec"), "S-1");
  EXPECT_EQ(w->dw_data->GetItemStatus(1, ""), rt::RowStatus::DataModified);
}

TEST_F(MemoFaultsTest, AFailedDeletionKeepsHeadAndLines) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  AddBill("OS1", "OR1");
  AddMemo("OS1", "M1");
  AddLine(1, S("OS1"), "M1");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  FailCommitAfter("DELETE", "b_weight_memo_out");
  ui.ExpectBox("删除数据操作失败.", 1);
  ui.Click(*w->cb_delete);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_out"), 1);
  // Had the lines been released in a transaction of their own, they would be blank here while
  // their head still exists.
  EXPECT_EQ(LineBill(1) + "|" + LineMemo(1), "OS1|M1");
  EXPECT_EQ(w->dw_head->RowCount(), 1);  // reloaded as stored
  EXPECT_EQ(w->dw_data->RowCount(), 1);
}

TEST_F(MemoFaultsTest, ABillIdWithoutABillGetsNoNewMemo) {
  w_weight_memo_outstock* w = OpenMemo("OS404");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->cb_add->enabled());
  // No b_outstock row has this id, so there is no order id that a new memo could take.
  EXPECT_EQ(w->is_orderid, "");
  w->cb_add->Click();  // a script's click changes nothing either
  EXPECT_EQ(w->dw_head->RowCount(), 0);
  EXPECT_EQ(w->dw_list->RowCount(), 0);
  EXPECT_TRUE(ui.boxes().empty());
}

}  // namespace
