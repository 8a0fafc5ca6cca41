// tests/outbound/memo/memo_picker_test.cpp: the memo-line picker run as a modal dialog from the
// memo window's add command: what it lists, what a confirm attaches and counts, and that it
// refreshes the memo window that opened it.
#include <algorithm>
#include <functional>

#include "platform/dataview/data_view.hpp"
#include "platform/ui/toolbar.hpp"
#include "tests/outbound/memo/memo_test.hpp"

namespace {

class MemoPickerTest : public MemoTest {
 protected:
  // Bill OS1 with lines (M1, B1) and (M2, B2); its stored memo MA holds line 10.
  // Lines 11 (empty) and 12 (one blank) are free and match; 13 is free but of another batch;
  // 14 has a null outstock_id; 15 belongs to another bill.
  void SetUp() override {
    MemoTest::SetUp();
    AddBill("OS1", "OR1", {{"M1", "B1"}, {"M2", "B2"}});
    AddMemo("OS1", "MA");
    AddLine(10, S("OS1"), "MA");
    AddLine(11, S(""), "");
    AddLine(12, S(" "), " ", "M2", "B2");
    AddLine(13, S(""), "", "M1", "B9");
    AddLine(14, Null(), "");
    AddLine(15, S("OS9"), "MX");
  }

