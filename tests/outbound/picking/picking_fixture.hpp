// tests/outbound/picking/picking_fixture.hpp: PickingTest, the picking window on a small data set.
//
// Client C1 (confirmation "1") owns M1 (charged by weight, "001") and M2 (by volume, "002"); C3
// (confirmation "0") owns M3, which has no c_materiel fee unit. One unit U1 of M1 weighs 0.5 t and
// measures 2 m3, of M2 0.1 t and 3 m3. Spaces SP1, SP2 and SP10 (SP1 is part of SP10's id). Bill
// OS2607010001 of C1 (order OR1) has two prepared lines on SP1, OS2607010002 of C3 (OR3) one on
// SP2; the stock on SP1 and SP2 holds exactly their locks, and the same batch of M1 lies on SP2
// too. The ledger check of WmsTest proves after every test that the locks still match the lines.
#pragma once

#include <string>

#include "outbound/picking/w_picking_outstock.hpp"
#include "outbound/space/w_selectspace.hpp"
#include "outbound/space/w_split.hpp"
#include "platform/ui/registry.hpp"
#include "tests/support/fixture.hpp"

class PickingTest : public WmsTest {
 protected:
  static constexpr const char* kBill1 = "OS2607010001";  // C1, lines on SP1
  static constexpr const char* kBill3 = "OS2607010002";  // C3, a line on SP2

  void SetUp() override {
    WmsTest::SetUp();
    Register<w_picking_outstock>("w_picking_outstock");
    Register<w_selectspace>("w_selectspace");
    Register<w_split>("w_split");
    Seed();
  }

  void Seed() {
    Exec("INSERT INTO c_customer (id, name, if_check) VALUES ('C1', '客户一', '1'), "
         "('C3', '客户三', '0'), ('C10', '客户十', '1')");
    Exec("INSERT INTO c_materiel (materiel_code, materiel_name_cn, fee_unit, customer) VALUES "
         "('M1', '钢板', '001', 'C1'), ('M2', '泡沫', '002', 'C1'), ('M10', '木箱', '002', 'C10')");
    Exec("INSERT INTO c_unit (unit_id, unit_name) VALUES ('U1', '件')");
    Exec("INSERT INTO c_materiel_unit (materiel_code, unit_id, weight, volume) VALUES "
         "('M1', 'U1', 0.5, 2), ('M2', 'U1', 0.1, 3), ('M3', 'U1', 1, 4)");
    Exec("INSERT INTO c_employee (id, name) VALUES ('E1', '赵师傅')");
    Exec("INSERT INTO c_space (id, name, section_id) VALUES ('SP1', '一号位', 'S1'), "
         "('SP2', '二号位', 'S1'), ('SP10', '十号位', 'S1')");
    // Locked as the two bills' lines hold them: M1 by weight, M2 and M3 by volume.
    Exec("INSERT INTO b_stock_sum (space_id, materiel_code, batchno, spec, unit_id, stock_num, "
         "stock_weight, lock_num, lock_weight) VALUES "
         "('SP1', 'M1', 'B1', 'S1', 'U1', 100, 50, 10, 5), "
         "('SP2', 'M1', 'B1', 'S1', 'U1', 100, 50, 0, 0), "
         "('SP1', 'M2', 'B2', 'S2', 'U1', 100, 300, 4, 12), "
         "('SP2', 'M3', 'B3', 'S3', 'U1', 20, 80, 2, 8), "
         "('SP10', 'M10', 'B9', 'S9', 'U1', 10, 10, 0, 0)");
    InsertOrder("OR1", "C1", "2026-06-30 08:00:00", 10);
    InsertOrder("OR3", "C3", "2026-06-01 08:00:00", 5);
    InsertBill(kBill1, "OR1", "C1");
    InsertBill(kBill3, "OR3", "C3");
    InsertLine(kBill1, "M1", "SP1", "10", "5", "20", "B1", "S1");
    InsertLine(kBill1, "M2", "SP1", "4", "0.4", "12", "B2", "S2");
    InsertLine(kBill3, "M3", "SP2", "2", "2", "8", "B3", "S3");
    Exec("INSERT INTO b_outstock_container (billid, containerid, ctype) VALUES "
         "(?, 'CN1', '20GP'), (?, 'CN2', '40GP')",
         {S(kBill1), S(kBill1)});
  }

  void InsertOrder(const std::string& id, const std::string& customer,
                   const std::string& order_time, long valid_period) {
    Exec("INSERT INTO b_outorder (billid, customer_billid, customer, order_time, valid_period) "
         "VALUES (?, ?, ?, ?, ?)",
         {S(id), S("PO-" + id), S(customer), S(order_time), rt::Value::FromLong(valid_period)});
  }

  void InsertBill(const std::string& billid, const std::string& order,
                  const std::string& customer, const std::string& status = "2") {
    Exec("INSERT INTO b_outstock (billid, order_id, customer, accept_customer, status, pay_type, "
         "if_pay_later, if_pay_now) VALUES (?, ?, ?, ?, ?, '1', '1', '0')",
         {S(billid), S(order), S(customer), S(customer), S(status)});
  }

  void InsertLine(const std::string& billid, const std::string& material,
                  const std::string& space, const std::string& amount, const std::string& weight,
                  const std::string& volume, const std::string& batch, const std::string& spec) {
    Exec("INSERT INTO b_outstock_detail (outstock_id, materiel_code, space_id, unit_id, "
         "amount_plan, weight_plan, volume_plan, unit_status, batch_no, spec) VALUES "
         "(?, ?, ?, 'U1', ?, ?, ?, 'U1', ?, ?)",
         {S(billid), S(material), S(space), D(amount), D(weight), D(volume), S(batch), S(spec)});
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

  std::string Status(const std::string& billid) {
    return Scalar("SELECT status FROM b_outstock WHERE billid = ?", {S(billid)}).ToText();
  }

  static std::string Dec(const rt::ui::DataWindow& dw, long row, const std::string& column) {
    rt::Value v = dw.GetItem(row, column);
    return v.IsNull() ? "null" : v.AsDecimal().Normalized().ToString();
  }
};
