// tests/outbound/picking/line_test.cpp: editing a picking line: a typed space settled through
// the space chooser, the actual amount's weight or volume by a fee unit read for every line, and
// the Control+S split through the split dialog.
#include <sstream>

#include <gtest/gtest.h>

#include "picking_fixture.hpp"

namespace {

using PickingLine = PickingTest;

TEST_F(PickingLine, ATypedSpaceIsSettledByTheSpaceChooser) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  // "P2" fits SP2 alone: the chooser answers at once with the whole id.
  ui.TypeInto(*w->dw_detail, 1, "space_id", "P2");
  EXPECT_EQ(w->dw_detail->GetItemString(1, "space_id"), "SP2");

  // "SP1" is part of SP1 and SP10: the chooser waits, and the clerk picks SP10.
  ui.OnModal("w_selectspace", [&](rt::ui::Window& dialog) {
    auto& chooser = dynamic_cast<w_selectspace&>(dialog);
    ASSERT_EQ(chooser.dw_list->RowCount(), 2);
    for (long row = 1; row <= chooser.dw_list->RowCount(); ++row) {
      if (chooser.dw_list->GetItemString(row, "id") == "SP10") {
        ui.DoubleClickRow(*chooser.dw_list, row, "id");
      }
    }
  });
  ui.TypeInto(*w->dw_detail, 2, "space_id", "SP1");
  EXPECT_EQ(w->dw_detail->GetItemString(2, "space_id"), "SP10");

  // Closed without a choice: the typed text stays, even one that names no space.
  ui.OnModal("w_selectspace", [&](rt::ui::Window& dialog) { ui.CloseByUser(dialog); });
  ui.TypeInto(*w->dw_detail, 2, "space_id", "XYZ");
  EXPECT_EQ(w->dw_detail->GetItemString(2, "space_id"), "XYZ");
}

TEST_F(PickingLine, TheActualAmountGivesTheWeightOrTheVolumeByEachLinesFeeUnit) {
  InsertLine(kBill1, Line{});  // a third line, M1 again, after the M2 line
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->dw_detail->RowCount(), 3);
  const struct {
    long row;
    const char* typed;
    const char* weight;  // expected weight_fact / volume_fact afterwards
    const char* volume;
  } cases[] = {
      {1, "001", "0.5", "null"},  // M1 "001": 1 x 0.5 t, the volume untouched
      {2, "4", "null", "12"},     // M2 "002": 4 x 3 m3
      {3, "8", "4", "null"},      // M1 again, after a line by volume: weight, not volume
      {2, "0", "null", "0"},
      {2, "", "null", "null"},    // emptied: the volume with it
  };
  for (const auto& c : cases) {
    ui.TypeInto(*w->dw_detail, c.row, "amount_fact", c.typed);
    EXPECT_EQ(Dec(*w->dw_detail, c.row, "weight_fact"), c.weight) << c.row << " " << c.typed;
    EXPECT_EQ(Dec(*w->dw_detail, c.row, "volume_fact"), c.volume) << c.row << " " << c.typed;
  }

  // A material without a c_materiel row is charged by volume.
  ui.ExpectBox("数据已修改，是否放弃修改?", 1);
  ui.ClickRow(*w->dw_list2, 1, "billid");
  ASSERT_EQ(w->dw_head->GetItemString(1, "billid"), kBill3);
  ui.TypeInto(*w->dw_detail, 1, "amount_fact", "2");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "volume_fact"), "8");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "weight_fact"), "null");

  // A fee unit that cannot be read computes nothing, and the clerk is told.
  ASSERT_EQ(sqlca.ExecuteScript("ALTER TABLE c_materiel RENAME TO c_materiel_gone;"), 0);
  ui.ExpectBox("读取物料计费单位失败,未计算实际重量或体积! error:", 1);
  ui.TypeInto(*w->dw_detail, 1, "amount_fact", "1");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "amount_fact"), "1");
  EXPECT_EQ(Dec(*w->dw_detail, 1, "volume_fact"), "8");
  ASSERT_EQ(sqlca.ExecuteScript("ALTER TABLE c_materiel_gone RENAME TO c_materiel;"), 0);
}

class PickingSplit : public PickingTest {
 protected:
  // Presses Control+S on `row`; the dialog, if it opens, gets `amount` (and `weight`, which
  // chooses "按数量、重量"), or is cancelled when `amount` is nullptr.
  void Split(w_picking_outstock& w, long row, const char* amount, const char* weight = nullptr) {
    ui.OnModal("w_split", [=, this](rt::ui::Window& dialog) {
      auto& split = dynamic_cast<w_split&>(dialog);
      if (amount == nullptr) {
        ui.Click(*split.cb_cancel);
        return;
      }
      ui.TypeInto(*split.em_amount, amount);
      if (weight == nullptr) {
        ui.Click(*split.cb_split);
      } else {
        ui.TypeInto(*split.em_weight, weight);
        ui.Click(*split.cb_1);
      }
    });
    ui.ClickRow(*w.dw_detail, row, "memo");
    ui.PressKey(*w.dw_detail, 'S', rt::ui::key::kControl);
  }

