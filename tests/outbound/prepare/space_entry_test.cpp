// tests/outbound/prepare/space_entry_test.cpp: giving a line its space: a typed fragment is
// completed through the space chooser; a double-click takes space, spec and batch from chosen
// stock, asking whether to split when that stock is short, and refuses stock it cannot use.
#include <gtest/gtest.h>

#include "prepare_fixture.hpp"

namespace {

class SpaceEntry : public PrepareTest {
 protected:
  w_prepare_outstock* LoadNotice() {
    InsertTwoLineNotice();
    return OpenAndLoad(1);
  }
  // The quantities of a line: "amount/weight/volume".
  std::string Plan(w_prepare_outstock& w, long row) {
    return Dec(*w.dw_detail, row, "amount_plan") + "/" + Dec(*w.dw_detail, row, "weight_plan") +
           "/" + Dec(*w.dw_detail, row, "volume_plan");
  }
  std::string Place(w_prepare_outstock& w, long row) {
    return Text(*w.dw_detail, row, "space_id") + "/" + Text(*w.dw_detail, row, "spec") + "/" +
           Text(*w.dw_detail, row, "batch_no");
  }
};

TEST_F(SpaceEntry, ATypedFragmentIsCompletedByTheChooser) {
  w_prepare_outstock* w = LoadNotice();
  ASSERT_NE(w, nullptr);
  ui.TypeInto(*w->dw_detail, 1, "space_id", "B-");  // one match: answered at once
  EXPECT_EQ(Text(*w->dw_detail, 1, "space_id"), "B-01");
  EXPECT_TRUE(w->ole_1->Tool("btsave")->enabled());

  ui.OnModal("w_selectspace", [&](rt::ui::Window& d) {
    auto& chooser = dynamic_cast<w_selectspace&>(d);
    EXPECT_EQ(chooser.dw_list->RowCount(), 2);
    ui.DoubleClickRow(*chooser.dw_list, 2);
  });
  ui.TypeInto(*w->dw_detail, 2, "space_id", "A-");
  EXPECT_EQ(Text(*w->dw_detail, 2, "space_id"), "A-02");

  ui.OnModal("w_selectspace", [&](rt::ui::Window& d) {
    ui.Click(*dynamic_cast<w_selectspace&>(d).cb_close);
  });
  ui.TypeInto(*w->dw_detail, 2, "space_id", "XYZ");  // no match, closed: the text stays
  EXPECT_EQ(Text(*w->dw_detail, 2, "space_id"), "XYZ");
  EXPECT_EQ(Place(*w, 1), "B-01/S1/B1");  // spec and batch untouched

  ui.TypeInto(*w->dw_detail, 1, "amount_plan", "7");  // other columns open nothing
  EXPECT_EQ(Plan(*w, 1), "7/5/2");                    // and recompute nothing
}

TEST_F(SpaceEntry, StockThatCoversTheLineOnlyGivesSpaceSpecAndBatch) {
  w_prepare_outstock* w = LoadNotice();
  ASSERT_NE(w, nullptr);
  Exec("UPDATE b_outstock SET accept_customer = 'C2'");
  w->dw_head->Retrieve({S("OS2607010001")});
  w->dw_detail->SetItem(1, "spec", S("S9"));
  ChooseStock(*w, 1, "A-01", "10", "5");  // equal is enough
  EXPECT_EQ(StockChooserStub::opened_with.materiel, "M1");
  EXPECT_EQ(StockChooserStub::opened_with.customer, "C2");  // the consignee
  EXPECT_EQ(StockChooserStub::opened_with.batch_no, "B1");
  EXPECT_EQ(StockChooserStub::opened_with.spec, "S9");
  EXPECT_EQ(Place(*w, 1), "A-01/S1/B1");
  EXPECT_EQ(Plan(*w, 1), "10/5/2");
  EXPECT_EQ(w->dw_detail->RowCount(), 2);

  // Short in amount while the weight-or-volume suffices: no question (the lock says why later).
  ChooseStock(*w, 1, "A-02", "3", "5");
  EXPECT_EQ(Text(*w->dw_detail, 1, "space_id"), "A-02");
  EXPECT_EQ(Plan(*w, 1), "10/5/2");

  StockChooserStub::answer.reset();  // closed without a choice: nothing
  ui.DoubleClickRow(*w->dw_detail, 1, "space_id");
  EXPECT_EQ(Text(*w->dw_detail, 1, "space_id"), "A-02");
  ui.DoubleClickRow(*w->dw_detail, 1, "memo");  // another column opens nothing
  EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(SpaceEntry, ShortStockAsksAndSplitsOrCutsTheLine) {
  struct Case {
    const char* name;
    long row;              // 1: M1 by weight (10/5/2); 2: M2 by volume (4/0.4/12)
    const char* set;       // a column of the line emptied first, "" none
    const char* a;         // the chosen row's free amount
    const char* w;         // and free weight-or-volume
    int answer;            // 1 yes, 2 no, 3 cancel; 0: no question expected
    const char* line;      // the line afterwards "amount/weight/volume"
    const char* place;     // its space/spec/batch
    const char* copy;      // the new line below it, "" none
  } cases[] = {
      {"yes splits by the ratio", 1, "", "4", "2", 1, "4/2/0.8", "A-01/S1/B1", "6/3/1.2"},
      {"no cuts the weight of goods by weight", 1, "", "4", "2", 2, "4/2/2", "A-01/S1/B1", ""},
      {"no cuts the volume of goods by volume", 2, "", "1", "3", 2, "1/0.4/3", "A-01/S1/B1", ""},
      {"cancel keeps the line as it was", 1, "", "4", "2", 3, "10/5/2", "/S1/B1", ""},
      {"an empty weight leaves the amount to decide", 1, "weight_plan", "4", "9", 1,
       "4/null/0.8", "A-01/S1/B1", "6/null/1.2"},
      {"an empty amount is never short", 1, "amount_plan", "4", "2", 0, "null/5/2", "A-01/S1/B1",
       ""},
      {"the volume does not count for goods by weight", 1, "", "4", "6", 0, "10/5/2",
       "A-01/S1/B1", ""},
      {"a share that does not come out even", 2, "", "1", "0.1", 1, "1/0.1/3", "A-01/S1/B1",
       "3/0.3/9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM b_outstock");
    Exec("DELETE FROM b_outstock_detail");
    w_prepare_outstock* w = LoadNotice();
    ASSERT_NE(w, nullptr);
    if (*c.set) w->dw_detail->SetItem(c.row, c.set, Null());
    if (c.answer != 0) ui.ExpectBox("不够出库计划数量,是否需拆分？", c.answer);
    ChooseStock(*w, c.row, "A-01", c.a, c.w);
    EXPECT_EQ(Plan(*w, c.row), c.line);
    EXPECT_EQ(Place(*w, c.row), c.place);
    EXPECT_EQ(w->dw_detail->RowCount(), *c.copy ? 3 : 2);
    if (*c.copy) {
      EXPECT_EQ(Plan(*w, c.row + 1), c.copy);
      EXPECT_EQ(Text(*w->dw_detail, c.row + 1, "space_id"), "");  // the line's former space
      EXPECT_EQ(Text(*w->dw_detail, c.row + 1, "materiel_code"),
                Text(*w->dw_detail, c.row, "materiel_code"));
    }
    rt::ui::WindowRegistry::Instance().CloseAll();
  }
}

TEST_F(SpaceEntry, TheQuestionNamesTheFreeStockExactly) {
  w_prepare_outstock* w = LoadNotice();
  ASSERT_NE(w, nullptr);
  ui.ExpectBox("所选仓位数量为：", 3);
  ChooseStock(*w, 1, "A-01", "4.5", "2.25");
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].title, "重要提示");
  EXPECT_EQ(ui.boxes()[0].buttons, rt::ui::Buttons::YesNoCancel);
  EXPECT_EQ(ui.boxes()[0].default_button, 1);
  EXPECT_EQ(ui.boxes()[0].text,
            "所选仓位数量为：4.5，重量为：2.25不够出库计划数量,是否需拆分？\t\t\t\t\t\t\t\t\t\n"
            "(是)选择该仓位，按比率拆分明细 \t\t\t\t\t\t\t\t\t\n"
            "(否)选择仓位，不拆分，修改计划数 \t\t\t\t\t\t\t\t\t\n"
            "(取消)不选择仓位，不拆分");
}

