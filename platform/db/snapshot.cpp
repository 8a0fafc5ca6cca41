// platform/db/snapshot.cpp: a read of its own in one snapshot of the database (driver.hpp's
// Snapshot), on a second connection to the same file or server.
//
// The file: a read transaction begun on the second connection and kept open; in WAL mode a
// reader never blocks the writer and sees the data as it was when the read began. A file not in
// WAL mode offers none, since its reader would block every writer.
// The server: a REPEATABLE READ READ ONLY transaction on the second connection, whose every
// statement sees the snapshot its first one took; each select is a cursor of that transaction
// (DECLARE), read a batch at a time (FETCH), so the server hands over only the rows asked for.
// A cursor read far enough reads the rest of its rows as a plain query on a second connection
// that takes the same snapshot (snapshot_rest.hpp).
// Both keep the database from reclaiming what others change meanwhile until the snapshot is
// dropped: whoever keeps one drops it as soon as its rows are read.
#include <libpq-fe.h>
#include <string.h>

#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/driver.hpp"
#include "platform/db/server_cells.hpp"
#include "platform/db/server_driver.hpp"
#include "platform/db/server_session.hpp"
#include "platform/db/snapshot_rest.hpp"

namespace rt::db {
namespace {

class FileSnapshot : public Snapshot {
 public:
  explicit FileSnapshot(std::unique_ptr<Driver> reader) : reader_(std::move(reader)) {}
  ~FileSnapshot() override { reader_->Disconnect(); }  // ends the read
  std::unique_ptr<RowCursor> Open(const std::string& sql, const std::vector<Value>& params,
                                  const std::vector<ColumnType>& types, std::string& error) override {
    std::shared_ptr<Statement> st = reader_->Prepare(sql, error);
    return st ? st->Open(params, types, error) : nullptr;
  }

 private:
  std::unique_ptr<Driver> reader_;
};

// Reading connections whose snapshot ended, kept for the next snapshot of the same target: a
// list retrieved again (after every save) then costs no new connection. A few in all, the
// oldest dropped first; a connection that went bad, or has served many snapshots (each leaves
// its prepared statements on the server), is not kept.
class IdleReaders {
 public:
  static IdleReaders& Instance() {
    static IdleReaders idle;
    return idle;
  }
  // A kept connection to `target` and the snapshots it served, or null.
  std::unique_ptr<Driver> Take(const std::string& target, long& uses) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
      if (it->target != target) continue;
      std::unique_ptr<Driver> d = std::move(it->driver);
      uses = it->uses;
      kept_.erase(std::next(it).base());
      return d;
    }
    return nullptr;
  }
  void Give(const std::string& target, std::unique_ptr<Driver> d, long uses) {
    if (uses >= kUses) return;
    std::lock_guard<std::mutex> lock(mutex_);
    kept_.push_back({target, std::move(d), uses});
    if (kept_.size() > kKept) kept_.erase(kept_.begin());
  }

 private:
  static constexpr std::size_t kKept = 4;
  static constexpr long kUses = 100;
  struct Kept {
    std::string target;
    std::unique_ptr<Driver> driver;
    long uses;
  };
  std::mutex mutex_;
  std::vector<Kept> kept_;
};

// A reading connection to `target` whose transaction `begin` opened: a kept one where one is
// kept and still begins (the server may have ended it meanwhile), else a new one, answered with
// `password` when the server asks; null with `error`. `uses` is the snapshots it served before.
std::unique_ptr<Driver> BegunReader(const std::string& target, const std::string& password, const std::string& begin,
                                    long& uses, std::string& error) {
  long changed = 0;
  std::unique_ptr<Driver> d = IdleReaders::Instance().Take(target, uses);
  if (d && d->ExecuteScript(begin, changed, error)) return d;
  uses = 0;
  d = MakeServerDriver();
  if (!password.empty()) d->UsePassword(password);
  if (!d->Connect(target, 5000, error) || !d->ExecuteScript(begin, changed, error)) return nullptr;
  return d;
}

