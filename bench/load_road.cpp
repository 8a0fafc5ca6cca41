// bench/load_road.cpp: the load's warehouse and road (see load_road.hpp).
#include "bench/load_road.hpp"

#include <chrono>
#include <map>
#include <vector>

#include "host/frame/w_bill.hpp"
#include "outbound/complete/w_complete_outstock.hpp"
#include "outbound/confirm/w_commit_outstock.hpp"
#include "outbound/notice/w_outstock.hpp"
#include "outbound/picking/w_picking_outstock.hpp"
#include "outbound/prepare/w_prepare_outstock.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/headless.hpp"
#include "platform/ui/registry.hpp"
#include "platform/ui/toolbar.hpp"

namespace bench {
namespace {

// Seeds a small warehouse and drives one clerk through it by pressing tools in headless windows. A
// bill moves through five windows, and a step runs only when the one before it succeeded. Success
// is judged by the status stored in the database or the bill shown in the head, not by what the
// window says. The steps share the sqlca connection, the window registry and a text of results
// that grows by one line per timed step. The order and material tables here must agree with the
// seeded rows, because the walk picks its orders and spaces from them.
constexpr int kOrders = 4;

// material -> the own space its stock is prepared from
const std::map<std::string, std::string> kOwnSpace = {
    {"M1", "A-01"}, {"M2", "A-01"}, {"M3", "B-01"}, {"M4", "B-01"}};

// Reads the status back through sqlca. The value starts as null, so a bill that is not found ends
// as "", the same as a stored null.
std::string StoredStatus(const std::string& billid) {
  rt::Value status = rt::Value::Null(rt::Type::String);
  (void)sqlca.SelectInto("SELECT status FROM b_outstock WHERE billid = ?", {rt::Value::FromString(billid)},
                   {&status});
  return status.IsNull() ? "" : status.ToText();
}

// The bill shown in the window's head, or "" while the head has no row.
std::string HeadBill(w_bill& w) { return w.dw_head->RowCount() >= 1 ? w.dw_head->GetItemString(1, "billid") : ""; }

// Takes the window already open under this name before opening one, so later bills of a program
// reuse the windows of its first bill. The result is null when the window is not a T, and callers
// check for that.
template <class T>
T* OpenAs(const char* class_name) {
  if (auto* open = rt::ui::FindOpenAs<T>(class_name)) return open;
  return dynamic_cast<T*>(rt::ui::Open(class_name));
}

// Wall-clock time, so that waiting for a lock held by another program counts in full.
double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

// Builds the list of statements first and runs it in order, so the first failure can undo them all
// and be reported with its SQL.
std::string SeedLoadWarehouse() {
  std::vector<std::string> sql = {
      "INSERT INTO c_customer (id, name, if_check) VALUES ('C1', '客户一', '1'), ('C2', '客户二', '1')",
      "INSERT INTO c_warehouse (id, name) VALUES ('W1', '一号库')",
      "INSERT INTO c_section (id, name, warehouse, customer) VALUES ('S1', 'A区', 'W1', 'C1'), "
      "('S2', 'B区', 'W1', 'C2'), ('S4', '公共区', 'W1', NULL)",
      "INSERT INTO c_space (id, name, section_id, length, width, height, xpos, ypos, if_lock) VALUES "
      "('A-01', 'A1', 'S1', 4, 3, 3, 0, 0, '0'), ('B-01', 'B1', 'S2', 4, 3, 3, 5, 0, '0'), "
      "('D-01', 'D1', 'S4', 4, 3, 3, 10, 0, '0')",
      "INSERT INTO c_unit (unit_id, unit_name) VALUES ('U1', '件')",
      "INSERT INTO c_employee (id, name) VALUES ('E1', '赵师傅')",
      "INSERT INTO c_user (id, name) VALUES ('clerk1', '王')",
      "INSERT INTO c_materiel (materiel_code, materiel_name_cn, fee_unit, customer) VALUES "
      "('M1', '物料M1', '001', 'C1'), ('M2', '物料M2', '002', 'C1'), "
      "('M3', '物料M3', '001', 'C2'), ('M4', '物料M4', '002', 'C2')",
      "INSERT INTO c_materiel_unit (materiel_code, unit_id, weight, volume) VALUES "
      "('M1', 'U1', 0.5, 2), ('M2', 'U1', 0.1, 3), ('M3', 'U1', 1.2, 1.5), ('M4', 'U1', 0.3, 2.5)",
  };
  // Stock for every bill of every program several times over, on the own and the shared space.
  for (const auto& [material, space] : kOwnSpace) {
    // Each material gets stock on its own space and on D-01, which materials of both clients
    // share.
    for (const std::string& where : {space, std::string("D-01")}) {
      // The weight follows how the material is charged: a million M1 (fee unit 001, weight 0.5)
      // weigh 500000, while a million M2 (002, volume 3) are booked as 3000000. The row is
      // selected from the material tables, so those inserts must come earlier in the list; without
      // them this would insert nothing and report no error.
      sql.push_back("INSERT INTO b_stock_sum (space_id, materiel_code, batchno, spec, unit_id, stock_num, "
                    "stock_weight, lock_num, lock_weight) SELECT '" + where + "', '" + material +
                    "', 'B1', 'S1', 'U1', 1000000, 1000000 * CASE WHEN m.fee_unit = '001' THEN u.weight "
                    "ELSE u.volume END, 0, 0 FROM c_materiel m JOIN c_materiel_unit u USING (materiel_code) "
                    "WHERE m.materiel_code = '" + material + "'");
    }
  }
  // Makes OR101 to OR104; odd numbers go to C1 and even ones to C2. Walk computes the same ids.
  for (int i = 1; i <= kOrders; ++i) {
    const std::string id = "OR" + std::to_string(100 + i), client = i % 2 ? "C1" : "C2";
    sql.push_back("INSERT INTO b_outorder (billid, customer_billid, customer, order_time, valid_period, "
                  "truck_type, pick_man, pick_corp, truck_no, driver, driver_phone, if_pay_now, pay_type, "
                  "memo, if_manu_fee, manu_request) VALUES ('" + id + "', 'PO-" + std::to_string(i) + "', '" +
                  client + "', '2026-06-30 08:00:00', 5, '1', '张三', '运输公司', '沪A1', '李四', "
                  "'13900000000', '0', '2', '', '0', '无')");
    for (const char* material : client == "C1" ? std::vector<const char*>{"M1", "M2"}
                                               : std::vector<const char*>{"M3", "M4"}) {
      // Amounts grow with the order: OR101 asks for 2 of each material, so its M1 line has weight
      // 1 and volume 4.
      sql.push_back("INSERT INTO b_outorder_detail (billid, materiel_code, batch_no, spec, unit_id, amount, "
                    "weight, volume, truck_no, memo) SELECT '" + id + "', materiel_code, 'B1', 'S1', 'U1', " +
                    std::to_string(i + 1) + ", " + std::to_string(i + 1) + " * weight, " +
                    std::to_string(i + 1) + " * volume, '沪A1', '' FROM c_materiel_unit WHERE materiel_code = '" +
                    material + "'");
    }
  }
  for (const std::string& s : sql) {
    if (sqlca.Execute(s, {}) == -1) {
      // The error text is copied before the rollback, which could replace it.
      const std::string why = s + ": " + sqlca.SQLErrText;
      sqlca.Rollback();
      return why;
    }
  }
  return sqlca.Commit() == 0 ? "" : "commit: " + sqlca.SQLErrText;
}

// The handler keeps a pointer to this object, which holds because a Road can be neither copied nor
// moved.
Road::Road(int index) : index_(index), ui_(std::make_unique<rt::ui::HeadlessFrontend>()) {
  ui_->on_unexpected = [this](const std::string& what) {
    results_ += "fault\tprogram " + std::to_string(index_) + ": " + what + "\n";
  };
  // The clerk goes on at every question.
  ui_->answer_any = [](const std::string&, const std::string&, rt::ui::Buttons) { return 1; };
}

// The windows close in the destructor's body, while the frontend they were driven through still
// exists; members are destroyed only afterwards.
Road::~Road() { rt::ui::WindowRegistry::Instance().CloseAll(); }

void Road::Record(const std::string& command, const char* outcome, double ms) {
  results_ += command + "\t" + outcome + "\t" + std::to_string(ms) + "\n";
}

// The clock stops before the status is read back, so the check does not lengthen the clerk's wait.
// A press that did not move the bill is "failed" when a message box mentions an error and
// "refused" otherwise.
bool Road::Press(w_bill& w, const char* tool, const std::string& command, const std::string& billid,
                 const std::string& moved_to, const char* done) {
  ui_->ClearLog();
  const auto start = std::chrono::steady_clock::now();
  ui_->PressTool(*w.ole_1, tool);
  const double ms = Ms(start);
  // A new notice has no number until it is saved, so an empty `billid` means the one in the head
  // after the press.
  const std::string id = billid.empty() ? HeadBill(w) : billid;
  const std::string status = id.empty() ? "" : StoredStatus(id);
  // Each character of `moved_to` can stand for an accepted status. The empty status is ruled out
  // first, since an empty string is found in any string.
  if (!status.empty() && moved_to.find(status) != std::string::npos) {
    Record(command, done, ms);
    return true;
  }
  bool error = false;
  for (const auto& box : ui_->boxes()) error = error || box.text.find("error") != std::string::npos;
  Record(command, error ? "failed" : "refused", ms);
  return false;
}

bool Road::Find(w_bill& w, const std::string& where, const std::string& billid) {
  const auto start = std::chrono::steady_clock::now();
  ui_->PressTool(*w.ole_1, "btquery");
  ui_->SelectTab(*w.tab_1, 2);
  for (long r = 1; r <= w.dw_list2->RowCount(); ++r) {
    if (w.dw_list2->GetItemString(r, "billid") == billid) {
      ui_->ClickRow(*w.dw_list2, r, "billid");
      break;
    }
  }
  // The head decides, not the search: if the bill was not listed, no row is clicked and the head
  // does not show it.
  const bool found = HeadBill(w) == billid;
  Record("find the bill in " + where, found ? "done" : "failed", Ms(start));
  return found;
}

void Road::Walk(long n) {
  // The notice, from one of the shared orders.
  auto* notice = OpenAs<w_outstock>("w_outstock");
  if (notice == nullptr) return;
  // Neighbouring programs start on different orders and then go round all four: program 2 with
  // bill 3 takes (2 + 3) % 4 = 1, so OR102.
  const std::string order = "OR" + std::to_string(101 + (index_ + n) % kOrders);
  ui_->Focus(*notice->dw_head);
  ui_->PressTool(*notice->ole_1, "btadd");
  ui_->Choose(*notice->dw_head, 1, "order_id", order);
  ui_->Choose(*notice->dw_head, 1, "pick_type", "自提");
  if (!Press(*notice, "btsave", "save the new notice", "", "1")) return;
  const std::string billid = HeadBill(*notice);

  auto* prepare = OpenAs<w_prepare_outstock>("w_prepare_outstock");
  if (prepare == nullptr || !Find(*prepare, "preparation", billid)) return;
  // Gives each line the own space of its material; a material missing from the table keeps what
  // the window loaded.
  for (long r = 1; r <= prepare->dw_detail->RowCount(); ++r) {
    auto space = kOwnSpace.find(prepare->dw_detail->GetItemString(r, "materiel_code"));
    if (space != kOwnSpace.end()) ui_->TypeInto(*prepare->dw_detail, r, "space_id", space->second);
  }
  if (!Press(*prepare, "btconfirm", "confirm the preparation", billid, "2")) return;

  auto* picking = OpenAs<w_picking_outstock>("w_picking_outstock");
  if (picking == nullptr || !Find(*picking, "picking", billid)) return;
  ui_->Choose(*picking->dw_head, 1, "sort_man", "E1");
  ui_->TypeInto(*picking->dw_head, 1, "sort_time", "2026-07-03 09:00");
  // Picks exactly the planned amount on each line.
  for (long r = 1; r <= picking->dw_detail->RowCount(); ++r) {
    const rt::Value plan = picking->dw_detail->GetItem(r, "amount_plan");
    ui_->TypeInto(*picking->dw_detail, r, "amount_fact", plan.AsDecimal().Normalized().ToString());
  }
  if (!Press(*picking, "btconfirm", "confirm the picking", billid, "3")) return;

  auto* commit = OpenAs<w_commit_outstock>("w_commit_outstock");
  if (commit == nullptr || !Find(*commit, "confirmation", billid)) return;
  if (!Press(*commit, "btconfirm", "confirm for the client", billid, "4")) return;

  auto* complete = OpenAs<w_complete_outstock>("w_complete_outstock");
  if (complete == nullptr || !Find(*complete, "completion", billid)) return;
  ui_->TypeInto(*complete->dw_head, 1, "out_time", "2026-07-03 10:15");
  // The outcome "completed" instead of "done" is what RunLoad counts as a finished bill.
  Press(*complete, "btconfirm", "complete", billid, "9", "completed");
}

}  // namespace bench
