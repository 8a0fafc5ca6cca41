// tests/outbound/memo/memo_window_test.cpp: the memo window's main road: opening, a new memo
// saved and reloaded, a stored memo edited and saved, releasing a line, deleting a memo, and the
// question before unsaved edits are dropped.
#include <map>

#include "platform/dataview/data_view.hpp"
#include "platform/ui/toolbar.hpp"
#include "tests/outbound/memo/memo_test.hpp"

namespace {

// Adds nothing to MemoTest; the separate class gives these tests a suite name of their own, and
// TEST_F builds a fresh fixture object for each of them.
class MemoWindowTest : public MemoTest {};

TEST_F(MemoWindowTest, OpeningShowsTheBillsMemosAndTheFirstOne) {
  AddBill("OS1", "OR1");
  AddMemo("OS1", "MA");
  AddMemo("OS1", "MB");
  AddLine(1, S("OS1"), "MA");
  AddLine(2, S("OS1"), "MA");
  AddLine(3, S("OS1"), "MB");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  // ASSERT rather than EXPECT: a null window ends the test here instead of being dereferenced
  // below.
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->title(), "出库码单");
  EXPECT_EQ(w->is_outstock_id, "OS1");
  EXPECT_EQ(w->is_orderid, "OR1");
  ASSERT_EQ(w->dw_list->RowCount(), 2);
  ASSERT_EQ(w->dw_head->RowCount(), 1);
  // The order of the list is not assumed. Whichever memo comes first, the head must show the same
  // one and the lines must be its lines.
  std::string first = w->dw_list->GetItemString(1, "memo_id");
  EXPECT_EQ(w->dw_head->GetItemString(1, "memo_id"), first);
  // The map gives the line count that belongs to the memo found: 2 for MA, 1 for MB. An id outside
  // the map would give 0, because operator[] inserts a zero.
  EXPECT_EQ(w->dw_data->RowCount(), (std::map<std::string, long>{{"MA", 2}, {"MB", 1}}[first]));
  EXPECT_EQ(w->y(), 300);
  EXPECT_EQ(w->dw_data->y(), 844);
  EXPECT_EQ(w->dw_data->height(), 2564 - 1024);
  EXPECT_TRUE(w->cb_add->enabled());
  EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(MemoWindowTest, OpeningABillWithoutMemosShowsNothing) {
  AddBill("OS1", "OR1");
  AddMemo("OS2", "MA");  // another bill's memo stays out of this window
  w_weight_memo_outstock* w = OpenMemo("OS1");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->dw_list->RowCount(), 0);
  EXPECT_EQ(w->dw_head->RowCount(), 0);
  EXPECT_EQ(w->dw_data->RowCount(), 0);
  EXPECT_EQ(w->dw_data->y(), 844);
  EXPECT_TRUE(w->cb_add->enabled());
}

