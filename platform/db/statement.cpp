// platform/db/statement.cpp: the statement kinds the transaction tells apart.
//
// The first keyword names the kind; sqlite3_stmt_readonly decides what a WITH leads to, since
// "WITH x AS (...) DELETE ..." writes while "WITH x AS (...) SELECT ..." does not.
#include "platform/db/statement.hpp"

#include <cctype>

namespace rt::internal {
namespace {

std::size_t SkipBlanks(std::string_view s, std::size_t i) {
  while (i < s.size()) {
    if (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ';') {
      ++i;
    } else if (s.compare(i, 2, "--") == 0) {
      const std::size_t nl = s.find('\n', i);
      i = nl == std::string_view::npos ? s.size() : nl + 1;
    } else if (s.compare(i, 2, "/*") == 0) {
      const std::size_t end = s.find("*/", i + 2);
      i = end == std::string_view::npos ? s.size() : end + 2;
    } else {
      break;
    }
  }
  return i;
}

}  // namespace

std::string FirstKeyword(std::string_view sql) {
  std::size_t i = SkipBlanks(sql, 0);
  std::string kw;
  while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i]))) {
    kw += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
  }
  return kw;
}

StatementKind Classify(sqlite3_stmt* stmt, std::string_view sql) {
  const std::string kw = FirstKeyword(sql);
  if (kw == "INSERT" || kw == "UPDATE" || kw == "DELETE" || kw == "REPLACE") {
    return StatementKind::Change;
  }
  if (kw == "BEGIN" || kw == "COMMIT" || kw == "END" || kw == "ROLLBACK" || kw == "SAVEPOINT" ||
      kw == "RELEASE") {
    return StatementKind::Control;
  }
  // A PRAGMA inside a transaction is silently ignored for some settings (foreign_keys), so it
  // must never be the statement that opens one.
  if (kw == "PRAGMA" || kw == "ATTACH" || kw == "DETACH" || kw == "VACUUM") {
    return StatementKind::Connection;
  }
  if (sqlite3_stmt_readonly(stmt)) return StatementKind::Read;
  return kw == "WITH" ? StatementKind::Change : StatementKind::Schema;
}

bool OnlyBlanks(std::string_view rest) { return SkipBlanks(rest, 0) == rest.size(); }

}  // namespace rt::internal
