// tests/outbound/workflow/write_log.cpp: the log of committed writes, by temporary triggers.
#include "write_log.hpp"

#include <sqlite3.h>

#include "platform/db/transaction.hpp"

namespace workflow {

namespace {

// One trigger per table and kind of write; b_outstock's carry the status before and after.
std::string Triggers() {
  struct Table {
    const char* name;
    const char* bill;  // the column naming the bill, or a null text
  };
  const Table tables[] = {{"b_outstock", "billid"},
                          {"b_outstock_detail", "outstock_id"},
                          {"b_outstock_container", "billid"},
                          {"b_stock_sum", "NULL"}};
  std::string sql =
      "CREATE TEMP TABLE wf_writes (seq INTEGER PRIMARY KEY, tbl TEXT, op TEXT, billid TEXT, "
      "old_status TEXT, new_status TEXT);\n";
  for (const Table& t : tables) {
    const bool head = std::string(t.name) == "b_outstock";
    for (const char* op : {"INSERT", "UPDATE", "DELETE"}) {
      const std::string row = op[0] == 'D' ? "old." : "new.";
      const std::string bill = std::string(t.bill) == "NULL" ? "NULL" : row + t.bill;
      const std::string before = head && op[0] != 'I' ? "old.status" : "NULL";
      const std::string after = head && op[0] != 'D' ? "new.status" : "NULL";
      sql += std::string("CREATE TEMP TRIGGER wf_") + t.name + "_" + op + " AFTER " + op + " ON " +
             t.name + " BEGIN INSERT INTO wf_writes (tbl, op, billid, old_status, new_status) "
             "VALUES ('" + t.name + "', '" + op[0] + "', " + bill + ", " + before + ", " + after +
             "); END;\n";
    }
  }
  return sql;
}

}  // namespace

std::string StartWriteLog() {
  if (sqlca.ExecuteScript(Triggers()) != 0) return "write log: " + sqlca.SQLErrText;
  return "";
}

std::vector<Write> TakeCommittedWrites(std::string& error) {
  std::vector<Write> writes;
  std::vector<std::vector<rt::Value>> rows;
  const rt::ColumnType text{rt::Type::String};
  if (sqlca.Query("SELECT tbl, op, billid, old_status, new_status FROM temp.wf_writes ORDER BY seq",
                  {}, {text, text, text, text, text}, rows) < 0) {
    error = "write log read failed: " + sqlca.SQLErrText;
    return writes;
  }
  for (const auto& r : rows) {
    auto get = [&](int i) { return r[i].IsNull() ? std::string() : r[i].ToText(); };
    writes.push_back(Write{get(0), get(1)[0], get(2), get(3), get(4)});
  }
  // Straight on the connection: through sqlca this write would take the database's write lock,
  // which a table of this connection's own does not need.
  char* err = nullptr;
  if (sqlite3_exec(static_cast<sqlite3*>(sqlca.NativeHandle()), "DELETE FROM temp.wf_writes", nullptr, nullptr, &err) != SQLITE_OK) {
    error = std::string("write log clear failed: ") + (err ? err : "");
    sqlite3_free(err);
  }
  return writes;
}

}  // namespace workflow