TEST_F(MemoWindowTest, NewMemoIsStampedSavedAndReloaded) {
  AddBill("OS1", "OR1");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  // Save is switched off by hand so that finding it enabled further down proves the click on add
  // turned it on.
  w->ole_1->SetToolEnabled("btsave", false);
  ui.Click(*w->cb_add);
  ASSERT_EQ(w->dw_list->RowCount(), 1);
  ASSERT_EQ(w->dw_head->RowCount(), 1);
  EXPECT_EQ(w->GetFocus(), w->dw_head);
  EXPECT_TRUE(w->ole_1->Tool("btsave")->enabled());
  ui.Click(*w->cb_add);  // one unsaved new memo at a time
  EXPECT_EQ(w->dw_list->RowCount(), 1);

  // Each TypeInto must return 1, so a refused entry stops the test before the save is tried.
  ASSERT_EQ(ui.TypeInto(*w->dw_head, 1, "memo_id", "M-01"), 1);
  ASSERT_EQ(ui.TypeInto(*w->dw_head, 1, "weight_total", "12.5"), 1);
  ASSERT_EQ(ui.TypeInto(*w->dw_head, 1, "deliver_corp", "华东"), 1);
  // The box is announced before the press that raises it, together with the number of the button
  // to answer with.
  ui.ExpectBox("保存数据成功!", 1);
  ui.PressTool(*w->ole_1, "btsave");

  // Neither the bill nor the order was typed. Finding OS1 and OR1 in the row shows that the window
  // filled them in from the bill it was opened for.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_out WHERE outstock_id = 'OS1' AND "
                  "memo_id = 'M-01' AND order_id = 'OR1' AND deliver_corp = '华东'"),
            1);
  EXPECT_EQ(DecimalText("SELECT weight_total FROM b_weight_memo_out"), "12.5");
  EXPECT_EQ(ui.boxes().back().title, "提示");
  EXPECT_FALSE(w->ole_1->Tool("btsave")->enabled());
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_TRUE(w->ib_canexit);
  ASSERT_EQ(w->dw_list->RowCount(), 1);
  // Both the list row and the head row must be unmodified after the save; a row still marked as
  // changed would count as unsaved work.
  EXPECT_EQ(w->dw_list->GetItemStatus(1, ""), rt::RowStatus::NotModified);
  EXPECT_EQ(w->dw_head->GetItemString(1, "memo_id"), "M-01");
  EXPECT_EQ(w->dw_head->GetItemStatus(1, ""), rt::RowStatus::NotModified);

  ui.Click(*w->cb_add);  // after the save another memo can be started
  EXPECT_EQ(w->dw_list->RowCount(), 2);
}

TEST_F(MemoWindowTest, SaveWithoutMemoNumberWritesNothing) {
  AddBill("OS1", "OR1");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  ui.Click(*w->cb_add);
  ui.ExpectBox("出库码单号不能为空", 1);  // the host's null check tells the clerk
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_out"), 0);
  EXPECT_FALSE(w->ib_save_success);
  // The refused save leaves the head row in the window, still marked as new, so nothing makes it
  // look stored.
  EXPECT_EQ(w->dw_head->GetItemStatus(1, ""), rt::RowStatus::New);
}

TEST_F(MemoWindowTest, StoredMemoWithNullColumnsIsEditedFilledDownAndSaved) {
  AddBill("OS1", "OR1");
  AddMemo("OS1", "MA");
  for (long id : {1, 2, 3}) AddLine(id, S("OS1"), "MA");
  // Set before the window opens, so it is loaded with the memo. It is never touched in the window,
  // and the check after the save proves that saving one column does not wipe another.
  Exec("UPDATE b_weight_memo_out SET customercol1 = 'keep'");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  ASSERT_EQ(w->dw_data->RowCount(), 3);
  ASSERT_EQ(ui.TypeInto(*w->dw_head, 1, "truck_no", "沪A·12345"), 1);
  EXPECT_TRUE(w->ole_1->Tool("btsave")->enabled());

  // Fill-down from line 2: lines 2 and 3 take the material, line 1 keeps its own.
  long id_row2 = w->dw_data->GetItem(2, "detail_id").AsLong();
  // Row and column come first because the edit text belongs to the current cell. AcceptText then
  // commits that text as a typed entry, and this is what sets off the fill-down.
  w->dw_data->SetRow(2);
  w->dw_data->SetColumn("materiel_code");
  w->dw_data->SetEditText("M7");
  ASSERT_EQ(w->dw_data->AcceptText(), 1);
  EXPECT_EQ(w->dw_data->GetItemString(1, "materiel_code"), "M1");
  EXPECT_EQ(w->dw_data->GetItemString(2, "materiel_code"), "M7");
  EXPECT_EQ(w->dw_data->GetItemString(3, "materiel_code"), "M7");

  ui.ExpectBox("保存数据成功!", 1);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_EQ(Scalar("SELECT truck_no FROM b_weight_memo_out").AsString(), "沪A·12345");
  EXPECT_EQ(Scalar("SELECT customercol1 FROM b_weight_memo_out").AsString(), "keep");
  EXPECT_EQ(Scalar("SELECT order_id FROM b_weight_memo_out").AsString(), "OR1");
  // Two of the three lines carry M7 in the table, so the line filled from above was stored as well
  // as the one typed into.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_detail WHERE materiel_code = 'M7'"), 2);
  // Looked up by the id read from row 2 before the edit, since the test does not assume that row 2
  // holds detail_id 2.
  EXPECT_EQ(Scalar("SELECT materiel_code FROM b_weight_memo_detail WHERE detail_id = ?",
                   {rt::Value::FromLong(id_row2)})
                .AsString(),
            "M7");
}

