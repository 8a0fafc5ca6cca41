// tests/outbound/workflow/write_log.cpp: the log of committed writes, by triggers that write into
// a temporary table of the connection's own.
//
// On SQLite each program makes temporary triggers, which only its own statements fire. On the
// server triggers belong to the tables, so the run's database gets them once: they write into
// the temporary table of the session that fired them, and do nothing in a session without one.
#include "write_log.hpp"

#include "platform/db/transaction.hpp"

namespace workflow {

namespace {

struct Table {
  const char* name;
  const char* bill;  // the column naming the bill, or "" (stock)
};
const Table kTables[] = {{"b_outstock", "billid"},
                         {"b_outstock_detail", "outstock_id"},
                         {"b_outstock_container", "billid"},
                         {"b_stock_sum", ""}};

bool OnServer() { return sqlca.DatabaseFile().empty(); }

std::string SqliteTriggers() {
  std::string sql;
  for (const Table& t : kTables) {
    const bool head = std::string(t.name) == "b_outstock";
    for (const char* op : {"INSERT", "UPDATE", "DELETE"}) {
      const std::string row = op[0] == 'D' ? "old." : "new.";
      const std::string bill = *t.bill ? row + t.bill : "NULL";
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

std::string ServerTriggers() {
  std::string sql =
      "CREATE FUNCTION wf_log_write() RETURNS trigger LANGUAGE plpgsql AS $$\n"
      "DECLARE r jsonb;\n"
      "BEGIN\n"
      "  IF to_regclass('pg_temp.wf_writes') IS NULL THEN RETURN NULL; END IF;\n"
      "  r := to_jsonb(CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END);\n"
      "  INSERT INTO pg_temp.wf_writes (tbl, op, billid, old_status, new_status) VALUES (\n"
      "    TG_TABLE_NAME, left(TG_OP, 1),\n"
      "    rtrim(CASE TG_TABLE_NAME WHEN 'b_outstock_detail' THEN r->>'outstock_id'\n"
      "                             WHEN 'b_stock_sum' THEN NULL ELSE r->>'billid' END),\n"
      "    CASE WHEN TG_TABLE_NAME = 'b_outstock' AND TG_OP <> 'INSERT'\n"
      "         THEN rtrim(to_jsonb(OLD)->>'status') END,\n"
      "    CASE WHEN TG_TABLE_NAME = 'b_outstock' AND TG_OP <> 'DELETE'\n"
      "         THEN rtrim(r->>'status') END);\n"
      "  RETURN NULL;\n"
      "END $$;\n";
  for (const Table& t : kTables) {
    sql += std::string("CREATE TRIGGER wf_log AFTER INSERT OR UPDATE OR DELETE ON ") + t.name +
           " FOR EACH ROW EXECUTE FUNCTION wf_log_write();\n";
  }
  return sql;
}

long last_seq = 0;  // of this program's connection: the writes read so far

}  // namespace

std::string PrepareWriteLog() {
  if (!OnServer()) return "";
  if (sqlca.ExecuteScript(ServerTriggers()) != 0) return "write log triggers: " + sqlca.SQLErrText;
  return "";
}

std::string StartWriteLog() {
  last_seq = 0;
  const std::string table = OnServer()
      ? "CREATE TEMP TABLE wf_writes (seq bigserial PRIMARY KEY, tbl text, op text, billid text, "
        "old_status text, new_status text);\n"
      : "CREATE TEMP TABLE wf_writes (seq INTEGER PRIMARY KEY, tbl TEXT, op TEXT, billid TEXT, "
        "old_status TEXT, new_status TEXT);\n";
  if (sqlca.ExecuteScript(table + (OnServer() ? "" : SqliteTriggers())) != 0) {
    return "write log: " + sqlca.SQLErrText;
  }
  return "";
}

std::vector<Write> TakeCommittedWrites(std::string& error) {
  std::vector<Write> writes;
  std::vector<std::vector<rt::Value>> rows;
  const rt::ColumnType text{rt::Type::String};
  // Read only, so it takes no lock and needs no transaction; a rolled-back write left no row.
  if (sqlca.Query("SELECT seq, tbl, op, billid, old_status, new_status FROM wf_writes "
                  "WHERE seq > ? ORDER BY seq",
                  {rt::Value::FromLong(last_seq)},
                  {rt::ColumnType{rt::Type::Long}, text, text, text, text, text}, rows) < 0) {
    error = "write log read failed: " + sqlca.SQLErrText + "\n";
    return writes;
  }
  for (const auto& r : rows) {
    auto get = [&](int i) { return r[i].IsNull() ? std::string() : r[i].ToText(); };
    last_seq = static_cast<long>(r[0].AsLong());
    writes.push_back(Write{get(1), get(2).empty() ? '?' : get(2)[0], get(3), get(4), get(5)});
  }
  return writes;
}

}  // namespace workflow
