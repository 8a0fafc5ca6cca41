// tests/outbound/workflow/warehouse.cpp: the seed of the workflow's warehouse.
#include "warehouse.hpp"

#include <filesystem>
#include <random>

#include "host/db/database.hpp"
#include "platform/db/transaction.hpp"

namespace workflow {

namespace {

// Builds the warehouse in one pass over a shared connection, sqlca. CreateWarehouse replaces the
// database file, loads the schema and calls SeedWarehouse, which inserts master data, then
// materials with their stock, then orders, and commits once at the end. One generator feeds the
// random amounts and choices, so the order of the draws is part of what a seed means. Errors
// travel up as text, with an empty string for success.
struct Material {
  const char* code;
  const char* fee_unit;
  const char* customer;
  const char* weight;  // of one unit, tonnes
  const char* volume;  // of one unit, cubic metres
  // Batch 1 lies here and on shared_space, batch 2 on own_space_2. Spaces overlap on purpose of
  // the table: A-02 holds batch 2 of M1 and batch 1 of M2.
  const char* own_space_1;
  const char* own_space_2;
  const char* shared_space;
};

// Each of C1 to C3 needs at least one entry, because an order line picks among its customer's
// materials. What follows the first letter of the code goes into batch and spec: M2 gives B21, B22
// and S2.
const Material kMaterials[] = {
    {"M1", "001", "C1", "0.5", "2", "A-01", "A-02", "D-01"},
    {"M2", "002", "C1", "0.1", "3", "A-02", "E-01", "D-02"},
    {"M3", "001", "C2", "1.2", "1.5", "B-01", "B-02", "D-01"},
    {"M4", "002", "C2", "0.3", "2.5", "B-02", "B-01", "D-03"},
    {"M5", "001", "C3", "0.8", "1", "C-01", "C-02", "D-02"},
    {"M6", "002", "C3", "0.2", "4", "C-02", "C-01", "D-03"},
};

std::string Run(const std::string& sql, const std::vector<rt::Value>& params = {}) {
  if (sqlca.Execute(sql, params) == -1) {
    // The error text is copied before the rollback, which could replace it. The rollback drops the
    // rows seeded so far, so callers only pass the text on.
    std::string why = sql + ": " + sqlca.SQLErrText;
    sqlca.Rollback();
    return why;
  }
  return "";
}

rt::Value S(const std::string& text) { return rt::Value::FromString(text); }
// to_string writes six decimals, so a product such as 0.1 * 23 reaches the decimal as 2.300000,
// without binary noise.
rt::Value N(double v) { return rt::Value::FromDecimal(rt::Decimal::Parse(std::to_string(v))); }
double Num(const char* text) { return std::stod(text); }

}  // namespace

const std::vector<std::string>& SpaceTexts() {
  // The first ten must match the c_space ids inserted by SeedWarehouse; the last five equal no id,
  // though A-0 begins two of them.
  static const std::vector<std::string> texts = {
      "A-01", "A-02", "B-01", "B-02", "C-01", "C-02", "D-01", "D-02", "D-03", "E-01",
      "A-0",  "D-0",  "0",    "Z-99", "C"};
  return texts;
}

std::string SeedWarehouse(uint32_t seed, int orders) {
  std::mt19937 rng(seed);
  // Yields 0 to n - 1; n must be positive, as zero would divide by zero. An added or moved call
  // changes all later draws, and so the warehouse a known seed gives.
  auto below = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  const char* master[] = {
      "INSERT INTO c_customer (id, name, if_check) VALUES ('C1', '客户一', '1'), "
      "('C2', '客户二', '1'), ('C3', '客户三', '0')",
      "INSERT INTO c_warehouse (id, name) VALUES ('W1', '一号库'), ('W2', '二号库')",
      "INSERT INTO c_section (id, name, warehouse, customer) VALUES ('S1', 'A区', 'W1', 'C1'), "
      "('S2', 'B区', 'W1', 'C2'), ('S3', 'C区', 'W2', 'C3'), ('S4', '公共区', 'W2', NULL)",
      "INSERT INTO c_space (id, name, section_id, length, width, height, xpos, ypos, if_lock) "
      "VALUES ('A-01', 'A1', 'S1', 4, 3, 3, 0, 0, '0'), ('A-02', 'A2', 'S1', 4, 3, 3, 5, 0, '0'), "
      "('E-01', 'E1', 'S1', 4, 3, 3, 10, 0, '0'), ('B-01', 'B1', 'S2', 4, 3, 3, 0, 5, '0'), "
      "('B-02', 'B2', 'S2', 4, 3, 3, 5, 5, '0'), ('C-01', 'C1', 'S3', 4, 3, 3, 0, 0, '0'), "
      "('C-02', 'C2', 'S3', 4, 3, 3, 5, 0, '0'), ('D-01', 'D1', 'S4', 4, 3, 3, 0, 5, '0'), "
      "('D-02', 'D2', 'S4', 4, 3, 3, 5, 5, '0'), ('D-03', 'D3', 'S4', 4, 3, 3, 10, 5, '0')",
      "INSERT INTO c_unit (unit_id, unit_name) VALUES ('U1', '件'), ('U2', '箱')",
      "INSERT INTO c_employee (id, name) VALUES ('E1', '赵师傅'), ('E2', '钱师傅')",
      "INSERT INTO c_user (id, name) VALUES ('boss', '李')",  // clerk1 is the fixture's
      "INSERT INTO c_container_type (ctype) VALUES ('20GP'), ('40GP')",
  };
  for (const char* sql : master) {
    if (std::string why = Run(sql); !why.empty()) return why;
  }
  for (const Material& m : kMaterials) {
    std::string why = Run(
        "INSERT INTO c_materiel (materiel_code, materiel_name_cn, fee_unit, customer) VALUES "
        "(?, ?, ?, ?)",
        {S(m.code), S(std::string("物料") + m.code), S(m.fee_unit), S(m.customer)});
    // Skipped after a failed insert, so the first error is the one returned.
    if (why.empty()) {
      why = Run("INSERT INTO c_materiel_unit (materiel_code, unit_id, weight, volume) VALUES "
                "(?, 'U1', ?, ?)",
                {S(m.code), N(Num(m.weight)), N(Num(m.volume))});
    }
    if (!why.empty()) return why;
    const bool by_weight = std::string(m.fee_unit) == "001";
    const std::string code = m.code;
    struct Row {
      const char* space;
      std::string batch;
    } rows[] = {{m.own_space_1, "B" + code.substr(1) + "1"},
                {m.shared_space, "B" + code.substr(1) + "1"},
                {m.own_space_2, "B" + code.substr(1) + "2"}};
    for (const Row& r : rows) {
      const int amount = 20 + below(41);
      // stock_weight holds the quantity the fee is based on: 20 units of M1 give 10 tonnes, while
      // 20 of M2 give 60 cubic metres.
      const double factor = by_weight ? Num(m.weight) : Num(m.volume);
      why = Run("INSERT INTO b_stock_sum (space_id, materiel_code, batchno, spec, unit_id, "
                "stock_num, stock_weight, lock_num, lock_weight) VALUES (?, ?, ?, ?, 'U1', ?, ?, "
                "0, 0)",
                {S(r.space), S(code), S(r.batch), S("S" + code.substr(1)), N(amount),
                 N(amount * factor)});
      if (!why.empty()) return why;
    }
  }
  for (int i = 1; i <= orders; ++i) {
    const std::string id = "OR" + std::to_string(100 + i);
    const std::string customer = "C" + std::to_string(1 + below(3));
    std::string why = Run(
        "INSERT INTO b_outorder (billid, customer_billid, customer, order_time, valid_period, "
        "truck_type, pick_man, pick_corp, truck_no, driver, driver_phone, if_pay_now, pay_type, "
        "memo, if_manu_fee, manu_request) VALUES (?, ?, ?, '2026-06-30 08:00:00', ?, '1', '张三', "
        "'运输公司', '沪A1', '李四', '13900000000', '0', '2', '', '0', '无')",
        {S(id), S("PO-" + std::to_string(i)), S(customer), rt::Value::FromLong(1 + below(10))});
    if (!why.empty()) return why;
    const int lines = 1 + below(3);
    for (int l = 0; l < lines; ++l) {
      std::vector<const Material*> own;
      for (const Material& m : kMaterials)
        if (customer == m.customer) own.push_back(&m);
      // Lines are drawn independently, so one order can name the same material and batch twice.
      const Material& m = *own[below(static_cast<int>(own.size()))];
      const std::string code = m.code;
      // The inner draw picks the range: one time in four 1 to 90, otherwise 1 to 25. A stock row
      // holds 20 to 60.
      const int amount = 1 + below(below(4) == 0 ? 90 : 25);  // now and then beyond the stock
      why = Run("INSERT INTO b_outorder_detail (billid, materiel_code, batch_no, spec, unit_id, "
                "amount, weight, volume, truck_no, memo) VALUES (?, ?, ?, ?, 'U1', ?, ?, ?, "
                "'沪A1', '')",
                {S(id), S(code), S("B" + code.substr(1) + std::to_string(1 + below(2))),
                 S("S" + code.substr(1)), N(amount), N(amount * Num(m.weight)),
                 N(amount * Num(m.volume))});
      if (!why.empty()) return why;
    }
    if (below(3) == 0) {
      why = Run("INSERT INTO b_outorder_container (billid, containerid, ctype) VALUES "
                "(?, ?, '20GP')",
                {S(id), S("CN" + std::to_string(i))});
      if (!why.empty()) return why;
    }
  }
  // The only commit of the seed; a failed insert returns before reaching it.
  if (sqlca.Commit() != 0) return "commit: " + sqlca.SQLErrText;
  return "";
}

std::string CreateWarehouse(const std::string& path, uint32_t seed) {
  constexpr int kOrders = 36;
  // Ends any open transaction and closes the connection before its file is removed.
  sqlca.Rollback();
  sqlca.Disconnect();
  // SQLite keeps its write-ahead log and shared memory beside the database, and a stale log must
  // not meet the new file. Removing a file that does not exist is no error.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
  if (sqlca.Connect(path) != 0 || host::LoadSchema(sqlca) != 0) {
    return "cannot create the database: " + sqlca.SQLErrText;
  }
  if (std::string why = SeedWarehouse(seed, kOrders); !why.empty()) {
    return "cannot seed the warehouse: " + why;
  }
  return "";
}

}  // namespace workflow