  std::string Quantities(w_picking_outstock& w, long row) {
    std::string text;
    for (const char* column : {"amount_plan", "weight_plan", "volume_plan", "amount_fact",
                               "weight_fact", "volume_fact"}) {
      text += (text.empty() ? "" : " ") + Dec(*w.dw_detail, row, column);
    }
    return text;
  }
};

TEST_F(PickingSplit, TheCopyTakesItsShareOfThePlanAndStartsUnpicked) {
  const struct {
    const char* name;
    const char *line_plan, *line_fact;  // amount weight volume
    const char *amount, *weight;
    const char *copy, *rest;
  } cases[] = {
      {"by amount ratio", "10 5 2", "8 4 1.6", "4", nullptr, "4 2 0.8 0 0 0", "6 3 1.2 8 4 1.6"},
      {"by amount and weight", "10 5 2", "8 4 1.6", "4", "1.5", "4 1.5 0.8 0 0 0",
       "6 3.5 1.2 8 4 1.6"},
      {"thirds add up exactly", "3 1 1", "3 1 1", "1", nullptr, "1 0.3333 0.3333 0 0 0",
       "2 0.6667 0.6667 3 1 1"},
      {"no planned weight: ratio only, 0 on both", "10 0 2", "0 0 0", "5", nullptr,
       "5 0 1 0 0 0", "5 0 1 0 0 0"},
      {"an empty planned weight bounds nothing: the copy takes the typed one", "10 null 2", "8 4 1.6",
       "4", "30", "4 30 0.8 0 0 0", "6 null 1.2 8 4 1.6"},
  };
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  auto put = [&](long row, const char* prefix, const std::string& values) {
    std::istringstream in(values);
    for (const char* suffix : {"amount_", "weight_", "volume_"}) {
      std::string v;
      in >> v;
      w->dw_detail->SetItem(row, std::string(suffix) + prefix,
                            v == "null" ? rt::Value::Null(rt::Type::Decimal) : D(v));
    }
  };
  for (const auto& c : cases) {
    w->dw_detail->Retrieve({S(kBill1)});
    put(1, "plan", c.line_plan);
    put(1, "fact", c.line_fact);
    w->dw_detail->SetItem(1, "memo", S("源"));
    Split(*w, 1, c.amount, c.weight);
    ASSERT_EQ(w->dw_detail->RowCount(), 3) << c.name;
    EXPECT_EQ(Quantities(*w, 2), c.copy) << c.name;
    EXPECT_EQ(Quantities(*w, 1), c.rest) << c.name;
    EXPECT_EQ(w->dw_detail->GetRow(), 1) << c.name;
    // Everything else is the line's: space, batch, spec, memo.
    EXPECT_EQ(w->dw_detail->GetItemString(2, "space_id"), "SP1") << c.name;
    EXPECT_EQ(w->dw_detail->GetItemString(2, "batch_no"), "B1") << c.name;
    EXPECT_EQ(w->dw_detail->GetItemString(2, "memo"), "源") << c.name;
    EXPECT_EQ(w->dw_detail->GetItemString(3, "materiel_code"), "M2") << c.name;
  }
}

TEST_F(PickingSplit, OnlyControlSOnALineWithAPlannedAmountSplits) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  Split(*w, 2, nullptr);  // cancelled in the dialog
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  // No dialog opens for these.
  ui.OnModal("w_split", [&](rt::ui::Window& dialog) {
    ADD_FAILURE() << "the split dialog opened";
    ui.Click(*dynamic_cast<w_split&>(dialog).cb_cancel);
  });
  for (int flags : {0, rt::ui::key::kShift, rt::ui::key::kControl | rt::ui::key::kShift}) {
    ui.PressKey(*w->dw_detail, 'S', flags);
  }
  w->dw_detail->SetItem(2, "amount_plan", Null());
  ui.ClickRow(*w->dw_detail, 2, "memo");
  ui.PressKey(*w->dw_detail, 'S', rt::ui::key::kControl);
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  EXPECT_TRUE(w->dw_detail->GetItem(2, "amount_plan").IsNull());
}

TEST_F(PickingSplit, SplitLinesAreStoredAndTheirLocksFollow) {
  w_picking_outstock* w = OpenBill(kBill1);
  ASSERT_NE(w, nullptr);
  Split(*w, 1, "4");
  FillPicked(*w);
  w->dw_detail->SetItem(2, "space_id", S("SP2"));
  ui.PressTool(*w->ole_1, "btsave");
  ASSERT_TRUE(w->ib_save_success);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = ?", {S(kBill1)}), 3);
  EXPECT_EQ(Lock("SP1", "M1"), "6/3");
  EXPECT_EQ(Lock("SP2", "M1"), "4/2");
  EXPECT_EQ(w->dw_prepare_outstock_detail->RowCount(), 3);
}

}  // namespace
