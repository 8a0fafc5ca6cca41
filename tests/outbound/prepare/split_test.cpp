// tests/outbound/prepare/split_test.cpp: Ctrl+S splits the current line through the split
// dialog, by ratio or by amount and weight; the copy's weight and volume are rounded to four
// places and the source keeps the rest, so the stored lines add up to the line before.
#include <gtest/gtest.h>

#include "prepare_fixture.hpp"

namespace {

class LineSplit : public PrepareTest {
 protected:
  // OS2607010001 with one M1 line of the given plan ("" null) and a second line below it.
  w_prepare_outstock* LoadLine(const char* amount, const char* weight, const char* volume) {
    InsertNotice("OS2607010001", "OR1");
    InsertPlanLine("OS2607010001", "M1", "B1", "A-01", amount, weight, volume);
    InsertPlanLine("OS2607010001", "M2", "B2", "B-01", "4", "0.4", "12");
    return OpenAndLoad(1);
  }
  std::string Plan(w_prepare_outstock& w, long row) {
    return Dec(*w.dw_detail, row, "amount_plan") + "/" + Dec(*w.dw_detail, row, "weight_plan") +
           "/" + Dec(*w.dw_detail, row, "volume_plan");
  }
};

TEST_F(LineSplit, ControlSSplitsByRatioOrByAmountAndWeight) {
  struct Case {
    const char* name;
    const char* amount;  // the line's plan
    const char* weight;
    const char* volume;
    const char* typed_amount;
    const char* typed_weight;  // nullptr: "按数量比率"
    const char* source;        // afterwards "amount/weight/volume"
    const char* copy;          // "" no split
  } cases[] = {
      {"by ratio", "10", "2.5", "4", "4", nullptr, "6/1.5/2.4", "4/1/1.6"},
      {"by amount and weight", "10", "2.5", "4", "4", "2", "6/0.5/2.4", "4/2/1.6"},
      {"an uneven share is rounded on the copy", "3", "1", "2", "1", nullptr,
       "2/0.6667/1.3333", "1/0.3333/0.6667"},
      {"an empty weight stays empty", "10", "", "4", "4", nullptr, "6/null/2.4", "4/null/1.6"},
      {"an empty weight is no bound: the copy takes the typed one", "10", "", "4", "4", "75",
       "6/null/2.4", "4/75/1.6"},
      {"a weight of 0 stays 0", "10", "0", "4", "5", nullptr, "5/0/2", "5/0/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM b_outstock");
    Exec("DELETE FROM b_outstock_detail");
    w_prepare_outstock* w = LoadLine(c.amount, c.weight, c.volume);
    ASSERT_NE(w, nullptr);
    SplitWithDialog(*w, 1, [&](w_split& d) {
      ui.TypeInto(*d.em_amount, c.typed_amount);
      if (c.typed_weight != nullptr) {
        ui.TypeInto(*d.em_weight, c.typed_weight);
        ui.Click(*d.cb_1);
      } else {
        ui.Click(*d.cb_split);
      }
    });
    ASSERT_EQ(w->dw_detail->RowCount(), 3);
    EXPECT_EQ(Plan(*w, 1), c.source);
    EXPECT_EQ(Plan(*w, 2), c.copy);
    EXPECT_EQ(Text(*w->dw_detail, 2, "space_id"), "A-01");
    EXPECT_EQ(Text(*w->dw_detail, 3, "materiel_code"), "M2");  // the lines below move down
    EXPECT_EQ(w->dw_detail->GetRow(), 1);
    // Stored, the two lines still add up to the line before.
    ui.PressTool(*w->ole_1, "btsave");
    ASSERT_TRUE(w->ib_save_success);
    EXPECT_EQ(DecimalText("SELECT SUM(amount_plan) FROM b_outstock_detail WHERE materiel_code = "
                          "'M1'"),
              c.amount);
    if (*c.weight) {
      EXPECT_EQ(DecimalText("SELECT SUM(weight_plan) FROM b_outstock_detail WHERE "
                            "materiel_code = 'M1'"),
                c.weight);
    }
    rt::ui::WindowRegistry::Instance().CloseAll();
  }
}

TEST_F(LineSplit, WhatOpensNoDialogOrSplitsNothing) {
  w_prepare_outstock* w = LoadLine("10", "5", "2");
  ASSERT_NE(w, nullptr);
  ui.ClickRow(*w->dw_detail, 1, "memo");
  // No dialog is scripted: any of these opening one fails the test.
  ui.PressKey(*w->dw_detail, 83, 0);      // S alone
  ui.PressKey(*w->dw_detail, 83, 2 | 1);  // Ctrl+Shift+S
  ui.PressKey(*w->dw_detail, 84, 2);      // Ctrl+T
  w->dw_detail->SetItem(1, "amount_plan", Null());
  ui.PressKey(*w->dw_detail, 83, 2);      // an empty planned amount
  EXPECT_EQ(w->dw_detail->RowCount(), 2);

  w->dw_detail->SetItem(1, "amount_plan", D("10"));
  SplitWithDialog(*w, 1, [&](w_split& d) { ui.Click(*d.cb_cancel); });
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  SplitWithDialog(*w, 1, [&](w_split& d) { rt::ui::Close(d); });  // no answer: a cancel
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(Plan(*w, 1), "10/5/2");
}

TEST_F(LineSplit, APendingEditIsAcceptedFirstAndARefusedOneStopsTheSplit) {
  w_prepare_outstock* w = LoadLine("10", "5", "2");
  ASSERT_NE(w, nullptr);
  ui.ClickRow(*w->dw_detail, 1, "amount_plan");
  w->dw_detail->SetEditText("8");
  ui.OnModal("w_split", [&](rt::ui::Window& d) {
    auto& split = dynamic_cast<w_split&>(d);
    EXPECT_EQ(split.idec_amount.Normalized().ToString(), "8");  // the typed amount counts
    ui.TypeInto(*split.em_amount, "2");
    ui.Click(*split.cb_split);
  });
  ui.PressKey(*w->dw_detail, 83, 2);
  EXPECT_EQ(Plan(*w, 1), "6/3.75/1.5");
  EXPECT_EQ(Plan(*w, 2), "2/1.25/0.5");

  ui.ClickRow(*w->dw_detail, 1, "amount_plan");
  w->dw_detail->SetEditText("abc");  // not a number: the edit is refused, no dialog
  ui.PressKey(*w->dw_detail, 83, 2);
  EXPECT_EQ(w->dw_detail->RowCount(), 3);
}

TEST_F(LineSplit, TheRightButtonDoesNothingOfItsOwn) {
  w_prepare_outstock* w = LoadLine("10", "5", "2");
  ASSERT_NE(w, nullptr);
  ui.RightClickRow(*w->dw_detail, 1, "space_id");
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_TRUE(ui.boxes().empty());
}

}  // namespace
