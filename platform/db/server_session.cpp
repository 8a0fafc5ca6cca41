// platform/db/server_session.cpp: errors, plain statements and reconnecting on the server
// driver's connection (server_session.hpp).
#include "platform/db/server_session.hpp"

namespace rt::db {
namespace {

// Messages from libpq usually end in a newline, which would otherwise split the text from the
// SQLSTATE that ErrorOf appends.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

std::string ErrorOf(PGconn* conn, const PGresult* res) {
  if (PQstatus(conn) == CONNECTION_BAD) {
    const std::string text = Trimmed(PQerrorMessage(conn));
    return "the connection to the database server was lost" + (text.empty() ? "" : ": " + text);
  }
  const char* primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
  // Without a result, or without a primary field in it, the connection's own message stands in,
  // and no SQLSTATE follows when that is missing too.
  std::string text = Trimmed(primary ? primary : PQerrorMessage(conn));
  if (state != nullptr) text += " (" + std::string(state) + ")";
  return text;
}

bool Ok(const PGresult* res) {
  // A null result, as libpq gives when it could not send or ran out of memory, counts as a fatal
  // error.
  const ExecStatusType s = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
  return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

void EndDoomed(PGconn* conn) {
  if (PQtransactionStatus(conn) == PQTRANS_INERROR) PQclear(PQexec(conn, "ROLLBACK"));
}

bool Exec(Session& s, const char* sql, std::string& error) {
  ResultPtr res(PQexec(s.conn, sql));
  if (Ok(res.get())) return true;
  // Read before EndDoomed, whose ROLLBACK would overwrite the connection's message.
  error = ErrorOf(s.conn, res.get());
  EndDoomed(s.conn);
  return false;
}

bool Reachable(Session& s, std::string& error) {
  if (s.conn == nullptr) {
    error = "not connected to a database";
    return false;
  }
  // PQstatus asks nothing of the server, so a loss shows here only once an earlier call has run
  // into it.
  if (PQstatus(s.conn) == CONNECTION_OK) return true;
  PQreset(s.conn);
  if (PQstatus(s.conn) != CONNECTION_OK) {
    error = ErrorOf(s.conn, nullptr);
    return false;
  }
  // Counted before the settings run, since the old prepared statements are gone even if those
  // fail.
  ++s.generation;
  return s.settings.empty() || Exec(s, s.settings.c_str(), error);
}

}  // namespace rt::db