class FetchCursor;

// The server's reading connection, shared by the snapshot and its cursors; its transaction is
// rolled back when the last of them goes, and the connection kept for the next snapshot.
struct ServerReader {
  std::unique_ptr<Driver> driver;
  std::string target;
  long uses = 0;  // snapshots the connection served, this one included
  long cursors = 0;
  // The cursor whose next FETCH is on its way; it takes the answer in before anything else
  // uses the connection (Settle).
  FetchCursor* ahead = nullptr;
  std::string exported;  // the snapshot's name for other connections, once one asked for it
  PGconn* conn() const { return static_cast<PGconn*>(driver->NativeHandle()); }
  void Settle();
  // `query` sent on a connection of its own whose transaction takes this snapshot; null with
  // `error` when the server offers no such connection or refuses.
  std::unique_ptr<RestStream> SendRest(const PlainQuery& query, bool binary, std::string& error);
  ~ServerReader();
};

// One DECLAREd cursor, each FETCH as many rows as the caller asked for. Its rows come binary
// where every column's type allows it (server_cells.hpp), and the next FETCH goes out before the
// rows of the current one are converted, so the server reads while the caller converts.
// Once kRestAfter rows are handed out, the rest is asked for as a plain query (snapshot_rest.hpp)
// while the FETCHes go on; its rows take over as soon as they come, or at the latest once
// kRestWait rows more have been handed out, and the cursor is closed.
class FetchCursor : public RowCursor {
 public:
  FetchCursor(std::shared_ptr<ServerReader> reader, std::string name, std::vector<ColumnType> types, bool binary,
              std::optional<PlainQuery> rest)
      : reader_(std::move(reader)), name_(std::move(name)), types_(std::move(types)), binary_(binary),
        rest_(std::move(rest)) {}
  ~FetchCursor() override {
    if (!done_) Close();
  }

  long Fetch(std::size_t max_rows, std::vector<std::vector<Value>>& out, std::string& error) override {
    return Read(max_rows, error, [&](int row) { out.push_back(cells_->Values(row)); });
  }
  long FetchInto(std::size_t max_rows, CellSink& sink, std::string& error) override {
    return Read(max_rows, error, [&](int row) { cells_->RowInto(row, sink); });
  }

  // Takes in the answer of the FETCH on its way, kept for the next Fetch.
  void Collect() {
    if (reader_->ahead == this) reader_->ahead = nullptr;
    if (!sent_) return;
    sent_ = false;
    PGconn* conn = reader_->conn();
    ResultPtr res(PQgetResult(conn));
    while (PGresult* extra = PQgetResult(conn)) PQclear(extra);
    if (!Ok(res.get())) {
      failure_ = ErrorOf(conn, res.get());
      EndDoomed(conn);
      res.reset();
    }
    answer_ = std::move(res);
    taken_ = true;
  }

 private:
  // A list of fewer rows is read through the cursor alone: a second connection and a plan over
  // every row cost more than they save there.
  static constexpr std::size_t kRestAfter = 131072;
  static constexpr std::size_t kRestWait = 16384;

  // Up to `max_rows` rows, each handed to `take` by its number in the current result.
  template <class Take>
  long Read(std::size_t max_rows, std::string& error, Take take) {
    if (done_ || max_rows == 0) return 0;
    long n = 0;
    while (static_cast<std::size_t>(n) < max_rows) {
      if (next_ < rows_) {
        if (!last_ && !sent_ && !taken_ && !streaming_) SendAhead(max_rows);
        for (; next_ < rows_ && static_cast<std::size_t>(n) < max_rows; ++next_, ++n) take(next_);
        continue;
      }
      if (last_) break;
      if (!sent_ && !taken_ && !streaming_) SendAhead(max_rows - static_cast<std::size_t>(n));
      if (!TakeAnswer()) {
        error = failure_;
        return Failed();
      }
    }
    if (next_ >= rows_ && last_) Close();  // the last row is read
    return n;
  }

