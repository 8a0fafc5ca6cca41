// tests/host/functions_test.cpp: the global functions: f_checknull's answer and feedback,
// f_get_dw_status, f_unit_conversion and the filters' handling of bad texts.
#include "host/functions/globals.hpp"
#include "tests/host/test_bill_window.hpp"

// ---- f_checknull ----------------------------------------------------------------------------

TEST_F(BillWindowTest, CheckNull_FilledEmptyAndMissing) {
  w->dw_detail->InsertRow(0);  // row 2, after the bill's one line
  w->dw_detail->SetItem(2, "materiel_code", S("   "));
  struct Case {
    const char* name;
    const char* column;
    long row;
    int answer;
    const char* box;  // "" : no box
  } cases[] = {
      {"filled", "materiel_code", 1, 1, ""},
      {"blanks only", "materiel_code", 2, 0, "第2行品名不能为空!"},
      {"null", "space_id", 2, 0, "第2行仓位不能为空!"},
      {"missing row", "materiel_code", 7, 0, "第7行品名不能为空!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.ClearLog();
    if (*c.box) ui.ExpectBox(c.box, 1);
    EXPECT_EQ(f_checknull(w->dw_detail, c.column, c.row), c.answer);
    EXPECT_EQ(ui.boxes().size(), *c.box ? 1u : 0u);
    EXPECT_TRUE(ui.Verify());
  }
  // The cursor was put on the last empty cell that exists.
  EXPECT_EQ(w->dw_detail->GetRow(), 2);
  EXPECT_EQ(w->dw_detail->GetColumnName(), "space_id");
  EXPECT_EQ(w->ii_currentdw, 2);
}

// ---- f_get_dw_status -------------------------------------------------------------------------

TEST_F(BillWindowTest, GetDwStatus_AsksOnlyWithUnsavedChanges) {
  EXPECT_EQ(f_get_dw_status(w->dw_list2), 0);
  EXPECT_TRUE(ui.boxes().empty());

  struct Case {
    const char* name;
    int answer;
    int result;
  } cases[] = {{"yes drops", 1, 0}, {"no keeps", 2, 1}};
  w->dw_detail->DeleteRow(1);  // a pending deletion counts as a change
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.ExpectBox("数据已修改，是否放弃修改?", c.answer);
    EXPECT_EQ(f_get_dw_status(w->dw_list2), c.result);
  }
  EXPECT_EQ(ui.boxes().back().title, "提示");
  EXPECT_EQ(f_get_dw_status(nullptr), 0);
}

// ---- f_unit_conversion -----------------------------------------------------------------------

TEST_F(WmsTest, UnitConversion_KnownAndUnknown) {
  Exec("INSERT INTO c_materiel_unit (materiel_code, unit_id, weight, volume)"
       " VALUES ('M1', '001', 0.025, 0.04), ('M2', '001', NULL, 1.5)");
  struct Case {
    const char* name;
    rt::Value materiel, unit, fee;
    const char* expected;  // "null" for a null decimal
  } cases[] = {
      {"weight", S("M1"), S("001"), S("001"), "0.025"},
      {"volume", S("M1"), S("001"), S("002"), "0.04"},
      {"unknown unit", S("M1"), S("009"), S("001"), "null"},
      {"unknown material", S("M9"), S("001"), S("001"), "null"},
      {"null factor", S("M2"), S("001"), S("001"), "null"},
      {"other fee unit", S("M1"), S("001"), S("003"), "null"},
      {"null material", Null(), S("001"), S("001"), "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::Value v = f_unit_conversion(c.materiel, c.unit, c.fee);
    EXPECT_EQ(v.type(), rt::Type::Decimal);
    EXPECT_EQ(v.IsNull() ? std::string("null") : v.AsDecimal().Normalized().ToString(), c.expected);
  }
  // The caller's own statement outcome survives the lookup.
  (void)sqlca.Execute("UPDATE c_materiel_unit SET weight = 1 WHERE materiel_code = 'none'", {});
  ASSERT_EQ(sqlca.SQLCode, 100);
  f_unit_conversion("M1", "001", "001");
  EXPECT_EQ(sqlca.SQLCode, 100);
}

// ---- f_filter, f_filter_dwc ------------------------------------------------------------------

// A caller that only filters (the space chooser) still finds its view's rows.
TEST_F(WmsTest, Filter_RetrievesAControlThatHoldsNoRowYet) {
  Exec("INSERT INTO c_section (id, name) VALUES ('S1', 'a'), ('S2', 'b'), ('T1', 'c')");
  rt::ui::DataWindow dw("dw_sections");
  dw.SetDataObject("dddw_section");
  EXPECT_EQ(f_filter(&dw, "id like 'S%'"), 0);  // no transaction: nothing to read
  dw.SetTransObject(sqlca);
  EXPECT_EQ(f_filter(&dw, "id like 'S%'"), 2);
  EXPECT_EQ(dw.FilteredCount(), 1);
  EXPECT_EQ(f_filter(&dw, "id = 'T1'"), 1);
}

TEST_F(BillWindowTest, Filter_NullTextNarrowsNothingABadOneShowsNothing) {
  ASSERT_EQ(w->dw_list1->RowCount(), 2);
  EXPECT_EQ(f_filter(w->dw_list1, "memo = 'first'"), 1);
  EXPECT_EQ(f_filter(w->dw_list1, Null()), 2);
  EXPECT_EQ(f_filter(w->dw_list1, "memo = 'first'"), 1);
  // A control holding rows is never read again behind its owner's back: a new bill stays out.
  Exec("INSERT INTO b_outstock (billid, order_id, customer, status, memo) VALUES"
       " ('OS2607030003', 'OO1', 'C1', '1', 'third')");
  EXPECT_EQ(f_filter(w->dw_list1, Null()), 2);
  // A malformed condition never widens to every row.
  EXPECT_EQ(f_filter(w->dw_list1, "memo = = ("), -1);
  EXPECT_EQ(w->dw_list1->RowCount(), 0);
  EXPECT_EQ(f_filter(w->dw_list1, ""), 2);
  EXPECT_EQ(f_filter(nullptr, "x"), 0);

  rt::DataView* child = w->dw_detail->GetChild("materiel_code");
  ASSERT_NE(child, nullptr);
  long all = child->RowCount();
  EXPECT_EQ(f_filter_dwc(child, "1 = 0"), 1);
  EXPECT_EQ(child->RowCount(), 0);
  EXPECT_EQ(f_filter_dwc(child, Null()), 0);
  EXPECT_EQ(child->RowCount(), all);
  EXPECT_EQ(f_filter_dwc(nullptr, "x"), -1);
}

TEST_F(WmsTest, GetDate_ReadsTheClock) {
  EXPECT_EQ(f_getdate().ToString(), "2026-07-03 09:30:00");
}