TEST_F(MemoWindowTest, ReleasingTheCurrentLineFreesItAndKeepsTheHead) {
  AddBill("OS1", "OR1");
  AddMemo("OS1", "MA");
  AddLine(1, S("OS1"), "MA");
  AddLine(2, S("OS1"), "MA");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  // Switched off first, so that the last check can only pass if the release itself turns save on
  // again.
  w->ole_1->SetToolEnabled("btsave", false);
  ui.ClickRow(*w->dw_data, 2);
  // The id has to be read before the release, because the row leaves dw_data afterwards.
  long released = w->dw_data->GetItem(2, "detail_id").AsLong();
  // The ids are 1 and 2, so subtracting from 3 gives the other one: releasing 2 keeps 1, releasing
  // 1 keeps 2.
  long kept = 3 - released;
  ui.ExpectBox("删除数据成功！", 1);
  ui.PressTool(*w->ole_1, "btdelete");

  EXPECT_EQ(LineBill(released), "");
  EXPECT_EQ(LineMemo(released), "");
  EXPECT_EQ(LineBill(kept), "OS1");
  ASSERT_EQ(w->dw_data->RowCount(), 1);
  EXPECT_EQ(w->dw_data->GetItem(1, "detail_id").AsLong(), kept);
  EXPECT_EQ(HeadAmount("OS1", "MA"), "0");
  EXPECT_TRUE(w->ole_1->Tool("btsave")->enabled());
}

TEST_F(MemoWindowTest, ReleasingWithoutALineSaysSo) {
  AddBill("OS1", "OR1");
  // A memo without any line: the head is there, but dw_data has no row to release.
  AddMemo("OS1", "MA");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  w->ole_1->SetToolEnabled("btsave", false);
  ui.ExpectBox("没有数据可供删除。", 1);
  ui.PressTool(*w->ole_1, "btdelete");
  EXPECT_EQ(ui.boxes().back().title, "提示");
  // A release that finds no line leaves save off, unlike the successful one in the test before.
  EXPECT_FALSE(w->ole_1->Tool("btsave")->enabled());
}

TEST_F(MemoWindowTest, DeletingAMemoReleasesItsLinesAndReloads) {
  AddBill("OS1", "OR1");
  AddMemo("OS1", "MA");
  AddLine(1, S("OS1"), "MA");
  AddLine(2, S("OS1"), "MA");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  // Only the closing message is expected: the deletion runs without asking first, and the box
  // count at the end confirms it.
  ui.ExpectBox("删除数据操作成功.", 1);
  ui.Click(*w->cb_delete);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_out"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_detail WHERE outstock_id = '' AND "
                  "memo_out = ''"),
            2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_detail"), 2);  // lines are never deleted
  EXPECT_EQ(w->dw_list->RowCount(), 0);
  EXPECT_EQ(w->dw_head->RowCount(), 0);
  EXPECT_EQ(w->dw_data->RowCount(), 0);

  ui.Click(*w->cb_delete);  // nothing left: nothing happens, nothing is shown
  // The one box is the message of the first deletion, so the second click added none.
  EXPECT_EQ(ui.boxes().size(), 1u);
}

