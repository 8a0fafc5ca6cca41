// platform/db/snapshot_rest.cpp: a server snapshot's rest read as a plain query
// (snapshot_rest.hpp).
#include "platform/db/snapshot_rest.hpp"

#include <cstdint>

#include "platform/db/server_dialect.hpp"

namespace rt::db {

std::string RowKeys::KeyOf(const PGresult* res, int row) {
  std::string key;
  for (int c = 0; c < PQnfields(res); ++c) {
    // Each cell as its length (-1 for a null) and its bytes, so no two rows share a key.
    const int32_t length = PQgetisnull(res, row, c) ? -1 : PQgetlength(res, row, c);
    key.append(reinterpret_cast<const char*>(&length), sizeof length);
    if (length > 0) key.append(PQgetvalue(res, row, c), static_cast<std::size_t>(length));
  }
  return key;
}

void RowKeys::Add(const PGresult* res, int row) {
  ++counts_[KeyOf(res, row)];
  ++size_;
}

bool RowKeys::Take(const PGresult* res, int row) {
  auto found = counts_.find(KeyOf(res, row));
  if (found == counts_.end()) return false;
  if (--found->second == 0) counts_.erase(found);
  --size_;
  return true;
}

std::optional<PlainQuery> PlainQueryOf(const std::string& sql, const std::vector<Value>& params) {
  PlainQuery q;
  std::vector<std::string> names;
  q.text = ServerText(sql, names);
  if (names.size() != params.size()) return std::nullopt;
  for (const Value& v : params) {
    if (v.type() == Type::String) {
      q.values.push_back(v.IsNull() ? std::nullopt : std::optional<std::string>(v.AsString()));
    } else if (v.type() == Type::Decimal && !v.IsNull() && v.AsDecimal().scale() == 0) {
      q.values.push_back(v.AsDecimal().ToString());
    } else {
      return std::nullopt;
    }
  }
  return q;
}

std::unique_ptr<RestStream> RestStream::Send(std::unique_ptr<Driver> conn, GiveBack give_back, const PlainQuery& query,
                                             bool binary, std::string& error) {
  auto stream = std::make_unique<RestStream>(std::move(conn), std::move(give_back));
  std::vector<const char*> values;
  for (const auto& v : query.values) values.push_back(v ? v->c_str() : nullptr);
  PGconn* c = stream->conn();
  if (PQsendQueryParams(c, query.text.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                        nullptr, binary ? 1 : 0) == 0) {
    error = ErrorOf(c, nullptr);
    stream->running_ = false;
    return nullptr;
  }
  if (PQsetSingleRowMode(c) == 0) {
    error = "the server's rows cannot be read one at a time";
    return nullptr;  // the destructor cancels the query
  }
  return stream;
}

RestStream::RestStream(std::unique_ptr<Driver> conn, GiveBack give_back)
    : conn_(std::move(conn)), give_back_(std::move(give_back)) {}

RestStream::~RestStream() {
  PGconn* c = conn();
  if (running_) {
    // The rows not taken are not wanted: the server stops making them rather than sending
    // them all, and what was on its way is read and dropped, so the connection is settled.
    if (PGcancel* cancel = PQgetCancel(c)) {
      char why[256];
      (void)PQcancel(cancel, why, sizeof why);
      PQfreeCancel(cancel);
    }
    while (PGresult* r = PQgetResult(c)) PQclear(r);
  }
  const PGTransactionStatusType t = PQtransactionStatus(c);
  std::string error;
  if (PQstatus(c) == CONNECTION_OK && (t == PQTRANS_INTRANS || t == PQTRANS_INERROR) && conn_->Rollback(error) &&
      give_back_) {
    give_back_(std::move(conn_));
    return;
  }
  conn_->Disconnect();
}

bool RestStream::Ready() {
  if (!running_) return true;
  if (PQconsumeInput(conn()) == 0) return true;  // the failure is the next answer
  return PQisBusy(conn()) == 0;
}

ResultPtr RestStream::Next(std::string& error) {
  if (!running_) {
    if (failed_) error = "the rest of the rows could not be read";
    return nullptr;
  }
  ResultPtr res(PQgetResult(conn()));
  if (res && PQresultStatus(res.get()) == PGRES_SINGLE_TUPLE) return res;
  // The end of the rows, or a failure: either way nothing more is coming but the end.
  if (!res || PQresultStatus(res.get()) != PGRES_TUPLES_OK) {
    error = ErrorOf(conn(), res.get());
    failed_ = true;
  }
  while (PGresult* r = PQgetResult(conn())) PQclear(r);
  running_ = false;
  return nullptr;
}

}  // namespace rt::db
