// platform/dataview/snapshot_source.cpp: a retrieve's rows read from a snapshot of the database on
// a connection of their own (row_source.hpp says why).
//
// The connection is a transaction of its own on the same file; its one cursor stays open from
// the first row to the last, which holds one read transaction, and so one snapshot, throughout.
// It is closed as soon as the last row is read or the rows are dropped. While it is open the
// file's write-ahead log cannot start over, so what others write meanwhile stays in the log
// until the list is read to its end or retrieved again.
#include <algorithm>

#include "platform/dataview/row_source.hpp"
#include "platform/db/transaction.hpp"

namespace rt {

namespace {

class SnapshotSource : public RowSource {
 public:
  SnapshotSource(std::unique_ptr<Transaction> reader, std::unique_ptr<db::RowCursor> cursor, std::vector<Value> params,
                 std::vector<ColumnType> types)
      : reader_(std::move(reader)), cursor_(std::move(cursor)), params_(std::move(params)), types_(std::move(types)) {}
  ~SnapshotSource() override { Close(); }

  long Fetch(size_t max_rows, std::deque<RowState>& out, std::string& error) override {
    if (!cursor_) return 0;
    std::vector<std::vector<Value>> batch;
    long n = 0;
    while (static_cast<size_t>(n) < max_rows) {
      const size_t want = std::min<size_t>(max_rows - static_cast<size_t>(n), 256);
      long got = cursor_->Fetch(want, batch, error);
      for (auto& values : batch) out.push_back(RowState::Retrieved(std::move(values)));
      batch.clear();
      if (got < 0) {
        Close();
        return -1;
      }
      n += got;
      if (got < static_cast<long>(want)) {
        Close();  // the last row is read
        break;
      }
    }
    return n;
  }

  long Requery(const std::string& sql, size_t max_rows, std::deque<RowState>& out, std::string& error) override {
    if (!cursor_) return -1;  // the snapshot is gone with the last row
    // The new cursor starts while the old one still holds the read, so both see one snapshot.
    std::unique_ptr<db::RowCursor> next = reader_->OpenCursor(sql, params_, types_);
    if (!next) {
      error = reader_->SQLErrText;
      return -1;
    }
    std::swap(cursor_, next);
    long n = Fetch(max_rows, out, error);
    next.reset();
    return n < 0 ? -2 : n;  // a read that failed after the change ends the rows there
  }

  long CountRest() override {
    std::vector<std::vector<Value>> batch;
    std::string error;
    long n = 0, got = 0;
    while (cursor_ && (got = cursor_->Fetch(256, batch, error)) > 0) {
      n += got;
      batch.clear();
    }
    Close();
    return n;
  }

 private:
  void Close() {
    cursor_.reset();
    reader_.reset();
  }
  std::unique_ptr<Transaction> reader_;
  std::unique_ptr<db::RowCursor> cursor_;
  std::vector<Value> params_;
  std::vector<ColumnType> types_;
};

}  // namespace

std::unique_ptr<RowSource> OpenSnapshot(const Transaction& trans, const std::string& sql,
                                        const std::vector<Value>& params, const std::vector<ColumnType>& types) {
  const std::string file = trans.DatabaseFile();
  if (file.empty()) return nullptr;
  auto reader = std::make_unique<Transaction>();
  if (reader->Connect(file) != 0) return nullptr;
  // Only in WAL mode does an open read leave the writer alone.
  std::vector<std::vector<Value>> mode;
  if (reader->Query("PRAGMA journal_mode", {}, {ColumnType{}}, mode) != 0 || mode.empty() || mode[0].empty() ||
      mode[0][0].IsNull() || mode[0][0].AsString() != "wal")
    return nullptr;
  std::unique_ptr<db::RowCursor> cursor = reader->OpenCursor(sql, params, types);
  if (!cursor) return nullptr;
  return std::make_unique<SnapshotSource>(std::move(reader), std::move(cursor), params, types);
}

}  // namespace rt
