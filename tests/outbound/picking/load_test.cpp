// tests/outbound/picking/load_test.cpp: loading a listed bill (head, lines, snapshot, containers
// and the narrowing texts M, S and B to the blank), what the drop-downs then offer, the narrowing
// when another line becomes current, and the pick-time stamp.
#include <set>

#include <gtest/gtest.h>

#include "outbound/common/line_filters.hpp"
#include "picking_fixture.hpp"

namespace {

namespace n = outbound::line_filters;
using rt::Value;

TEST(PickingLoadTexts, WrittenToTheBlankWithQuotesDoubled) {
  EXPECT_EQ(n::PickingLoadMaterial(Value::FromString("C'1")).AsString(), " customer =  'C''1' ");
  n::ChildFilters texts = n::PickingLoadStock(Value::FromString("C'1"), Value::FromString("M'1"),
                                              Value::FromString("S'1"));
  EXPECT_EQ(texts.spec.AsString(),
            "b_stock_sum.materiel_code = c_materiel.materiel_code and c_materiel.customer  like "
            "'%C''1%'  and c_materiel.materiel_code like '%M''1%' ");
  EXPECT_EQ(texts.batch.AsString(),
            "b_stock_sum.materiel_code = c_materiel.materiel_code and c_materiel.customer  like "
            "'%C''1%' and c_materiel.materiel_code like '%M''1%' and spec like '%S''1%'");
  // A missing value makes its text missing: the drop-down then offers every row.
  const Value none = Value::Null(rt::Type::String);
  EXPECT_TRUE(n::PickingLoadMaterial(none).IsNull());
  EXPECT_TRUE(n::PickingLoadStock(none, Value::FromString("M1"), none).spec.IsNull());
  EXPECT_FALSE(n::PickingLoadStock(Value::FromString("C1"), Value::FromString("M1"), none)
                   .spec.IsNull());
  EXPECT_TRUE(n::PickingLoadStock(Value::FromString("C1"), Value::FromString("M1"), none)
                  .batch.IsNull());
}

class PickingLoad : public PickingTest {
 protected:
  // The values a drop-down child offers in `column`.
  static std::set<std::string> Offered(rt::ui::DataWindow& dw, const std::string& child,
                                       const std::string& column) {
    std::set<std::string> values;
    rt::DataView* view = dw.GetChild(child);
    for (long row = 1; view != nullptr && row <= view->RowCount(); ++row) {
      values.insert(view->GetItem(row, column).ToText());
    }
    return values;
  }
};

TEST_F(PickingLoad, ChoosingABillLoadsItAndNarrowsTheDropDownsByClientAndFirstLine) {
  InsertStock("SP1", "M2", "B7", "S7", "5");  // C1's other size grade of M2, on the line's space
  InsertStock("SP2", "M2", "B8", "S8", "5");  // and one on another space: never offered
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_EQ(w->dw_prepare_outstock_detail->RowCount(), 2);
  EXPECT_EQ(w->dw_container->RowCount(), 2);
  // Materials of C1 only. Spec by client and material contained, as picking always had it (C1
  // is part of C10 and M1 of M10), but only what the line's space SP1 holds: C10's M10 (size grade
  // S9) lies on SP2. Batch also by size grade S1.
  EXPECT_EQ(Offered(*w->dw_detail, "materiel_code", "materiel_code"),
            (std::set<std::string>{"M1", "M2"}));
  EXPECT_EQ(Offered(*w->dw_detail, "spec", "spec"), (std::set<std::string>{"S1"}));
  EXPECT_EQ(Offered(*w->dw_detail, "batch_no", "batchno"), (std::set<std::string>{"B1"}));

  // The second line becoming current narrows size grade and batch to its material exactly, on SP1.
  ui.ClickRow(*w->dw_detail, 2, "memo");
  EXPECT_EQ(Offered(*w->dw_detail, "spec", "spec"), (std::set<std::string>{"S2", "S7"}));
  EXPECT_EQ(Offered(*w->dw_detail, "batch_no", "batchno"), (std::set<std::string>{"B2"}));
  // Typing a size grade narrows the batches to it, the batch itself unchanged.
  ui.Choose(*w->dw_detail, 2, "spec", "S7");
  EXPECT_EQ(Offered(*w->dw_detail, "batch_no", "batchno"), (std::set<std::string>{"B7"}));
  EXPECT_EQ(w->dw_detail->GetItemString(2, "batch_no"), "B2");

  // Another bill, without containers: none of the first bill's are left.
  ui.ExpectBox("数据已修改，是否放弃修改?", 1);
  ui.ClickRow(*w->dw_list2, 1, "billid");
  ASSERT_EQ(w->dw_head->GetItemString(1, "billid"), kBill3);
  EXPECT_EQ(w->dw_container->RowCount(), 0);
  EXPECT_EQ(w->dw_prepare_outstock_detail->GetItemString(1, "materiel_code"), "M3");
}

TEST_F(PickingLoad, AnEmptyListOrAKeptEditLoadsNothing) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  ui.TypeInto(*w->dw_detail, 1, "memo", "未存");
  ui.ExpectBox("数据已修改，是否放弃修改?", 2);
  ui.ClickRow(*w->dw_list2, 1, "billid");
  EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), kBill1);
  EXPECT_EQ(w->dw_detail->GetItemString(1, "memo"), "未存");

  // The list emptied: row 0 becomes current, and nothing is loaded or read.
  w->dw_detail->Retrieve({S(kBill1)});
  Exec("UPDATE b_outstock SET status = '3'");
  ui.PressTool(*w->ole_1, "btquery");
  EXPECT_EQ(w->dw_list2->RowCount(), 0);
  EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), kBill1);
  EXPECT_EQ(w->dw_list2_rowfocuschanged(0), rt::ui::EventResult{});
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
}

TEST_F(PickingLoad, APickTimeEnteredIntoAnEmptyHeadTakesTheClocksTimeOfDay) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  ui.TypeInto(*w->dw_head, 1, "sort_time", "2026-07-05 14:25");
  EXPECT_EQ(w->dw_head->GetItem(1, "sort_time").ToText(), "2026-07-05 09:30:00");
  // Once it holds a value, a later entry passes as typed.
  ui.TypeInto(*w->dw_head, 1, "sort_time", "2026-07-06 16:10");
  EXPECT_EQ(w->dw_head->GetItem(1, "sort_time").ToText(), "2026-07-06 16:10:00");
  // Typing another column of the head stamps nothing.
  w->dw_head->SetItem(1, "sort_time", Null());
  ui.TypeInto(*w->dw_head, 1, "memo", "2026-07-07 10:00");
  EXPECT_TRUE(w->dw_head->GetItem(1, "sort_time").IsNull());
}

}  // namespace