  // The next FETCH, unless the plain query takes over from here.
  void SendAhead(std::size_t rows) {
    if (rest_ && !stream_ && fetched_ >= kRestAfter) {
      std::string ignored;  // refused, the cursor reads on
      stream_ = reader_->SendRest(*rest_, binary_, ignored);
      if (!stream_) {
        rest_.reset();
        earlier_.clear();
      }
    }
    if (stream_ && (stream_->Ready() || fetched_ >= kRestAfter + kRestWait) && TakeOver()) return;
    Send(rows);
  }

  // Whether the plain query's first answer is a row, which it then holds for the next read,
  // and the cursor is closed; if not, the cursor reads on alone.
  bool TakeOver() {
    std::string ignored;
    ResultPtr first = stream_->Next(ignored);
    if (!first) {
      stream_.reset();
      rest_.reset();
      earlier_.clear();
      return false;
    }
    held_ = std::move(first);
    // Every row the cursor fetched, those still to be handed out included, comes before the
    // plain query's.
    auto keep = [&](const PGresult* batch) {
      for (int r = 0; r < PQntuples(batch); ++r) handed_.Add(batch, r);
    };
    for (const ResultPtr& batch : earlier_) keep(batch.get());
    if (cur_) keep(cur_.get());
    earlier_.clear();
    streaming_ = true;
    CloseDeclared();
    return true;
  }

  void Send(std::size_t rows) {
    reader_->Settle();
    PGconn* conn = reader_->conn();
    asked_ = rows;
    const std::string text = "FETCH FORWARD " + std::to_string(rows) + " FROM " + name_;
    if (PQsendQueryParams(conn, text.c_str(), 0, nullptr, nullptr, nullptr, nullptr, binary_ ? 1 : 0) == 0) {
      failure_ = ErrorOf(conn, nullptr);
      answer_.reset();
      taken_ = true;  // TakeAnswer reports it
      return;
    }
    sent_ = true;
    reader_->ahead = this;
  }

  // The answer of the last FETCH (or the plain query's next row) becomes the rows being handed
  // out; false with failure_.
  bool TakeAnswer() {
    if (streaming_) return TakeStreamed();
    Collect();
    taken_ = false;
    // While the plain query may follow, the rows fetched are kept to be told from its own.
    if (rest_ && cur_) earlier_.push_back(std::move(cur_));
    cur_ = std::move(answer_);
    cells_.reset();
    next_ = rows_ = 0;
    if (!cur_ || !Fits()) return false;
    rows_ = PQntuples(cur_.get());
    fetched_ += static_cast<std::size_t>(rows_);
    last_ = static_cast<std::size_t>(rows_) < asked_;
    cells_ = std::make_unique<CellReader>(cur_.get(), types_, binary_);
    return true;
  }

  // The plain query's next row not handed out already; at its end, last_.
  bool TakeStreamed() {
    cur_.reset();
    next_ = rows_ = 0;
    for (;;) {
      ResultPtr row = held_ ? std::move(held_) : stream_->Next(failure_);
      if (!row) {
        if (!failure_.empty()) return false;
        if (!handed_.empty()) {
          failure_ = "the rows read again are not those of the snapshot";
          return false;
        }
        stream_.reset();
        last_ = true;
        return true;
      }
      if (!handed_.empty() && handed_.Take(row.get(), 0)) continue;
      cur_ = std::move(row);
      if (!Fits()) return false;
      rows_ = 1;
      // The plain query is the cursor's select, in the cursor's form: the plan made for the
      // cursor's results serves each of its rows.
      if (cells_) cells_->Reset(cur_.get());
      else cells_ = std::make_unique<CellReader>(cur_.get(), types_, binary_);
      return true;
    }
  }

