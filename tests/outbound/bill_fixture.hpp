// tests/outbound/bill_fixture.hpp: BillTest, the small data set every bill window's tests share.
//
// Client C1 owns M1 (charged by weight, "001") and M2 (by volume, "002"), client C10 owns M10
// ("002"); one unit U1 weighs 0.5 t and measures 2 m3 of M1, 0.1 t and 3 m3 of M2. Stock: 100
// (50 t) of M1 batch B1 spec S1 and 100 (300 m3) of M2 batch B2 spec S2 on space SP1, 100
// (300 m3) of M10 B9 S9 on SP2, none locked. Order OR1 (client order PO-7, 2026-06-30, valid 10 days) has two lines (10 of M1,
// 4 of M2) and two containers (CN1 20GP, CN2 40GP); OR2 (PO-8, 2026-06-01, valid 1 day) one line
// (7 of M2) and none. The clock stands at 2026-07-03 09:30 (WmsTest). Bills, their lines and
// more stock are each test's own: InsertBill, InsertLine, InsertStock. Beside it: the lists'
// two colours and a stand-in for the weight-memo window.
#pragma once

#include <string>
#include <vector>

#include "outbound/common/weight_memo_command.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/fixture.hpp"

// The bill lists' colours of the bill id: an order still valid, one whose validity has run out.
inline constexpr long kLightYellow = 255 + 255 * 256 + 128 * 65536;
inline constexpr long kLightRed = 255 + 128 * 256 + 128 * 65536;

// Stands in for the memo window: keeps the bill id it was opened with.
class MemoProbe : public rt::ui::Window {
 public:
  MemoProbe() : rt::ui::Window(outbound::kWeightMemoWindow) {}
  rt::ui::EventResult open() override {
    opened_with = rt::ui::message().string_parm;
    return {};
  }
  static inline std::string opened_with;
};

class BillTest : public WmsTest {
 protected:
  void SetUp() override {
    WmsTest::SetUp();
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
    Exec("INSERT INTO c_container_type (ctype) VALUES ('20GP'), ('40GP')");
    InsertStock("SP1", "M1", "B1", "S1", "100", "50");
    InsertStock("SP1", "M2", "B2", "S2", "100", "300");
    InsertStock("SP2", "M10", "B9", "S9", "100", "300");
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

  // An outbound order of client C1 with its head fields filled.
  void InsertOrder(const std::string& id, const std::string& customer_billid,
                   const std::string& order_time, long valid_period) {
    Exec("INSERT INTO b_outorder (billid, customer_billid, customer, order_time, valid_period, "
         "truck_type, pick_man, pick_corp, truck_no, driver, driver_phone, if_pay_now, pay_type, "
         "memo, if_manu_fee, manu_request) VALUES (?, ?, 'C1', ?, ?, '1', '张三', '运输公司', "
         "'沪A1', '李四', '13900000000', '0', '2', '订单备注', '0', '无')",
         {S(id), S(customer_billid), S(order_time), rt::Value::FromLong(valid_period)});
  }

  // A stored bill of `order` in `status`, as a previous save would have left it.
  void InsertBill(const std::string& billid, const std::string& order, const std::string& status) {
    Exec("INSERT INTO b_outstock (billid, order_id, customer, pick_type, truck_no, driver, "
         "driver_phone, if_pay_now, if_manu_fee, status, pay_type, if_pay_later) VALUES "
         "(?, ?, 'C1', '1', '沪A1', '李四', '139', '0', '0', ?, '1', '1')",
         {S(billid), S(order), S(status)});
  }

  // A stored line; quantities as decimal texts, "" for a null one.
  struct Line {
    std::string materiel_code = "M1", space_id = "SP1", batch_no = "B1", spec = "S1";
    std::string amount_plan = "10", weight_plan = "5", volume_plan = "20";
    std::string amount_fact, weight_fact, volume_fact;
    std::string unit_id = "U1", unit_status = "U1";
  };
  // Answers the line's detail_id.
  long InsertLine(const std::string& billid, const Line& line) {
    auto num = [](const std::string& text) { return text.empty() ? Null() : D(text); };
    Exec("INSERT INTO b_outstock_detail (outstock_id, materiel_code, space_id, unit_id, "
         "amount_plan, weight_plan, volume_plan, amount_fact, weight_fact, volume_fact, "
         "unit_status, batch_no, spec) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         {S(billid), S(line.materiel_code), S(line.space_id), S(line.unit_id),
          num(line.amount_plan), num(line.weight_plan), num(line.volume_plan),
          num(line.amount_fact), num(line.weight_fact), num(line.volume_fact),
          S(line.unit_status), S(line.batch_no), S(line.spec)});
    return Count("SELECT MAX(detail_id) FROM b_outstock_detail");
  }

  // A stock row of unit U1 with on-hand amount and weight and what is locked of them.
  void InsertStock(const std::string& space, const std::string& material, const std::string& batch,
                   const std::string& spec, const std::string& on_hand,
                   const std::string& on_hand_weight = "0", const std::string& locked = "0",
                   const std::string& locked_weight = "0") {
    Exec("INSERT INTO b_stock_sum (space_id, materiel_code, batchno, spec, unit_id, stock_num, "
         "stock_weight, lock_num, lock_weight) VALUES (?, ?, ?, ?, 'U1', ?, ?, ?, ?)",
         {S(space), S(material), S(batch), S(spec), D(on_hand), D(on_hand_weight), D(locked),
          D(locked_weight)});
  }

  // One column of the stock row of space, material and batch ("lock_num", "stock_weight", ...).
  std::string Stock(const std::string& space, const std::string& material,
                    const std::string& batch, const std::string& column) {
    return DecimalText("SELECT " + column +
                           " FROM b_stock_sum WHERE space_id = ? AND materiel_code = ? AND "
                           "batchno = ?",
                       {S(space), S(material), S(batch)});
  }

  std::string StatusOf(const std::string& billid) {
    return Scalar("SELECT status FROM b_outstock WHERE billid = ?", {S(billid)}).ToText();
  }

  std::string Text(rt::ui::DataWindow& dw, long row, const std::string& column) {
    return dw.GetItemString(row, column);
  }
  std::string Dec(rt::ui::DataWindow& dw, long row, const std::string& column) {
    rt::Value v = dw.GetItem(row, column);
    return v.IsNull() ? "null" : v.AsDecimal().Normalized().ToString();
  }

  // A write of the second program (SecondProgram, the database on file): 0 when it went through
  // (and is committed), -1 when our write lock refused it.
  long OtherWrites(const std::string& sql, const std::vector<rt::Value>& params = {}) {
    rt::Transaction& other = SecondProgram();
    long rc = other.Execute(sql, params);
    if (rc == -1) {
      other.Rollback();
      return -1;
    }
    EXPECT_EQ(other.Commit(), 0) << other.SQLErrText;
    return rc;
  }
};
