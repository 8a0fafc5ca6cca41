// platform/db/server_session.hpp: the libpq connection the server driver's statements, cursors
// and batches share, and the few calls on it that each of them needs. Internal to the server
// driver (server_driver.cpp, server_cells.cpp, server_pipeline.cpp).
//
// A statement that fails inside a transaction leaves it doomed on the server; every call here
// that sees a failure rolls such a transaction back at once (EndDoomed), so its locks go and the
// transaction above sees that the database ended it.
#pragma once

#include <libpq-fe.h>

#include <memory>
#include <string>

namespace rt::db {

struct ResultFree {
  void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultFree>;

// The session, shared by its statements and cursors. `generation` counts the sessions: a
// reconnect starts a new one, where the statements prepared before must be prepared again.
struct Session {
  PGconn* conn = nullptr;
  long generation = 0;
  long next_name = 0;
  std::string settings;  // run at every (re)connect
  bool integer_times = true;  // timestamps kept as integers, so readable binary
};

// The database's message for a failed call: the primary message and its SQLSTATE, or that the
// connection was lost.
std::string ErrorOf(PGconn* conn, const PGresult* res);
// A result that is neither an error nor missing.
bool Ok(const PGresult* res);
// Rolls back a transaction a failed statement doomed (see above); nothing otherwise.
void EndDoomed(PGconn* conn);
// Runs `sql` (one or several statements); false with `error`.
bool Exec(Session& s, const char* sql, std::string& error);
// Outside a transaction a lost connection is made again, as a new session; false with `error`
// when that fails or there is no connection.
bool Reachable(Session& s, std::string& error);

}  // namespace rt::db
