// platform/dataview/snapshot_source.cpp: a retrieve's rows read from a snapshot of the file on a
// connection of their own (row_source.hpp says why).
//
// The connection opens the transaction's file read-only and holds one read transaction from the
// first row to the last; it is closed as soon as the last row is read or the rows are dropped.
// While it is open the file's write-ahead log cannot start over, so what others write meanwhile
// stays in the log until the list is read to its end or retrieved again.
#include <sqlite3.h>

#include <cstring>

#include "platform/dataview/row_source.hpp"
#include "platform/db/transaction.hpp"

namespace rt {

namespace {

class SnapshotSource : public RowSource {
 public:
  SnapshotSource(sqlite3* db, sqlite3_stmt* st, std::vector<ColumnType> types)
      : db_(db), st_(st), types_(std::move(types)) {}
  ~SnapshotSource() override { Close(); }

  long Fetch(size_t max_rows, std::deque<RowState>& out, std::string& error) override {
    if (!st_) return 0;
    long n = 0;
    const int ncols = static_cast<int>(types_.size());
    while (static_cast<size_t>(n) < max_rows) {
      int rc = sqlite3_step(st_);
      if (rc == SQLITE_DONE) {
        Close();
        break;
      }
      if (rc != SQLITE_ROW) {
        error = sqlite3_errmsg(db_);
        Close();
        return -1;
      }
      std::vector<Value> values;
      values.reserve(types_.size());
      for (int c = 0; c < ncols; ++c) values.push_back(ReadColumn(st_, c, types_[static_cast<size_t>(c)]));
      out.push_back(RowState::Retrieved(std::move(values)));
      ++n;
    }
    return n;
  }

  long CountRest() override {
    long n = 0;
    while (st_ && sqlite3_step(st_) == SQLITE_ROW) ++n;
    Close();
    return n;
  }

 private:
  void Close() {
    if (st_) sqlite3_finalize(st_);
    st_ = nullptr;
    if (db_) {
      sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);  // ends the read transaction
      sqlite3_close(db_);
    }
    db_ = nullptr;
  }
  sqlite3* db_;
  sqlite3_stmt* st_;
  std::vector<ColumnType> types_;
};

bool IsWal(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  bool wal = false;
  if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    wal = mode && std::strcmp(mode, "wal") == 0;
  }
  sqlite3_finalize(st);
  return wal;
}

}  // namespace

std::unique_ptr<RowSource> OpenSnapshot(sqlite3* db, const std::string& sql, const std::vector<Value>& params,
                                        const std::vector<ColumnType>& types, std::string& error) {
  const char* file = sqlite3_db_filename(db, "main");
  if (!file || !*file) return nullptr;
  sqlite3* reader = nullptr;
  if (sqlite3_open_v2(file, &reader, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(reader);
    return nullptr;
  }
  sqlite3_busy_timeout(reader, 5000);
  sqlite3_stmt* st = nullptr;
  auto give_up = [&](bool failed) -> std::unique_ptr<RowSource> {
    if (failed) error = sqlite3_errmsg(reader);
    sqlite3_finalize(st);
    sqlite3_close(reader);
    return nullptr;
  };
  if (!IsWal(reader)) return give_up(false);
  if (sqlite3_exec(reader, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return give_up(false);
  if (sqlite3_prepare_v2(reader, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return give_up(true);
  for (size_t i = 0; i < params.size(); ++i)
    if (BindValue(st, static_cast<int>(i) + 1, params[i]) != SQLITE_OK) return give_up(true);
  return std::make_unique<SnapshotSource>(reader, st, types);
}

}  // namespace rt
