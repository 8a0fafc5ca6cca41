// tests/outbound/notice/save_refusals_test.cpp: the save check's refusals, as a table: only the
// first failure is reported, nothing is stored, and the clerk is told exactly what to fix.
#include <functional>

#include <gtest/gtest.h>

#include "host/functions/globals.hpp"
#include "notice_fixture.hpp"
#include "platform/value/clock.hpp"

namespace {

using SaveRefusals = NoticeTest;

// Every case saves a fresh notice of OR1, which brings two lines and two containers, after
// damaging it in one or more places. The cases share one database, so the zero counts at the end
// of a case also give the next one a clean start.
TEST_F(SaveRefusals, FirstFailingCheckRefusesAndStoresNothing) {
  struct Case {
    const char* name;
    // Runs after the order copy and before the save, so it may address lines and containers by row
    // number.
    std::function<void(w_outstock&)> spoil;
    std::vector<std::string> boxes;  // in order
    long focus_row;                  // the line the cursor is put on, 0 = not checked
    // Cases that leave this out are checked against the amount column; with focus_row 0 it is not
    // looked at.
    const char* focus_column = "amount_plan";
  } cases[] = {
      {"empty head column", [](w_outstock& w) { w.dw_head->SetItem(1, "driver", Null()); },
       {"第1行司机不能为空!"}, 0},
      {"head reported before lines",
       [](w_outstock& w) {
         w.dw_head->SetItem(1, "truck_no", S("  "));
         w.dw_detail->SetItem(1, "spec", Null());
       },
       {"第1行车牌号码不能为空!"}, 0},
      {"only the first failing line",
       [](w_outstock& w) {
         w.dw_detail->RowsCopy(1);  // three lines now
         w.dw_detail->SetItem(2, "unit_id", Null());
         w.dw_detail->SetItem(3, "amount_plan", D("-1"));
       },
       {"第2行数量单位不能为空!"}, 0},
      {"negative planned amount", [](w_outstock& w) { w.dw_detail->SetItem(2, "amount_plan", D("-3")); },
       {"请填写物料的计划数量，再保存"}, 2},
      {"planned amount of exactly 0", [](w_outstock& w) { w.dw_detail->SetItem(1, "amount_plan", D("0")); },
       {"请填写物料的计划数量，再保存"}, 1},
      {"negative planned weight", [](w_outstock& w) { w.dw_detail->SetItem(2, "weight_plan", D("-5")); },
       {"请填写物料的计划数量，再保存"}, 2, "weight_plan"},
      {"negative planned volume", [](w_outstock& w) { w.dw_detail->SetItem(1, "volume_plan", D("-0.0001")); },
       {"请填写物料的计划数量，再保存"}, 1, "volume_plan"},
      {"container number twice",
       [](w_outstock& w) { w.dw_container->SetItem(2, "containerid", S(" CN1 ")); },
       {"第1行和第2行箱号重复", "保存箱号信息失败"}, 0},
      {"container type missing",
       [](w_outstock& w) { w.dw_container->SetItem(2, "ctype", Null()); },
       {"第2行箱型不能为空!", "保存箱号信息失败"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the window spoiled by the case before would still be open when OpenNotice looks
    // one up by name.
    rt::ui::WindowRegistry::Instance().CloseAll();
    w_outstock* w = OpenNotice();
    ASSERT_NE(w, nullptr);
    AddFromOrder(*w, "OR1");
    c.spoil(*w);
    ui.ClearLog();
    for (const std::string& box : c.boxes) ui.ExpectBox(box, 1);
    ui.PressTool(*w->ole_1, "btsave");
    // Comparing the whole list catches an extra box or a wrong order. Container faults give two
    // boxes, the cause and then the failed container save.
    EXPECT_EQ(ui.BoxTexts(), c.boxes);
    EXPECT_FALSE(w->ib_save_success);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail"), 0);
    // Containers are counted too, as their rows can be committed before the head and could be left
    // without a bill.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_container"), 0);
    if (c.focus_row > 0) {
      EXPECT_EQ(w->dw_detail->GetRow(), c.focus_row);
      EXPECT_EQ(w->dw_detail->GetColumnName(), c.focus_column);
    }
  }
}

// The event is triggered directly, since the save must cope with an empty head whatever state the
// tool is in.
TEST_F(SaveRefusals, NoHeadRowIsRefusedSilently) {
  w_outstock* w = OpenNotice();
  w->TriggerEvent("ue_save");
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_TRUE(ui.BoxTexts().empty());
}

TEST_F(SaveRefusals, RefusedContainersKeepTheDrawnIdForTheNextSave) {
  w_outstock* w = OpenNotice();
  AddFromOrder(*w, "OR1");
  SaveRefusedByDuplicateContainers(*w);
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607030001");
  // The drawn id has reached the lines as well as the head, although nothing was stored.
  EXPECT_EQ(Text(*w->dw_detail, 2, "outstock_id"), "OS2607030001");
  w->dw_container->SetItem(2, "containerid", S("CN9"));
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_container WHERE billid = 'OS2607030001'"), 2);
  // Saving the stored bill again keeps its id and the print tool and list as they were.
  w->ole_1->Tool("btprint")->SetEnabled(false);  // to see that a re-save leaves it alone
  // A new time and user make the second save recognisable: the count below finds the head only if
  // it was stamped again, even though the edit was to a line's memo.
  rt::Clock::SetFixed(rt::DateTime{rt::Date{2026, 7, 3}, 10, 0, 0});
  gs_user_id = "clerk2";
  ui.TypeInto(*w->dw_detail, 1, "memo", "再存");
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_FALSE(w->ole_1->Tool("btprint")->enabled());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock WHERE billid = 'OS2607030001' AND "
                  "operator = 'clerk2' AND operate_time = '2026-07-03 10:00:00'"),
            1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE memo = '再存'"), 1);
}

}  // namespace
