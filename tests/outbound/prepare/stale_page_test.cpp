// tests/outbound/prepare/stale_page_test.cpp: a preparation page read before another window
// changed the notice's lines confirms nothing: the locks would follow the page, not the bill.
#include <gtest/gtest.h>

#include "prepare_fixture.hpp"

namespace {

using StalePage = PrepareTest;

TEST_F(StalePage, LinesChangedElsewhereSinceTheReadRefuseTheConfirm) {
  struct Case {
    const char* name;
    const char* meanwhile;  // what the notice window (or another program) stored
    const char* first = nullptr;  // the lines as the page reads them, when not the two below
    bool stock_for_the_change = true;  // the bill as changed can be confirmed once read again
  } cases[] = {
      {"an amount", "UPDATE b_outstock_detail SET amount_plan = 3, weight_plan = 1.5 "
                    "WHERE materiel_code = 'M1'"},
      {"a line deleted", "DELETE FROM b_outstock_detail WHERE materiel_code = 'M2'"},
      {"a line added", "INSERT INTO b_outstock_detail (outstock_id, materiel_code, space_id, "
                       "unit_id, amount_plan, weight_plan, volume_plan, unit_status, batch_no, "
                       "spec) VALUES ('OS2607010001', 'M1', 'A-02', 'U1', 5, 2.5, 1, 'U1', 'B1', "
                       "'S1')"},
      {"a space", "UPDATE b_outstock_detail SET space_id = 'A-02' WHERE materiel_code = 'M1'"},
      // Values are compared one by one: a "|" moved from one value into the next is a change.
      {"a '|' moved into the unit", "UPDATE b_outstock_detail SET unit_id = 'U1|B', batch_no = '1' "
                                     "WHERE materiel_code = 'M1'",
       "UPDATE b_outstock_detail SET batch_no = 'B|1' WHERE materiel_code = 'M1'", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM b_outstock_detail");
    InsertTwoLineNotice();
    Exec("UPDATE b_outstock_detail SET space_id = CASE materiel_code WHEN 'M1' THEN 'A-01' "
         "ELSE 'B-01' END");
    if (c.first != nullptr) Exec(c.first);
    w_prepare_outstock* w = OpenAndLoad(1);
    ASSERT_NE(w, nullptr);
    Exec(c.meanwhile);
    ui.ExpectBox("单据OS2607010001的明细已在别处修改,请重新读取后再确认!", 1);
    ui.PressTool(*w->ole_1, "btconfirm");
    EXPECT_EQ(StatusOf("OS2607010001"), "1");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM b_stock_sum WHERE lock_num <> 0 OR lock_weight <> 0"), 0);
    EXPECT_FALSE(sqlca.InTransaction());
    EXPECT_EQ(Text(*w->dw_head, 1, "status"), "1");

    // Read again, the page confirms what the bill now holds.
    if (c.stock_for_the_change) {
      ui.PressTool(*w->ole_1, "btquery");
      ui.ClickRow(*w->dw_list2, 1, "billid");
      ui.PressTool(*w->ole_1, "btconfirm");
      EXPECT_EQ(StatusOf("OS2607010001"), "2");
      EXPECT_EQ(LockDriftText(), "");
    }
    rt::ui::WindowRegistry::Instance().CloseAll();
    Exec("UPDATE b_stock_sum SET lock_num = 0, lock_weight = 0");
    Exec("DELETE FROM b_outstock");
  }
}

}  // namespace
