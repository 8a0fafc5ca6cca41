// tests/outbound/confirm/save_check_test.cpp: the plan-equals-actual check of every save, as a
// table: which line and quantity refuses, the one message shown, where the cursor goes, and that
// a refused save moves no lock and stores nothing.
#include <functional>

#include <gtest/gtest.h>

#include "confirm_fixture.hpp"

namespace {

using SaveCheck = ConfirmTest;

TEST_F(SaveCheck, FirstDifferenceRefusesWithItsMessageAndMovesNothing) {
  struct Case {
    const char* name;
    std::function<void(w_commit_outstock&)> spoil;  // on bill A with line 1 brought in line
    std::vector<std::string> boxes;                 // empty: the save goes through
    long row = 0;                                   // the line made current on a difference
    const char* column = "";
  } cases[] = {
      {"10 agrees with 10.0000", [](w_commit_outstock& w) {
         // Quantities compare as numbers, so trailing zeros make no difference.
         w.dw_detail->SetItem(1, "amount_plan", D("10.0000"));
       }, {}},
      {"10.001 differs from 10", [](w_commit_outstock& w) {
         // A gap of 0.001 is already a difference; no rounding hides it.
         w.dw_detail->SetItem(1, "amount_plan", D("10.001"));
       }, {"物料的计划数量必须同实际数量保持一致！"}, 1, "amount_plan"},
      {"empty actual amount beside a plan",
       [](w_commit_outstock& w) { w.dw_detail->SetItem(1, "amount_fact", Null()); },
       {"物料的计划数量必须同实际数量保持一致！"}, 1, "amount_plan"},
      {"amount and weight differ: the amount only", [](w_commit_outstock& w) {
         // Both pairs differ, 9 against 10 and 4 against 5, yet one box is expected because the
         // check stops at the first.
         w.dw_detail->SetItem(1, "amount_plan", D("9"));
         w.dw_detail->SetItem(1, "weight_plan", D("4"));
       }, {"物料的计划数量必须同实际数量保持一致！"}, 1, "amount_plan"},
      {"by weight: empty actual weight", [](w_commit_outstock& w) {
         w.dw_detail->SetItem(1, "weight_fact", Null());
       }, {"物料的计划重量必须同实际重量保持一致！"}, 1, "weight_plan"},
      {"by weight: empty planned weight", [](w_commit_outstock& w) {
         w.dw_detail->SetItem(1, "weight_plan", Null());
       }, {"物料的计划重量必须同实际重量保持一致！"}, 1, "weight_plan"},
      {"by weight: an empty volume on one side agrees", [](w_commit_outstock& w) {
         w.dw_detail->SetItem(1, "volume_fact", Null());
       }, {}},
      {"by volume: empty actual volume", [](w_commit_outstock& w) {
         w.dw_detail->SetItem(2, "volume_fact", Null());
       }, {"物料的计划体积必须同实际体积保持一致！"}, 2, "volume_plan"},
      {"by volume: an empty weight on one side agrees", [](w_commit_outstock& w) {
         w.dw_detail->SetItem(2, "weight_plan", Null());
       }, {}},
      {"only the first failing line", [](w_commit_outstock& w) {
         w.dw_detail->SetItem(1, "weight_plan", D("5.1"));
         w.dw_detail->SetItem(2, "amount_plan", D("5"));
       }, {"物料的计划重量必须同实际重量保持一致！"}, 1, "weight_plan"},
      {"a later line's volume", [](w_commit_outstock& w) {
         w.dw_detail->SetItem(2, "volume_plan", D("11"));
       }, {"物料的计划体积必须同实际体积保持一致！"}, 2, "volume_plan"},
      // Equal sides that are negative would still lock as a release: the pair's text.
      {"negative weight on both sides", [](w_commit_outstock& w) {
         w.dw_detail->SetItem(1, "weight_plan", D("-5"));
         w.dw_detail->SetItem(1, "weight_fact", D("-5"));
       }, {"物料的计划重量必须同实际重量保持一致！"}, 1, "weight_plan"},
      {"negative actual volume", [](w_commit_outstock& w) {
         w.dw_detail->SetItem(2, "volume_plan", D("-1"));
         w.dw_detail->SetItem(2, "volume_fact", D("-1"));
       }, {"物料的计划体积必须同实际体积保持一致！"}, 2, "volume_plan"},
      {"negative amount on both sides", [](w_commit_outstock& w) {
         w.dw_detail->SetItem(1, "amount_plan", D("-10"));
         w.dw_detail->SetItem(1, "amount_fact", D("-10"));
       }, {"物料的计划数量必须同实际数量保持一致！"}, 1, "amount_plan"},
      {"empty material before any comparison", [](w_commit_outstock& w) {
         // The amount differs too, 9 against 10, so this pins that the empty material is found
         // first.
         w.dw_detail->SetItem(1, "materiel_code", Null());
         w.dw_detail->SetItem(1, "amount_plan", D("9"));
       }, {"第1行品名不能为空!"}},
      {"empty planned amount", [](w_commit_outstock& w) {
         w.dw_detail->SetItem(2, "amount_plan", Null());
       }, {"第2行计划数量不能为空!"}},
      {"empty batch after the comparisons", [](w_commit_outstock& w) {
         // A lone blank counts as an empty batch number.
         w.dw_detail->SetItem(2, "batch_no", S(" "));
       }, {"第2行批号不能为空!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A refused case leaves its spoiled rows in the window, so every case starts from a new one.
    rt::ui::WindowRegistry::Instance().CloseAll();
    w_commit_outstock* w = OpenConfirm();
    ASSERT_NE(w, nullptr);
    Load(*w, kBillA);
    w->dw_detail->SetItem(1, "amount_plan", D("10"));
    w->dw_detail->SetItem(1, "weight_plan", D("5"));
    c.spoil(*w);
    // Parks the cursor away from every expected column, so finding it on the failing cell proves
    // that the check moved it.
    w->dw_detail->SetRow(2);
    w->dw_detail->SetColumn("memo");
    // Read anew for each case, since an earlier passing save may have moved the locks, M1 from
    // 12/6 to 10/5 for instance.
    const std::string locks_before = Lock("M1") + " " + Lock("M2");
    const std::string stored_before =
        DecimalText("SELECT amount_plan FROM b_outstock_detail WHERE materiel_code = 'M1'");
    ui.ClearLog();
    for (const std::string& box : c.boxes) ui.ExpectBox(box, 1);
    w->TriggerEvent("ue_save");
    // Comparing the whole list also catches an extra or repeated box.
    EXPECT_EQ(ui.BoxTexts(), c.boxes);
    EXPECT_EQ(w->ib_save_success, c.boxes.empty());
    EXPECT_FALSE(sqlca.InTransaction());
    // A save that goes through may move locks and store lines, so the checks below hold for
    // refusals only.
    if (c.boxes.empty()) continue;
    EXPECT_EQ(Lock("M1") + " " + Lock("M2"), locks_before);
    EXPECT_EQ(DecimalText("SELECT amount_plan FROM b_outstock_detail WHERE materiel_code = 'M1'"),
              stored_before);
    // The empty-field cases leave row at 0, and their cursor is not checked.
    if (c.row != 0) {
      EXPECT_EQ(w->dw_detail->GetRow(), c.row);
      EXPECT_EQ(w->dw_detail->GetColumnName(), c.column);
    }
  }
}

TEST_F(SaveCheck, NoBillLoadedRefusesSilently) {
  w_commit_outstock* w = OpenConfirm();
  ASSERT_NE(w, nullptr);
  w->dw_head->Reset();
  ui.ClearLog();
  // Called directly, not through ue_save, so that the check's own answer of 0 is seen.
  EXPECT_EQ(w->ue_save_before(), 0);
  EXPECT_TRUE(ui.boxes().empty());
  EXPECT_FALSE(sqlca.InTransaction());
}

}  // namespace
