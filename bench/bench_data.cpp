// bench/bench_data.cpp: generating and checking the benchmark's data (see bench_data.hpp).
//
// Rows go in through prepared statements in one transaction, so 100,000 bills take seconds. The
// order dates spread over half a year and the validity over three months, so the list's colour
// rule finds both expired and valid orders.
#include "bench/bench_data.hpp"

#include <cstdio>
#include <stdexcept>

#include "bench/raw_read.hpp"

namespace bench {
namespace {

// Fills an empty warehouse database with rows worked out from their row numbers alone, then reads
// some of them back to test them against the same formulas. Generate writes the base data first
// (clients, materials, spaces, stock), then the orders and bills, and last the lines of the two
// large bills and the large order, passing values to prepared statements in column order.
// CheckData must get the same Sizes as Generate, since it recomputes ids, clients and dates
// through the same helpers. Nothing is random, so equal sizes give equal rows.
std::string Numbered(const char* prefix, int digits, long n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%0*ld", prefix, digits, n);
  return buf;
}

// A prepared insert whose parameters are bound in order, then run and reset.
class Insert {
 public:
  Insert(sqlite3* db, const std::string& sql) : db_(db) {
    // When prepare fails SQLite leaves st_ null, so the throw leaks nothing even though the
    // destructor will not run.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  }
  ~Insert() { sqlite3_finalize(st_); }
  Insert& Text(const std::string& v) {
    // ++n_ gives SQLite's 1-based parameter number, so the chain of calls must follow the order of
    // the question marks. The length is in bytes, which the Chinese texts need, and
    // SQLITE_TRANSIENT makes SQLite take its own copy of them.
    sqlite3_bind_text(st_, ++n_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Insert& Int(long v) {
    sqlite3_bind_int64(st_, ++n_, v);
    return *this;
  }
  Insert& Real(double v) {
    sqlite3_bind_double(st_, ++n_, v);
    return *this;
  }
  void Run() {
    if (sqlite3_step(st_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    sqlite3_reset(st_);
    // A reset alone keeps the old values. Clearing them makes a parameter that the next row leaves
    // out NULL instead of the previous row's value, and n_ = 0 starts that row at parameter 1
    // again.
    sqlite3_clear_bindings(st_);
    n_ = 0;
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
  int n_ = 0;
};

std::string MaterialId(long i) { return Numbered("M", 5, i); }
std::string SpaceId(long i) { return Numbered("SP", 5, i); }
// Material j of client c: materials are dealt to the clients in turn.
std::string MaterialOfClient(const Sizes& s, long client, long j) {
  // Steps by the number of clients, so it lands on materials that Generate gave to this client.
  // With 200 clients and 5000 materials, client 1 gets M00201 for j = 1 and wraps to M00001 at j =
  // 25. After a wrap the owner still matches only if materials is a multiple of clients.
  return MaterialId((client - 1 + j * s.clients) % s.materials + 1);
}

std::string OrderTime(long i) {
  char buf[48];
  // For i = 100, day 100 loses 31, 28 and 31, leaving 10 in month index 3: 2026-04-11 08:40:00.
  // The largest day, 179, ends on June 29, so the loop stays inside the table.
  long day = i % 180;  // 2026-01-01 plus up to 179 days
  static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31};
  int month = 0;
  while (day >= kMonthDays[month]) day -= kMonthDays[month++];
  std::snprintf(buf, sizeof buf, "2026-%02d-%02ld 08:%02ld:00", month + 1, day + 1, i % 60);
  return buf;
}

void Lines(Insert& line, const Sizes& s, const std::string& bill, long client, long count) {
  // Spaces cycle through numbers 1 to 50, which Generate creates at any stock size. Amounts run
  // from 1 to 40, with weight at half and volume at twice the amount, matching the 0.5 and 2 per
  // unit in c_materiel_unit: j = 39 gives 40, 20 and 80.
  for (long j = 1; j <= count; ++j) {
    line.Text(bill).Text(MaterialOfClient(s, client, j)).Text(SpaceId(j % 50 + 1)).Text("U1")
        .Real(static_cast<double>(j % 40 + 1)).Real(0.5 * static_cast<double>(j % 40 + 1))
        .Real(2.0 * static_cast<double>(j % 40 + 1)).Text(Numbered("B", 6, j)).Text("U1")
        .Text("沪A" + Numbered("", 5, client)).Text("第" + std::to_string(j) + "行").Text(Numbered("S", 2, j % 7))
        .Run();
  }
}

}  // namespace

// The digits are a minimum width: zero padding makes ids sort as text in number order, and a
// longer number widens the id instead of being cut.
std::string BillId(long i) { return Numbered("OS24", 8, i); }
std::string OrderId(long i) { return Numbered("OR", 7, i); }
// Indexes 0 to 3 give the prefixes OS20 to OS23. Index 4 would give OS24, the prefix of BillId,
// and the ids would collide.
std::string OtherBillId(int status_index, long i) { return Numbered(("OS2" + std::to_string(status_index)).c_str(), 8, i); }
std::string ClientId(long i) { return Numbered("C", 4, i); }
// Bill 1 belongs to client 2, and with 200 clients bill 200 belongs to client 1. Generate repeats
// this formula for the lines of the large bills, so the two must change together.
std::string ClientOfBill(const Sizes& s, long i) { return ClientId(i % s.clients + 1); }
std::string BigBill(const Sizes& s) { return BillId(s.bills); }
std::string BigBill10(const Sizes& s) { return BillId(s.bills - 1); }

void Generate(sqlite3* db, const Sizes& s) {
  // Checked before BEGIN, so a refusal leaves no transaction open. Clients and materials are
  // divisors below, and the two large bills need two different numbers.
  if (s.clients < 1 || s.bills < 2 || s.lines < 1 || s.materials < 1 || s.stock < 1)
    throw std::runtime_error("sizes too small: at least 1 client, 2 bills, 1 line, 1 material, 1 stock row");
  RawExec(db, "BEGIN IMMEDIATE");
  // The codes in these fixed rows, such as clerk1, U1, S1 and 20GP, are repeated as literals in
  // the inserts below.
  RawExec(db, "INSERT INTO c_user (id, name) VALUES ('clerk1', '王')");
  RawExec(db, "INSERT INTO c_unit (unit_id, unit_name) VALUES ('U1', '件'), ('U2', '箱')");
  RawExec(db, "INSERT INTO c_warehouse (id, name) VALUES ('W1', '一号库')");
  RawExec(db, "INSERT INTO c_section (id, name, warehouse) VALUES ('S1', '一区', 'W1')");
  RawExec(db, "INSERT INTO c_container_type (ctype) VALUES ('20GP'), ('40GP')");
  {
    Insert client(db, "INSERT INTO c_customer (id, name, if_check) VALUES (?, ?, '1')");
    for (long c = 1; c <= s.clients; ++c) client.Text(ClientId(c)).Text("客户" + std::to_string(c)).Run();
    Insert material(db, "INSERT INTO c_materiel (materiel_code, materiel_name_cn, fee_unit, customer) VALUES (?, ?, ?, ?)");
    Insert unit(db, "INSERT INTO c_materiel_unit (materiel_code, unit_id, weight, volume) VALUES (?, 'U1', 0.5, 2)");
    // Material m belongs to client (m - 1) % clients + 1, the rule MaterialOfClient relies on:
    // with 200 clients, M00201 goes back to client 1.
    for (long m = 1; m <= s.materials; ++m) {
      material.Text(MaterialId(m)).Text("物料" + std::to_string(m)).Text(m % 2 ? "001" : "002")
          .Text(ClientId((m - 1) % s.clients + 1)).Run();
      unit.Text(MaterialId(m)).Run();
    }
    // The 50 keeps the spaces that Lines uses in existence even for one stock row; 20000 stock
    // rows give 5050 spaces.
    long spaces = s.stock / 4 + 50;
    Insert space(db, "INSERT INTO c_space (id, name, type, section_id, length, width, height, xpos, ypos, if_lock) "
                     "VALUES (?, ?, '1', 'S1', 2, 2, 3, ?, ?, '0')");
    // Lays the spaces out on a grid 100 wide with a step of 2, their own length and width. The
    // integer division picks the row: p = 250 stands at x = 100, y = 4.
    for (long p = 1; p <= spaces; ++p)
      space.Text(SpaceId(p)).Text("库位" + std::to_string(p)).Real(static_cast<double>(p % 100) * 2)
          .Real(static_cast<double>(p / 100) * 2).Run();
    Insert stock(db, "INSERT INTO b_stock_sum (space_id, materiel_code, batchno, spec, unit_id, stock_num, stock_weight) "
                     "VALUES (?, ?, ?, ?, 'U1', 1000, 500)");
    // Space and material wrap at different counts. With the default sizes, rows 1 and 5051 share
    // SP00002 but hold M00001 and M00051.
    for (long k = 1; k <= s.stock; ++k)
      stock.Text(SpaceId(k % spaces + 1)).Text(MaterialId((k - 1) % s.materials + 1)).Text(Numbered("B", 6, k % 1000))
          .Text(Numbered("S", 2, k % 7)).Run();
  }
  // Prepared outside the block above because three places use it: the bills, the later-status
  // bills and the large order.
  Insert order(db, "INSERT INTO b_outorder (billid, customer_billid, customer, order_time, valid_period, truck_type, "
                   "pick_man, pick_corp, truck_no, driver, driver_phone, if_pay_now, pay_type, memo, if_manu_fee, "
                   "manu_request) VALUES (?, ?, ?, ?, ?, '1', '张三', '运输公司', ?, '李四', '13900000000', '0', '2', "
                   "'订单备注', '0', '无')");
  Insert bill(db, "INSERT INTO b_outstock (billid, order_id, customer, start_place, end_place, pick_type, "
                  "accept_customer, lay_place, pick_man2, pick_corp, truck_no, truck_type, driver, driver_no, "
                  "driver_phone, operator, operate_time, pay_type, status, memo, if_pay_later, if_pay_now, "
                  "if_manu_fee) VALUES (?, ?, ?, '上海', '苏州', '1', ?, '外高桥', '张三', '运输公司', ?, '1', '李四', "
                  "'D123456', '13900000000', 'clerk1', ?, '2', '1', ?, '1', '0', '0')");
  Insert line(db, "INSERT INTO b_outstock_detail (outstock_id, materiel_code, space_id, unit_id, amount_plan, "
                  "weight_plan, volume_plan, batch_no, unit_status, truck_no, memo, spec) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (long i = 1; i <= s.bills; ++i) {
    // The remainder keeps the truck number at five digits.
    const std::string client = ClientOfBill(s, i), truck = "沪A" + Numbered("", 5, i % 100000);
    order.Text(OrderId(i)).Text(Numbered("PO-", 7, i)).Text(client).Text(OrderTime(i)).Int(i % 90 + 1).Text(truck).Run();
    // The client is bound twice, as customer and as accept_customer.
    bill.Text(BillId(i)).Text(OrderId(i)).Text(client).Text(client).Text(truck).Text(OrderTime(i))
        .Text("备注" + std::to_string(i)).Run();
  }
  Insert other(db, "INSERT INTO b_outstock (billid, order_id, customer, pick_type, truck_no, truck_type, driver, "
                   "operator, operate_time, pay_type, status, if_pay_later, if_pay_now, if_manu_fee) "
                   "VALUES (?, ?, ?, '1', '沪A00001', '1', '李四', 'clerk1', '2026-05-01 08:00:00', '2', ?, '1', '0', '0')");
  // The 4 is the length of kOtherStatuses, and CheckData's order count uses it too. A new status
  // needs both changed, and a bill prefix that is still free.
  for (int k = 0; k < 4; ++k)
    for (long i = 1; i <= s.Others(); ++i) {
      // OS2000000001 gets the order OR2000000001, whose ten digits keep it apart from the
      // seven-digit ids of OrderId.
      const std::string id = OtherBillId(k, i), order_id = "OR" + id.substr(2);
      order.Text(order_id).Text("PO-" + id).Text(ClientOfBill(s, i)).Text(OrderTime(i)).Int(i % 90 + 1).Text("沪A00001").Run();
      other.Text(id).Text(order_id).Text(ClientOfBill(s, i)).Text(kOtherStatuses[k]).Run();
    }
  Lines(line, s, BigBill(s), s.bills % s.clients + 1, s.lines);
  Lines(line, s, BigBill10(s), (s.bills - 1) % s.clients + 1, 10 * s.lines);
  // Client 1 here must match the client given to MaterialOfClient for the order's lines below.
  order.Text(kBigOrder).Text("PO-BIG").Text(ClientId(1)).Text("2026-07-01 08:00:00").Int(30).Text("沪A00001").Run();
  Insert order_line(db, "INSERT INTO b_outorder_detail (billid, materiel_code, batch_no, spec, unit_id, amount, weight, "
                        "volume, truck_no, memo) VALUES (?, ?, ?, ?, 'U1', ?, ?, ?, '沪A00001', ?)");
  for (long j = 1; j <= s.lines; ++j)
    order_line.Text(kBigOrder).Text(MaterialOfClient(s, 1, j)).Text(Numbered("B", 6, j)).Text(Numbered("S", 2, j % 7))
        .Real(static_cast<double>(j % 40 + 1)).Real(0.5 * static_cast<double>(j % 40 + 1))
        .Real(2.0 * static_cast<double>(j % 40 + 1)).Text("订单行" + std::to_string(j)).Run();
  // ORBIG is spelled out here and has to stay equal to kBigOrder.
  RawExec(db, "INSERT INTO b_outorder_container (billid, containerid, ctype) VALUES ('ORBIG', 'CNBIG1', '20GP')");
  RawExec(db, "COMMIT");
}

std::vector<std::string> CheckData(sqlite3* db, const Sizes& s) {
  std::vector<std::string> faults;
  // Records a mismatch and goes on, so one run reports every wrong count. No result row at all
  // shows as -1, which no expected count equals.
  auto count = [&](const std::string& what, const std::string& sql, const std::vector<std::string>& args, long want) {
    RawRows rows = RawRead(db, sql, args);
    long got = rows.empty() ? -1 : static_cast<long>(std::get<int64_t>(rows[0][0]));
    if (got != want) faults.push_back(what + ": " + std::to_string(got) + " rows, expected " + std::to_string(want));
  };
  count("bills in status 1", "SELECT COUNT(*) FROM b_outstock WHERE status = '1'", {}, s.bills);
  // One order per bill, one for kBigOrder and one per later-status bill: 100000 + 1 + 40000 =
  // 140001 at the default sizes.
  count("orders", "SELECT COUNT(*) FROM b_outorder", {}, s.bills + 1 + 4 * s.Others());
  for (const char* status : kOtherStatuses)
    count(std::string("bills in status ") + status, "SELECT COUNT(*) FROM b_outstock WHERE status = ?", {status},
          s.Others());
  count("lines of the large bill", "SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = ?", {BigBill(s)}, s.lines);
  count("lines of the tenfold bill", "SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = ?", {BigBill10(s)},
        10 * s.lines);
  count("lines of the large order", "SELECT COUNT(*) FROM b_outorder_detail WHERE billid = ?", {kBigOrder}, s.lines);
  count("clients", "SELECT COUNT(*) FROM c_customer", {}, s.clients);
  count("materials", "SELECT COUNT(*) FROM c_materiel", {}, s.materials);
  count("stock rows", "SELECT COUNT(*) FROM b_stock_sum", {}, s.stock);
  // A few known rows, against the formulas they were made from.
  for (long i : {1L, s.bills / 2, s.bills}) {
    RawRows rows = RawRead(db, "SELECT b_outstock.customer, b_outorder.order_time, b_outorder.valid_period FROM b_outstock "
                               "JOIN b_outorder ON b_outorder.billid = b_outstock.order_id WHERE b_outstock.billid = ?",
                           {BillId(i)});
    // The size test comes first so that rows[0] is not touched when the join finds nothing; a bill
    // without its order is thus reported as a fault too.
    if (rows.size() != 1 || std::get<std::string>(rows[0][0]) != ClientOfBill(s, i) ||
        std::get<std::string>(rows[0][1]) != OrderTime(i) || std::get<int64_t>(rows[0][2]) != i % 90 + 1)
      faults.push_back("bill " + BillId(i) + " and its order do not hold what was generated");
  }
  RawRows first = RawRead(db, "SELECT materiel_code, memo FROM b_outstock_detail WHERE outstock_id = ? ORDER BY detail_id LIMIT 1",
                          {BigBill(s)});
  if (first.size() != 1 || std::get<std::string>(first[0][0]) != MaterialOfClient(s, s.bills % s.clients + 1, 1) ||
      std::get<std::string>(first[0][1]) != "第1行")
    faults.push_back("the first line of the large bill does not hold what was generated");
  return faults;
}

}  // namespace bench