  // The picker's rows of one memo line.
  static std::vector<long> RowsOf(w_weight_memo_select& p, long id) {
    std::vector<long> rows;
    for (long r = 1; r <= p.dw_select->RowCount(); ++r) {
      if (p.dw_select->GetItem(r, "b_weight_memo_detail_detail_id").AsLong() == id) {
        rows.push_back(r);
      }
    }
    return rows;
  }
  void Tick(w_weight_memo_select& p, long id, const std::string& value = "1") {
    auto rows = RowsOf(p, id);
    ASSERT_FALSE(rows.empty()) << "line " << id << " not listed";
    ASSERT_EQ(ui.TypeInto(*p.dw_select, rows.front(), "c_check", value), 1);
  }
  void OnPicker(std::function<void(w_weight_memo_select&)> script) {
    ui.OnModal("w_weight_memo_select", [script](rt::ui::Window& w) {
      script(dynamic_cast<w_weight_memo_select&>(w));
    });
  }
};

TEST_F(MemoPickerTest, TickedLinesAreAttachedCountedAndShown) {
  w_weight_memo_outstock* w = OpenMemo("OS1");
  ASSERT_EQ(w->dw_data->RowCount(), 1);
  OnPicker([&](w_weight_memo_select& p) {
    EXPECT_EQ(p.title(), "选择码单");
    EXPECT_EQ(p.istr_om.outstock_id, "OS1");
    EXPECT_EQ(p.istr_om.memo_out, "MA");
    EXPECT_EQ(p.dw_select->RowCount(), 2);  // 11 and 12 only
    EXPECT_EQ(RowsOf(p, 11).size(), 1u);
    EXPECT_EQ(RowsOf(p, 12).size(), 1u);
    EXPECT_EQ(p.dw_select->GetItemString(1, "c_check"), "");  // listed unticked
    Tick(p, 11);
    Tick(p, 12);
    Tick(p, 12, "0");  // ticked and cleared again: not attached
    ui.Click(*p.cb_ok);
  });
  ui.PressTool(*w->ole_1, "btadd");

  EXPECT_EQ(LineBill(11), "OS1");
  EXPECT_EQ(LineMemo(11), "MA");
  EXPECT_EQ(LineBill(12), " ");
  EXPECT_EQ(LineBill(14), "null");
  EXPECT_EQ(HeadAmount("OS1", "MA"), "2");  // the memo's lines, not the ticks
  EXPECT_EQ(w->dw_data->RowCount(), 2);
  EXPECT_EQ(w->dw_head->GetItemString(1, "amount_total"), "2");
  EXPECT_EQ(w->dw_head->GetItemStatus(1, ""), rt::RowStatus::NotModified);
  EXPECT_FALSE(sqlca.InTransaction());
  EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(MemoPickerTest, ALineMatchingTwoBillLinesIsListedAndAttachedOnce) {
  Exec("INSERT INTO b_outstock_detail (outstock_id, materiel_code, batch_no) "
       "VALUES ('OS1', 'M1', 'B1')");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  OnPicker([&](w_weight_memo_select& p) {
    EXPECT_EQ(p.dw_select->RowCount(), 2);  // 11 and 12, each once
    ASSERT_EQ(RowsOf(p, 11).size(), 1u);
    Tick(p, 11);
    ui.Click(*p.cb_ok);
  });
  ui.PressTool(*w->ole_1, "btadd");
  EXPECT_EQ(LineBill(11), "OS1");
  EXPECT_EQ(HeadAmount("OS1", "MA"), "2");
  EXPECT_EQ(w->dw_data->RowCount(), 2);
}

TEST_F(MemoPickerTest, ConfirmOnAnEmptyListClosesWithoutWriting) {
  AddBill("OS2", "OR2", {{"M5", "B5"}});
  AddMemo("OS2", "MB");
  Exec("UPDATE b_weight_memo_out SET amount_total = 7 WHERE outstock_id = 'OS2'");
  w_weight_memo_outstock* w = OpenMemo("OS2");
  OnPicker([&](w_weight_memo_select& p) {
    EXPECT_EQ(p.dw_select->RowCount(), 0);
    ui.Click(*p.cb_ok);
  });
  ui.PressTool(*w->ole_1, "btadd");
  EXPECT_EQ(HeadAmount("OS2", "MB"), "7");
}

TEST_F(MemoPickerTest, OnlyAStoredUnchangedMemoOpensThePicker) {
  AddBill("OS2", "OR2");
  w_weight_memo_outstock* w = OpenMemo("OS2");
  ui.ExpectBox("请先增加码单主表再挑码单!", 1);
  ui.PressTool(*w->ole_1, "btadd");
  ui.Click(*w->cb_add);
  ui.ExpectBox("请先保存数据，再挑码单！", 1);
  ui.PressTool(*w->ole_1, "btadd");
  rt::ui::Close(*w);

  w = OpenMemo("OS1");
  ASSERT_EQ(ui.TypeInto(*w->dw_head, 1, "spec", "edited"), 1);
  ui.ExpectBox("请先保存数据，再挑码单！", 1);
  ui.PressTool(*w->ole_1, "btadd");
  EXPECT_EQ(ui.events().end(), std::find(ui.events().begin(), ui.events().end(),
                                         "modal w_weight_memo_select"));
}

// Mended: a line someone attached since the picker read it is not taken over, and nothing of
// the confirm is stored (lines and count are one transaction).
TEST_F(MemoPickerTest, ALineAttachedMeanwhileIsNotTakenOver) {
  w_weight_memo_outstock* w = OpenMemo("OS1");
  OnPicker([&](w_weight_memo_select& p) {
    Tick(p, 11);
    Tick(p, 12);
    Exec("UPDATE b_weight_memo_detail SET outstock_id = 'OS9', memo_out = 'MX' "
         "WHERE detail_id = 11");
    ui.ExpectBox("选择有误！", 1);
    ui.Click(*p.cb_ok);
    EXPECT_TRUE(p.is_open());  // the clerk may cancel or confirm again
    EXPECT_EQ(DbErrorsShown(), 0);
    ui.Click(*p.cb_cacel);
  });
  ui.PressTool(*w->ole_1, "btadd");
  EXPECT_EQ(LineBill(11), "OS9");
  EXPECT_EQ(LineMemo(11), "MX");
  EXPECT_EQ(LineBill(12), " ");
  EXPECT_EQ(HeadAmount("OS1", "MA"), "0");
  EXPECT_EQ(w->dw_data->RowCount(), 1);
}

// Mended: a failed COMMIT of the count is told, stores none of the confirm, shows the memo as
// stored, and keeps the ticks so that a second confirm stores them.
TEST_F(MemoPickerTest, AFailedCommitStoresNothingAndCanBeRetried) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  w_weight_memo_outstock* w = OpenMemo("OS1");
  FailCommitAfter("UPDATE", "b_weight_memo_out");
  OnPicker([&](w_weight_memo_select& p) {
    Tick(p, 11);
    ui.ExpectBox("码单保存失败!", 1);
    ui.Click(*p.cb_ok);
    ASSERT_TRUE(p.is_open());
    EXPECT_EQ(LineBill(11), "");
    EXPECT_EQ(HeadAmount("OS1", "MA"), "0");
    EXPECT_EQ(w->dw_data->RowCount(), 1);
    EXPECT_EQ(w->dw_head->GetItemStatus(1, ""), rt::RowStatus::NotModified);
    EXPECT_EQ(p.dw_select->GetItemString(RowsOf(p, 11).front(), "c_check"), "1");
    StopFailing();
    ui.Click(*p.cb_ok);
    EXPECT_FALSE(p.is_open());
  });
  ui.PressTool(*w->ole_1, "btadd");
  EXPECT_EQ(LineBill(11), "OS1");
  EXPECT_EQ(HeadAmount("OS1", "MA"), "2");
  EXPECT_EQ(w->dw_data->RowCount(), 2);
}

// Mended: the picker counts into and refreshes the memo window that opened it, also while
// another memo window (of another bill, with a memo of the same number) was opened later.
TEST_F(MemoPickerTest, ThePickerRefreshesTheWindowThatOpenedIt) {
  Register<w_weight_memo_outstock>("w_weight_memo_outstock_b");
  AddBill("OS2", "OR2");
  AddMemo("OS2", "MA");
  AddLine(20, S("OS2"), "MA");
  w_weight_memo_outstock* a = OpenMemo("OS1");
  auto* b = dynamic_cast<w_weight_memo_outstock*>(
      rt::ui::OpenWithParm("w_weight_memo_outstock_b", std::string("OS2")));
  ASSERT_NE(b, nullptr);
  ASSERT_NE(a, b);
  ASSERT_EQ(rt::ui::FindOpen("w_weight_memo_outstock"), b);
  OnPicker([&](w_weight_memo_select& p) {
    EXPECT_EQ(p.memo_window(), a);
    Tick(p, 11);
    ui.Click(*p.cb_ok);
  });
  a->TriggerEvent("ue_add");
  EXPECT_EQ(a->dw_data->RowCount(), 2);
  EXPECT_EQ(a->dw_head->GetItemString(1, "amount_total"), "2");
  EXPECT_EQ(b->dw_data->RowCount(), 1);
  EXPECT_EQ(b->dw_head->GetItemString(1, "amount_total"), "0");
  EXPECT_EQ(HeadAmount("OS1", "MA"), "2");
  EXPECT_EQ(HeadAmount("OS2", "MA"), "0");
}

}  // namespace
