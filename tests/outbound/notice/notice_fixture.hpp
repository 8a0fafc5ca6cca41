// tests/outbound/notice/notice_fixture.hpp: NoticeTest, the notice window on a small data set.
//
// Client C1 owns M1 (charged by weight, "001") and M2 (by volume, "002"); one unit U1 weighs 0.5 t
// and measures 2 m3 of M1, 0.1 t and 3 m3 of M2. Order OR1 (client order PO-7) has two lines and
// two containers, OR2 one line and none. Tests open the window from the frame menu.
#pragma once

#include <string>

#include "outbound/notice/w_outstock.hpp"
#include "outbound/notice/w_print_outstock.hpp"
#include "platform/ui/registry.hpp"
#include "tests/support/fixture.hpp"

class NoticeTest : public WmsTest {
 protected:
  void SetUp() override {
    WmsTest::SetUp();
    Register<w_outstock>("w_outstock");
    Register<w_print_outstock>("w_print_outstock");
    Seed();
  }

  void Seed() {
    Exec("INSERT INTO c_customer (id, name, if_check) VALUES ('C1', '客户一', '1'), "
         "('C10', '客户十', '1')");
    Exec("INSERT INTO c_materiel (materiel_code, materiel_name_cn, fee_unit, customer) VALUES "
         "('M1', '钢板', '001', 'C1'), ('M2', '泡沫', '002', 'C1'), ('M10', '木箱', '002', 'C10')");
    Exec("INSERT INTO c_unit (unit_id, unit_name) VALUES ('U1', '件')");
    Exec("INSERT INTO c_materiel_unit (materiel_code, unit_id, weight, volume) VALUES "
         "('M1', 'U1', 0.5, 2), ('M2', 'U1', 0.1, 3)");
    Exec("INSERT INTO c_user (id, name) VALUES ('clerk1', '王')");
    Exec("INSERT INTO c_container_type (ctype) VALUES ('20GP'), ('40GP')");
    Exec("INSERT INTO b_stock_sum (space_id, materiel_code, batchno, spec, unit_id, stock_num) "
         "VALUES ('SP1', 'M1', 'B1', 'S1', 'U1', 100), ('SP1', 'M2', 'B2', 'S2', 'U1', 100), "
         "('SP2', 'M10', 'B9', 'S9', 'U1', 100)");
    InsertOrder("OR1", "PO-7", "2026-06-30 08:00:00", 10);
    Exec("INSERT INTO b_outorder_detail (billid, materiel_code, batch_no, spec, unit_id, amount, "
         "weight, volume, truck_no, memo) VALUES "
         "('OR1', 'M1', 'B1', 'S1', 'U1', 10, 5, 20, '沪A1', '一'), "
         "('OR1', 'M2', 'B2', 'S2', 'U1', 4, 0.4, 12, '沪A1', '二')");
    Exec("INSERT INTO b_outorder_container (billid, containerid, ctype) VALUES "
         "('OR1', 'CN1', '20GP'), ('OR1', 'CN2', '40GP')");
    InsertOrder("OR2", "PO-8", "2026-06-01 08:00:00", 1);
    Exec("INSERT INTO b_outorder_detail (billid, materiel_code, batch_no, spec, unit_id, amount, "
         "weight, volume) VALUES ('OR2', 'M2', 'B2', 'S2', 'U1', 7, 0.7, 21)");
  }

  void InsertOrder(const std::string& id, const std::string& customer_billid,
                   const std::string& order_time, long valid_period) {
    Exec("INSERT INTO b_outorder (billid, customer_billid, customer, order_time, valid_period, "
         "truck_type, pick_man, pick_corp, truck_no, driver, driver_phone, if_pay_now, pay_type, "
         "memo, if_manu_fee, manu_request) VALUES (?, ?, 'C1', ?, ?, '1', '张三', '运输公司', "
         "'沪A1', '李四', '13900000000', '0', '2', '订单备注', '0', '无')",
         {S(id), S(customer_billid), S(order_time), rt::Value::FromLong(valid_period)});
  }

  // A stored notice of `order`, as a previous save would have left it.
  void InsertBill(const std::string& billid, const std::string& order, const std::string& status) {
    Exec("INSERT INTO b_outstock (billid, order_id, customer, pick_type, truck_no, driver, "
         "driver_phone, if_pay_now, if_manu_fee, status, pay_type, if_pay_later) VALUES "
         "(?, ?, 'C1', '1', '沪A1', '李四', '139', '0', '0', ?, '1', '1')",
         {S(billid), S(order), S(status)});
  }

  w_outstock* OpenNotice() {
    rt::ui::MenuItem* item = m_main().Item("m_出库通知");
    EXPECT_NE(item, nullptr);
    if (item == nullptr) return nullptr;
    ui.ChooseMenuItem(*item);
    return rt::ui::FindOpenAs<w_outstock>("w_outstock");
  }

  // The clerk adds a notice and chooses an order no bill was made from yet.
  void AddFromOrder(w_outstock& w, const std::string& order) {
    ui.PressTool(*w.ole_1, "btadd");
    ASSERT_EQ(w.dw_head->RowCount(), 1);
    ui.Choose(*w.dw_head, 1, "order_id", order);
    ui.Choose(*w.dw_head, 1, "pick_type", "自提");
  }

  // The clerk saves a notice from OR1 whose two container numbers are the same: the container
  // save refuses it, and the head keeps the bill id drawn for the next try.
  void SaveRefusedByDuplicateContainers(w_outstock& w) {
    w.dw_container->SetItem(2, "containerid", S("CN1"));
    ui.ExpectBox("第1行和第2行箱号重复", 1);
    ui.ExpectBox("保存箱号信息失败", 1);
    ui.PressTool(*w.ole_1, "btsave");
  }

  std::string Text(rt::ui::DataWindow& dw, long row, const std::string& column) {
    return dw.GetItemString(row, column);
  }
  std::string Dec(rt::ui::DataWindow& dw, long row, const std::string& column) {
    rt::Value v = dw.GetItem(row, column);
    return v.IsNull() ? "null" : v.AsDecimal().Normalized().ToString();
  }
};
