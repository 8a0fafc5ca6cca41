// tests/outbound/picking/picking_fixture.hpp: PickingTest, two prepared bills on BillTest's data.
//
// Bill OS2607010001 of C1 (confirmation "1", order OR1) has two lines on SP1: 10 of M1 (by
// weight) and 4 of M2 (by volume). OS2607010002 of C3 (confirmation "0", order OR2, run out) has
// 2 of M3 on SP2, a material without c_materiel row (so by volume). The stock holds exactly their
// locks, and M1's batch lies on SP2 too. Spaces SP1, SP2 and SP10 exist (SP1 is part of SP10's
// id). WmsTest's ledger check proves after every test that the locks still match the lines.
#pragma once

#include <string>

#include "outbound/picking/w_picking_outstock.hpp"
#include "outbound/space/w_selectspace.hpp"
#include "outbound/space/w_split.hpp"
#include "platform/ui/registry.hpp"
#include "tests/outbound/bill_fixture.hpp"

class PickingTest : public BillTest {
 protected:
  static constexpr const char* kBill1 = "OS2607010001";  // C1, order OR1, lines on SP1
  static constexpr const char* kBill3 = "OS2607010002";  // C3, order OR2, a line on SP2

  void SetUp() override {
    BillTest::SetUp();
    Register<w_picking_outstock>("w_picking_outstock");
    Register<w_selectspace>("w_selectspace");
    Register<w_split>("w_split");
    SeedPicking();
  }

  void SeedPicking() {
    Exec("INSERT INTO c_customer (id, name, if_check) VALUES ('C3', '客户三', '0')");
    Exec("INSERT INTO c_materiel_unit (materiel_code, unit_id, weight, volume) VALUES "
         "('M3', 'U1', 1, 4)");
    Exec("INSERT INTO c_employee (id, name) VALUES ('E1', '赵师傅')");
    Exec("INSERT INTO c_space (id, name, section_id) VALUES ('SP1', '一号位', 'S1'), "
         "('SP2', '二号位', 'S1'), ('SP10', '十号位', 'S1')");
    // Locked as the two bills' lines hold them: M1 by weight, M2 and M3 (no fee unit) by volume.
    Exec("UPDATE b_stock_sum SET stock_weight = 50, lock_num = 10, lock_weight = 5 "
         "WHERE space_id = 'SP1' AND materiel_code = 'M1'");
    Exec("UPDATE b_stock_sum SET stock_weight = 300, lock_num = 4, lock_weight = 12 "
         "WHERE space_id = 'SP1' AND materiel_code = 'M2'");
    InsertStock("SP2", "M1", "B1", "S1", "100", "50");
    InsertStock("SP2", "M3", "B3", "S3", "20", "80", "2", "8");
    Exec("UPDATE b_outorder SET customer = 'C3' WHERE billid = 'OR2'");
    InsertBill(kBill1, "OR1", "2");
    InsertBill(kBill3, "OR2", "2");
    Exec("UPDATE b_outstock SET accept_customer = customer");
    Exec("UPDATE b_outstock SET customer = 'C3', accept_customer = 'C3' WHERE billid = ?",
         {S(kBill3)});
    InsertLine(kBill1, Line{});
    InsertLine(kBill1, PlannedLine("M2", "SP1", "B2", "S2", "4", "0.4", "12"));
    InsertLine(kBill3, PlannedLine("M3", "SP2", "B3", "S3", "2", "2", "8"));
    Exec("INSERT INTO b_outstock_container (billid, containerid, ctype) VALUES "
         "(?, 'CN1', '20GP'), (?, 'CN2', '40GP')",
         {S(kBill1), S(kBill1)});
  }

  static Line PlannedLine(const char* material, const char* space, const char* batch,
                          const char* spec, const char* amount, const char* weight,
                          const char* volume) {
    Line line;
    line.materiel_code = material;
    line.space_id = space;
    line.batch_no = batch;
    line.spec = spec;
    line.amount_plan = amount;
    line.weight_plan = weight;
    line.volume_plan = volume;
    return line;
  }

  w_picking_outstock* OpenPicking() {
    rt::ui::MenuItem* item = m_main().Item("m_出库管理")->Item("m_出库拣货");
    EXPECT_NE(item, nullptr);
    if (item == nullptr || !item->enabled()) return nullptr;
    ui.ChooseMenuItem(*item);
    return rt::ui::FindOpenAs<w_picking_outstock>("w_picking_outstock");
  }

  // Opens the window and shows `billid` on the detail page.
  w_picking_outstock* OpenBill(const std::string& billid) {
    w_picking_outstock* w = OpenPicking();
    if (w == nullptr) return nullptr;
    ui.SelectTab(*w->tab_1, 2);
    for (long row = 1; row <= w->dw_list2->RowCount(); ++row) {
      if (w->dw_list2->GetItemString(row, "billid") == billid) ui.ClickRow(*w->dw_list2, row, "billid");
    }
    EXPECT_EQ(w->dw_head->GetItemString(1, "billid"), billid);
    return w;
  }

  // Keeper and pick time, and every line's actual amount equal to its plan: a bill that passes.
  void FillPicked(w_picking_outstock& w) {
    w.dw_head->SetItem(1, "sort_man", S("E1"));
    w.dw_head->SetItem(1, "sort_time", rt::Value::FromDateTime(rt::DateTime{{2026, 7, 3}, 9, 0, 0}));
    for (long row = 1; row <= w.dw_detail->RowCount(); ++row) {
      w.dw_detail->SetItem(row, "amount_fact", w.dw_detail->GetItem(row, "amount_plan"));
    }
  }

  // lock_num / lock_weight of a stock row, as "10/5".
  std::string Lock(const std::string& space, const std::string& material) {
    return DecimalText("SELECT lock_num FROM b_stock_sum WHERE space_id = ? AND materiel_code = ?",
                       {S(space), S(material)}) +
           "/" +
           DecimalText("SELECT lock_weight FROM b_stock_sum WHERE space_id = ? AND materiel_code = ?",
                       {S(space), S(material)});
  }
};