  // Whether the current result gives a value for every column; if not, failure_ says so.
  bool Fits() {
    if (PQnfields(cur_.get()) >= static_cast<int>(types_.size())) return true;
    failure_ = "the select gives " + std::to_string(PQnfields(cur_.get())) + " columns for " +
               std::to_string(types_.size()) + " values";
    return false;
  }

  long Failed() {
    done_ = true;
    stream_.reset();
    earlier_.clear();
    cur_.reset();
    cells_.reset();
    return -1;
  }

  void Close() {
    done_ = true;
    stream_.reset();
    held_.reset();
    earlier_.clear();
    CloseDeclared();
    cells_.reset();
    cur_.reset();
    answer_.reset();
  }

  void CloseDeclared() {
    Collect();
    if (closed_) return;
    closed_ = true;
    long changed = 0;
    std::string ignored;  // a cursor that cannot be closed goes with the transaction anyway
    reader_->Settle();
    if (PQstatus(reader_->conn()) == CONNECTION_OK && PQtransactionStatus(reader_->conn()) == PQTRANS_INTRANS)
      (void)reader_->driver->ExecuteScript("CLOSE " + name_, changed, ignored);
  }

  std::shared_ptr<ServerReader> reader_;
  std::string name_;
  std::vector<ColumnType> types_;
  bool binary_;
  ResultPtr cur_;  // the rows being handed out
  std::unique_ptr<CellReader> cells_;  // of cur_ (between rows streamed, of the one before)
  int rows_ = 0, next_ = 0;
  std::size_t asked_ = 0;  // rows the last FETCH asked for
  bool sent_ = false;      // a FETCH is on its way
  bool taken_ = false;     // its answer (or failure) is in answer_
  bool last_ = false;      // the server gave fewer rows than asked: none are left
  ResultPtr answer_;
  std::string failure_;
  bool done_ = false;
  bool closed_ = false;             // the DECLAREd cursor is closed
  std::optional<PlainQuery> rest_;  // the select as a plain query, when it can be one
  std::size_t fetched_ = 0;         // rows the FETCHes gave
  // Their results before cur_, while the plain query may follow: at most kRestAfter + kRestWait
  // rows and a batch.
  std::vector<ResultPtr> earlier_;
  RowKeys handed_;  // once it does, the rows fetched that it has not given yet
  std::unique_ptr<RestStream> stream_;
  bool streaming_ = false;  // the rows come from stream_
  ResultPtr held_;          // its first row, taken to see that it came
};

void ServerReader::Settle() {
  if (ahead != nullptr) ahead->Collect();
}

std::unique_ptr<RestStream> ServerReader::SendRest(const PlainQuery& query, bool binary, std::string& error) {
  Settle();
  if (exported.empty()) {
    ResultPtr res(PQexec(conn(), "SELECT pg_export_snapshot()"));
    if (!res || PQresultStatus(res.get()) != PGRES_TUPLES_OK || PQntuples(res.get()) != 1) {
      error = ErrorOf(conn(), res.get());
      EndDoomed(conn());
      return nullptr;
    }
    exported = PQgetvalue(res.get(), 0, 0);
    if (exported.find_first_not_of("0123456789ABCDEFabcdef-") != std::string::npos) {
      error = "the server named its snapshot '" + exported + "'";
      return nullptr;
    }
  }
  const std::string begin = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; SET TRANSACTION SNAPSHOT '" + exported +
                            "'; SET LOCAL jit = off";
  long uses = 0;
  // The password this connection was made with, which its library keeps anyway.
  std::string password = PQpass(conn()) != nullptr ? PQpass(conn()) : "";
  std::unique_ptr<Driver> other = BegunReader(target, password, begin, uses, error);
  explicit_bzero(password.data(), password.size());
  if (!other) return nullptr;
  return RestStream::Send(
      std::move(other),
      [target = target, uses](std::unique_ptr<Driver> d) { IdleReaders::Instance().Give(target, std::move(d), uses + 1); },
      query, binary, error);
}

