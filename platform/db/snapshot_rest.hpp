// platform/db/snapshot_rest.hpp: the rest of a server snapshot's select, read as one plain query
// rather than through its cursor. Internal to snapshot.cpp.
//
// A snapshot's cursor is planned for its first rows, which is what opening a list wants; the
// server never runs a cursor's plan in parallel, and a first-rows plan over a million rows is
// one index lookup per row. A plain query of the same select is planned for all its rows (in
// parallel where the server can), so a list scrolled far enough is read to its end that way:
// on a second connection whose transaction took the same snapshot, begun while the cursor still
// hands out rows, and read a row at a time, so the server hands over only the rows asked for.
//
// The plain query gives every row of the select again. The rows the cursor handed out first
// are skipped by their contents, not their number: where the order leaves ties, the two plans
// may order tied rows differently, yet every row the cursor handed out comes before every row
// it did not in either order, so what is left after them is the rest in a valid order.
#pragma once

#include <libpq-fe.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/driver.hpp"
#include "platform/db/server_session.hpp"

namespace rt::db {

// The rows of results kept by their cells' bytes, each as often as it was added.
class RowKeys {
 public:
  void Add(const PGresult* res, int row);
  // Takes one row equal to `row` of `res` out; false when none is kept.
  bool Take(const PGresult* res, int row);
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  static std::string KeyOf(const PGresult* res, int row);
  std::unordered_map<std::string, std::size_t> counts_;
  std::size_t size_ = 0;
};

// A select's text and values as a plain query takes them: the values left for the server to
// type from the statement, as the cursor's own statement leaves them.
struct PlainQuery {
  std::string text;                               // parameters numbered $1, $2 ...
  std::vector<std::optional<std::string>> values;  // one per number; none for a null
};

// The select of `sql` over `params` as a plain query, or none when a value is of a kind the
// driver types itself (a number with places, a whole number held as long, a time, a boolean):
// left to the server, such a value could be read as another type than the cursor's statement
// reads it (a time compared with a date column, say), and so select other rows.
std::optional<PlainQuery> PlainQueryOf(const std::string& sql, const std::vector<Value>& params);

// One plain query on a connection of its own, its rows taken one at a time.
class RestStream {
 public:
  using GiveBack = std::function<void(std::unique_ptr<Driver>)>;
  // Sends `query` on `conn`, whose transaction holds the snapshot (results binary when
  // `binary`); `give_back` takes the connection when the stream is done with it, settled. Null
  // with `error` when it cannot be sent.
  static std::unique_ptr<RestStream> Send(std::unique_ptr<Driver> conn, GiveBack give_back, const PlainQuery& query,
                                          bool binary, std::string& error);
  RestStream(std::unique_ptr<Driver> conn, GiveBack give_back);
  // Cancels what is still to come, ends the transaction and gives the connection back.
  ~RestStream();
  RestStream(const RestStream&) = delete;
  RestStream& operator=(const RestStream&) = delete;

  // Whether the next answer (a row, the end or a failure) is in, without waiting for it.
  bool Ready();
  // The next row, as a result of one row, waiting for it; null at the end, or on a failure
  // with `error`.
  ResultPtr Next(std::string& error);

 private:
  PGconn* conn() const { return static_cast<PGconn*>(conn_->NativeHandle()); }
  std::unique_ptr<Driver> conn_;
  GiveBack give_back_;
  bool running_ = true;  // answers are still to come
  bool failed_ = false;
};

}  // namespace rt::db