TEST_F(SpaceEntry, StockWithoutFreeAmountOrInAnotherUnitIsRefused) {
  w_prepare_outstock* w = LoadNotice();
  ASSERT_NE(w, nullptr);
  ui.ExpectBox("所选仓位没有可用库存,不能选择!", 1);
  ChooseStock(*w, 1, "A-01", "0", "0");
  ui.ExpectBox("所选仓位没有可用库存,不能选择!", 1);
  ChooseStock(*w, 1, "A-01", "-2", "0");
  ui.ExpectBox("所选库存的单位与明细的单位不同,不能选择!", 1);
  ChooseStock(*w, 1, "A-01", "20", "20", "U2");
  EXPECT_EQ(Text(*w->dw_detail, 1, "space_id"), "");
  EXPECT_EQ(Plan(*w, 1), "10/5/2");
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  // A line without a unit takes stock of any unit.
  w->dw_detail->SetItem(1, "unit_id", Null());
  ChooseStock(*w, 1, "A-01", "20", "20", "U2");
  EXPECT_EQ(Text(*w->dw_detail, 1, "space_id"), "A-01");
}

TEST_F(SpaceEntry, AFailedFeeUnitReadChangesNothingAndSaysSo) {
  w_prepare_outstock* w = LoadNotice();
  ASSERT_NE(w, nullptr);
  Exec("ALTER TABLE c_materiel RENAME TO c_materiel_gone");
  ui.ExpectBox("读取物料计费单位失败! error:", 1);
  ChooseStock(*w, 1, "A-01", "4", "2");
  EXPECT_EQ(Text(*w->dw_detail, 1, "space_id"), "");
  EXPECT_EQ(w->dw_detail->RowCount(), 2);
  Exec("ALTER TABLE c_materiel_gone RENAME TO c_materiel");
}

}  // namespace