ServerReader::~ServerReader() {
  if (!driver) return;
  Settle();
  std::string error;
  if (driver->InTransaction() && driver->Rollback(error)) IdleReaders::Instance().Give(target, std::move(driver), uses);
  else driver->Disconnect();
}

class ServerSnapshot : public Snapshot {
 public:
  explicit ServerSnapshot(std::shared_ptr<ServerReader> reader) : reader_(std::move(reader)) {}
  std::unique_ptr<RowCursor> Open(const std::string& sql, const std::vector<Value>& params,
                                  const std::vector<ColumnType>& types, std::string& error) override {
    reader_->Settle();
    const std::string name = "wms_rows_" + std::to_string(++reader_->cursors);
    std::shared_ptr<Statement> declare = reader_->driver->Prepare("DECLARE " + name + " NO SCROLL CURSOR FOR " + sql, error);
    long changed = 0;
    if (!declare || !declare->Execute(params, changed, error)) return nullptr;
    // The cursor's columns decide whether its FETCHes can come binary: a FETCH sent with binary
    // results gives them so whatever the DECLARE said.
    PGconn* conn = reader_->conn();
    ResultPtr described(PQdescribePortal(conn, name.c_str()));
    if (!Ok(described.get())) {
      error = ErrorOf(conn, described.get());
      EndDoomed(conn);
      return nullptr;
    }
    std::vector<unsigned> oids;
    for (int c = 0; c < PQnfields(described.get()); ++c) oids.push_back(PQftype(described.get(), c));
    const char* integer_times = PQparameterStatus(conn, "integer_datetimes");
    const bool binary = ComesBinary(oids, types, integer_times != nullptr && std::string(integer_times) == "on");
    return std::make_unique<FetchCursor>(reader_, name, types, binary, PlainQueryOf(sql, params));
  }

 private:
  std::shared_ptr<ServerReader> reader_;
};

}  // namespace

std::unique_ptr<Snapshot> OpenFileSnapshot(const std::string& path, std::string& error) {
  std::unique_ptr<Driver> reader = MakeSqliteDriver();
  if (!reader->Connect(path, 0, error)) return nullptr;
  std::shared_ptr<Statement> mode = reader->Prepare("PRAGMA journal_mode", error);
  std::unique_ptr<RowCursor> rows = mode ? mode->Open({}, {ColumnType{}}, error) : nullptr;
  std::vector<std::vector<Value>> answer;
  if (!rows || rows->Fetch(1, answer, error) != 1 || answer[0][0].IsNull() || answer[0][0].AsString() != "wal") {
    if (error.empty()) error = "the file is not in WAL mode";
    return nullptr;
  }
  rows.reset();
  // The read begins now, not at the first select: the snapshot is the one of this moment.
  long changed = 0;
  if (!reader->ExecuteScript("BEGIN; SELECT count(*) FROM sqlite_master", changed, error)) return nullptr;
  return std::make_unique<FileSnapshot>(std::move(reader));
}

std::unique_ptr<Snapshot> OpenServerSnapshot(const std::string& target, const std::string& password,
                                             std::string& error) {
  auto reader = std::make_shared<ServerReader>();
  reader->target = target;
  // The first statement after the BEGIN takes the snapshot, so it is taken here. Its cursors are
  // read a screen at a time: the plan that hands over the first rows soonest is the one wanted
  // (cursor_tuple_fraction), and compiling the plan's expressions for a read of millions of
  // rows (jit) would cost more than a screen.
  reader->driver = BegunReader(target, password,
                               "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; SET LOCAL jit = off; "
                               "SET LOCAL cursor_tuple_fraction = 0.01; SELECT 1",
                               reader->uses, error);
  if (!reader->driver) return nullptr;
  ++reader->uses;
  return std::make_unique<ServerSnapshot>(std::move(reader));
}

}  // namespace rt::db