// An unsaved new memo pins the list to its row outright, whereas edits of a stored memo can be
// left once the question is answered.
TEST_F(MemoWindowTest, NewMemoKeepsTheListOnItsRow) {
  AddBill("OS1", "OR1");
  AddMemo("OS1", "MA");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  ui.Click(*w->cb_add);
  // The new row is added after MA and becomes current, so the click on row 1 below is a real
  // attempt to move.
  ASSERT_EQ(w->dw_list->GetRow(), 2);
  ui.ClickRow(*w->dw_list, 1);  // refused without a word
  EXPECT_EQ(w->dw_list->GetRow(), 2);
  EXPECT_EQ(w->dw_head->GetItemStatus(1, ""), rt::RowStatus::New);
  EXPECT_TRUE(ui.boxes().empty());
}

// Unsaved edits of a stored memo are dropped only after the clerk agreed, by "增加" and by a
// move in the list alike; no keeps the clerk on the memo with the edits.
TEST_F(MemoWindowTest, UnsavedEditsAreDroppedOnlyAfterAsking) {
  AddBill("OS1", "OR1");
  AddMemo("OS1", "MA");
  AddMemo("OS1", "MB");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  std::string first = w->dw_list->GetItemString(1, "memo_id");
  ASSERT_EQ(ui.TypeInto(*w->dw_head, 1, "memo", "edited"), 1);

  // Button 2 keeps the edits and button 1 drops them. Both ways of leaving the memo are tried with
  // 2 first, so the same edit survives to be dropped later.
  ui.ExpectBox("码单数据已修改，是否放弃修改?", 2);
  ui.Click(*w->cb_add);
  // The default is the button that keeps the edits, so confirming by reflex loses nothing.
  EXPECT_EQ(ui.boxes().back().default_button, 2);
  // Still the two stored memos: the declined add inserted no row.
  EXPECT_EQ(w->dw_list->RowCount(), 2);
  EXPECT_EQ(w->dw_head->GetItemString(1, "memo"), "edited");

  ui.ExpectBox("码单数据已修改，是否放弃修改?", 2);
  ui.ClickRow(*w->dw_list, 2);
  // The list has to stay on row 1 too, or it would point at one memo while the head shows another.
  EXPECT_EQ(w->dw_list->GetRow(), 1);
  EXPECT_EQ(w->dw_head->GetItemString(1, "memo_id"), first);
  EXPECT_EQ(w->dw_head->GetItemString(1, "memo"), "edited");

  // Answered with 1, the same click now goes through: the list moves to row 2 and the head follows
  // it.
  ui.ExpectBox("码单数据已修改，是否放弃修改?", 1);
  ui.ClickRow(*w->dw_list, 2);
  EXPECT_EQ(w->dw_list->GetRow(), 2);
  EXPECT_NE(w->dw_head->GetItemString(1, "memo_id"), first);

  ui.ClickRow(*w->dw_list, 1);  // nothing unsaved: no question
  ui.Click(*w->cb_add);
  EXPECT_EQ(w->dw_list->RowCount(), 3);
  // Three boxes for the three questions above; the last move and the last add raised none.
  EXPECT_EQ(ui.boxes().size(), 3u);
  // The dropped edit never reached the table, neither when it was declined nor when it was given
  // up.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_weight_memo_out WHERE memo = 'edited'"), 0);
}

}  // namespace

namespace {

// Closing over an edited memo head asks first; no keeps the window and the edit.
TEST_F(MemoWindowTest, CloseOverAnEditedHeadAsksFirst) {
  AddBill("OS1", "OR1");
  AddMemo("OS1", "MA");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  ASSERT_NE(w, nullptr);
  ui.TypeInto(*w->dw_head, 1, "memo", "changed");
  // Closing asks with a text of its own, not the one used for add and for moves in the list.
  ui.ExpectBox("数据已修改，是否放弃修改?", 2);
  w->TriggerEvent("ue_close");
  // Both halves matter: the window stays open, and the head still holds the typed text instead of
  // a reloaded one.
  EXPECT_TRUE(w->is_open());
  EXPECT_EQ(w->dw_head->GetItemString(1, "memo"), "changed");
}

}  // namespace
