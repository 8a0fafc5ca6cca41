// platform/db/snapshot.cpp: a read of its own in one snapshot of the database (driver.hpp's
// Snapshot), on a second connection to the same file or server.
//
// The file: a read transaction begun on the second connection and kept open; in WAL mode a
// reader never blocks the writer and sees the data as it was when the read began. A file not in
// WAL mode offers none, since its reader would block every writer.
// The server: a REPEATABLE READ READ ONLY transaction on the second connection, whose every
// statement sees the snapshot its first one took; each select is a cursor of that transaction
// (DECLARE), read a batch at a time (FETCH), so the server hands over only the rows asked for.
// Both keep the database from reclaiming what others change meanwhile until the snapshot is
// dropped: whoever keeps one drops it as soon as its rows are read.
#include <map>
#include <memory>
#include <string>

#include "platform/db/driver.hpp"
#include "platform/db/server_driver.hpp"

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

// The server's reading connection, shared by the snapshot and its cursors.
struct ServerReader {
  std::unique_ptr<Driver> driver;
  long cursors = 0;
  // "FETCH FORWARD n FROM c" prepared once per text.
  std::map<std::string, std::shared_ptr<Statement>> fetches;
  ~ServerReader() { driver->Disconnect(); }  // the server ends the transaction with it
};

// One DECLAREd cursor, each Fetch one FETCH of as many rows as asked for.
class FetchCursor : public RowCursor {
 public:
  FetchCursor(std::shared_ptr<ServerReader> reader, std::string name, std::vector<ColumnType> types)
      : reader_(std::move(reader)), name_(std::move(name)), types_(std::move(types)) {}
  ~FetchCursor() override {
    if (!done_) Close();
  }
  long Fetch(std::size_t max_rows, std::vector<std::vector<Value>>& out, std::string& error) override {
    if (done_ || max_rows == 0) return 0;
    const std::string text = "FETCH FORWARD " + std::to_string(max_rows) + " FROM " + name_;
    std::shared_ptr<Statement>& st = reader_->fetches[text];
    if (!st) st = reader_->driver->Prepare(text, error);
    std::unique_ptr<RowCursor> batch = st ? st->Open({}, types_, error) : nullptr;
    if (!batch) {
      reader_->fetches.erase(text);
      done_ = true;
      return -1;
    }
    long n = 0, got = 0;
    while ((got = batch->Fetch(max_rows - static_cast<std::size_t>(n), out, error)) > 0) n += got;
    if (got < 0) {
      done_ = true;
      return -1;
    }
    if (static_cast<std::size_t>(n) < max_rows) Close();  // the last row is read
    return n;
  }

 private:
  void Close() {
    done_ = true;
    long changed = 0;
    std::string ignored;  // a cursor that cannot be closed goes with the transaction anyway
    (void)reader_->driver->ExecuteScript("CLOSE " + name_, changed, ignored);
  }
  std::shared_ptr<ServerReader> reader_;
  std::string name_;
  std::vector<ColumnType> types_;
  bool done_ = false;
};

class ServerSnapshot : public Snapshot {
 public:
  explicit ServerSnapshot(std::shared_ptr<ServerReader> reader) : reader_(std::move(reader)) {}
  std::unique_ptr<RowCursor> Open(const std::string& sql, const std::vector<Value>& params,
                                  const std::vector<ColumnType>& types, std::string& error) override {
    const std::string name = "wms_rows_" + std::to_string(++reader_->cursors);
    std::shared_ptr<Statement> declare = reader_->driver->Prepare("DECLARE " + name + " NO SCROLL CURSOR FOR " + sql, error);
    long changed = 0;
    if (!declare || !declare->Execute(params, changed, error)) return nullptr;
    return std::make_unique<FetchCursor>(reader_, name, types);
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
  reader->driver = MakeServerDriver();
  if (!password.empty()) reader->driver->UsePassword(password);
  if (!reader->driver->Connect(target, 5000, error)) return nullptr;
  long changed = 0;
  // The first statement after the BEGIN takes the snapshot, so it is taken here. Its cursors are
  // read a screen at a time: the plan that hands over the first rows soonest is the one wanted
  // (cursor_tuple_fraction), and compiling the plan's expressions for a read of millions of
  // rows (jit) would cost more than a screen.
  if (!reader->driver->ExecuteScript("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; SET LOCAL jit = off; "
                                     "SET LOCAL cursor_tuple_fraction = 0.01; SELECT 1",
                                     changed, error))
    return nullptr;
  return std::make_unique<ServerSnapshot>(std::move(reader));
}

}  // namespace rt::db
