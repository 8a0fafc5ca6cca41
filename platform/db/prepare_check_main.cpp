// platform/db/prepare_check_main.cpp: outbound-prepare-check <database>: prepares selects on a
// database through the program's own driver, so that a check of the views (scripts/check-views.sh)
// holds each select to the database as the program itself would prepare it (on a server: in the
// server's dialect, by the driver's one table of rewrites).
//
// Reads records from standard input, each "<columns>\t<select>" ended by a NUL byte; prepares the
// select, runs it with every parameter bound as null, and checks that it gives <columns> columns.
// Prints one line per record: "ok", or "fault: " and the reason on one line. Answers 0 when every
// record was checked (whatever the faults), 1 when the database cannot be reached, 2 on misuse.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/db/transaction.hpp"

namespace {

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return text;
}

// "" when the select prepares, runs and gives `columns` columns; else why not.
std::string Check(rt::Transaction& db, const std::string& sql, std::size_t columns) {
  std::vector<std::string> names;
  std::size_t got = 0;
  if (db.ParameterNames(sql, names, &got) != 0) return "does not prepare: " + db.SQLErrText;
  std::vector<rt::Value> nulls(names.size(), rt::Value::Null(rt::Type::String));
  std::vector<rt::ColumnType> types(got, rt::ColumnType{});
  if (!db.OpenCursor(sql, nulls, types)) return "does not run: " + db.SQLErrText;
  if (got != columns)
    return "gives " + std::to_string(got) + " columns, the view declares " + std::to_string(columns);
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: outbound-prepare-check <database>  (records \"<columns>\\t<select>\\0\" on stdin)\n");
    return 2;
  }
  rt::Transaction db;
  if (db.Connect(argv[1]) != 0) {
    std::fprintf(stderr, "outbound-prepare-check: %s\n", db.SQLErrText.c_str());
    return 1;
  }
  const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  std::size_t at = 0;
  while (at < input.size()) {
    std::size_t end = input.find('\0', at);
    if (end == std::string::npos) end = input.size();
    const std::string record = input.substr(at, end - at);
    at = end + 1;
    const std::size_t tab = record.find('\t');
    std::string why = "a record without its column count";
    if (tab != std::string::npos) why = Check(db, record.substr(tab + 1), std::stoul("0" + record.substr(0, tab)));
    std::printf("%s\n", why.empty() ? "ok" : ("fault: " + OneLine(why)).c_str());
    db.Rollback();  // a failed select on the server ends its transaction; the next starts clean
  }
  return 0;
}
