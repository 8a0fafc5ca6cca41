// platform/db/server_pipeline.cpp: the pipelined exchange (server_pipeline.hpp).
//
// The connection stays blocking: each stretch of at most kDepth statements is written, closed
// by a sync point and read back before the next is written. Its answers are a few dozen bytes
// per statement, well inside what the socket holds, so the server never waits for the client
// to read while the client waits for the server to take more.
#include "platform/db/server_pipeline.hpp"

#include <algorithm>
#include <cstdlib>

namespace rt::db {
namespace {

constexpr std::size_t kDepth = 512;

// Reads the answer of one query: its result, then the end of its results.
bool ReadAnswer(PGconn* conn, PipelinedAnswer& answer, std::string& error) {
  PGresult* res = PQgetResult(conn);
  if (res == nullptr) {
    error = ErrorOf(conn, nullptr);
    return false;
  }
  switch (PQresultStatus(res)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
      answer.state = PipelinedAnswer::State::Done;
      answer.changed = std::strtol(PQcmdTuples(res), nullptr, 10);
      if (PQntuples(res) > 0 && PQnfields(res) > 0) answer.value = PQgetvalue(res, 0, 0);
      break;
    case PGRES_PIPELINE_ABORTED:
      break;  // after a failed one: it did not run
    default:
      answer.state = PipelinedAnswer::State::Failed;
      answer.error = ErrorOf(conn, res);
  }
  PQclear(res);
  while ((res = PQgetResult(conn)) != nullptr) {
    PQclear(res);
    if (PQstatus(conn) == CONNECTION_BAD) break;
  }
  if (PQstatus(conn) == CONNECTION_BAD) {
    error = ErrorOf(conn, nullptr);
    return false;
  }
  return true;
}

// Sends queries [from, to) and a sync point, and reads their answers and the sync's; false
// with `error` when the exchange broke.
bool RunStretch(PGconn* conn, const std::vector<PipelinedQuery>& queries, std::size_t from, std::size_t to,
                std::vector<PipelinedAnswer>& answers, std::string& error) {
  std::size_t sent = from;
  for (; sent < to; ++sent) {
    const PipelinedQuery& q = queries[sent];
    if (!PQsendQueryPrepared(conn, q.name->c_str(), static_cast<int>(q.values.size()), q.values.data(), nullptr,
                             nullptr, 0))
      break;
  }
  if (sent < to || !PQpipelineSync(conn)) {
    error = ErrorOf(conn, nullptr);
    return false;
  }
  for (std::size_t i = from; i < to; ++i)
    if (!ReadAnswer(conn, answers[i], error)) return false;
  PGresult* sync = PQgetResult(conn);
  const bool synced = sync != nullptr && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
  PQclear(sync);
  if (!synced) error = ErrorOf(conn, nullptr);
  return synced;
}

}  // namespace

bool RunPipelined(Session& s, const std::vector<PipelinedQuery>& queries, std::vector<PipelinedAnswer>& answers,
                  std::string& error) {
  answers.assign(queries.size(), PipelinedAnswer{});
  if (!PQenterPipelineMode(s.conn)) {
    error = ErrorOf(s.conn, nullptr);
    return false;
  }
  bool ok = true;
  for (std::size_t from = 0; ok && from < queries.size(); from += kDepth) {
    const std::size_t to = std::min(queries.size(), from + kDepth);
    ok = RunStretch(s.conn, queries, from, to, answers, error);
    if (ok && std::any_of(answers.begin() + static_cast<std::ptrdiff_t>(from),
                          answers.begin() + static_cast<std::ptrdiff_t>(to),
                          [](const PipelinedAnswer& a) { return a.state != PipelinedAnswer::State::Done; }))
      break;
  }
  if (PQexitPipelineMode(s.conn) && ok) return true;
  if (ok) error = ErrorOf(s.conn, nullptr);
  // Still in pipeline mode, or lost: no further statement can run on this connection as it is.
  if (PQstatus(s.conn) != CONNECTION_BAD) {
    PQreset(s.conn);
    ++s.generation;
    std::string ignored;
    if (PQstatus(s.conn) == CONNECTION_OK && !s.settings.empty()) Exec(s, s.settings.c_str(), ignored);
  }
  return false;
}

}  // namespace rt::db
