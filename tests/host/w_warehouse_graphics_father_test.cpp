// tests/host/w_warehouse_graphics_father_test.cpp: the floor plan holds the warehouse's spaces
// with their status, marks a clicked space, fills sle_id and shows what the space holds.
#include "host/frame/w_warehouse_graphics_father.hpp"
#include "tests/support/fixture.hpp"

TEST_F(WmsTest, FloorPlan_DrawMarkAndShowStatus) {
  Exec("INSERT INTO c_warehouse (id, name) VALUES ('W1', '一号库'), ('W2', '二号库')");
  Exec("INSERT INTO c_section (id, name, warehouse) VALUES ('S1', 'A区', 'W1'), ('S2', 'B区', 'W2')");
  Exec("INSERT INTO c_space (id, name, section_id, xpos, ypos, length, width, if_lock) VALUES"
       " ('A-01', 'A01', 'S1', 0, 0, 2, 3, '0'), ('A-02', 'A02', 'S1', 2, 0, 2, 3, '1'),"
       " ('A-03', 'A03', 'S1', 4, 0, 2, 3, '0'), ('B-01', 'B01', 'S2', 0, 0, 2, 3, '0')");
  Exec("INSERT INTO b_stock_sum (space_id, materiel_code, batchno, unit_id, stock_num, lock_num)"
       " VALUES ('A-01', 'M1', 'B1', '001', 10, 2)");

  // The plan is modal; the script plays the clerk inside it.
  ui.OnModal("w_warehouse_graphics_father", [&](rt::ui::Window& win) {
    auto& plan = dynamic_cast<w_warehouse_graphics_father&>(win);
    ASSERT_EQ(plan.wf_draw_warehouse("W1"), 3);
    EXPECT_EQ(plan.is_warehouse_id, "W1");
    EXPECT_EQ(plan.dw_select_warehouse->GetItemString(1, "id"), "W1");
    using S = w_warehouse_graphics_father::SpaceStatus;
    EXPECT_EQ(plan.wf_plan()[0].status, S::Stocked);
    EXPECT_EQ(plan.wf_plan()[1].status, S::Locked);
    EXPECT_EQ(plan.wf_plan()[2].status, S::Empty);

    plan.wf_click_space("A-01");
    EXPECT_EQ(plan.sle_id->text(), "A-01");
    EXPECT_TRUE(plan.wf_plan()[0].marked);
    EXPECT_NE(plan.st_status->text().find("库存 10 锁定 2"), std::string::npos) << plan.st_status->text();
    // A stock row's space that this plan does not hold is still the space chosen: sle_id names
    // it (the chooser's select button needs it), and no space of the plan stays marked.
    EXPECT_EQ(plan.wf_setpoint("B-01"), -1);
    EXPECT_EQ(plan.sle_id->text(), "B-01");
    for (const auto& place : plan.wf_plan()) EXPECT_FALSE(place.marked) << place.id;

    // Choosing another warehouse in the selector draws it.
    plan.dw_select_warehouse->TriggerEvent("itemchanged", {1L, rt::ui::Dwo{"id"}, std::string("W2")});
    EXPECT_EQ(plan.is_warehouse_id, "W2");
    ASSERT_EQ(plan.wf_plan().size(), 1u);
    ui.Click(*plan.cb_close);
  });
  rt::ui::Open("w_warehouse_graphics_father");
  EXPECT_EQ(rt::ui::FindOpen("w_warehouse_graphics_father"), nullptr);
}

// A derived window (the stock chooser) puts its list below y 1750; nothing of the plan may lie there.
TEST_F(WmsTest, FloorPlan_LeavesTheLowerPartToTheDerivedWindow) {
  w_warehouse_graphics_father plan;
  for (const auto& control : plan.children()) {
    EXPECT_LE(control->y() + control->height(), 1750) << control->name();
  }
}
