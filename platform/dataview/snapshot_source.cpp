// platform/dataview/snapshot_source.cpp: a retrieve's rows read from a snapshot of the database on
// a connection of its own (row_source.hpp says why).
//
// The snapshot is shared by every read of one retrieve (its shown rows and, after a filter the
// database did, its hidden ones) and dropped with the last of them: as soon as its last row is
// read, or the rows are dropped. While it is kept, the database keeps what others change
// meanwhile (the file's write-ahead log cannot start over, the server cannot reclaim old row
// versions) until the list is read to its end or retrieved again.
#include <algorithm>

#include "platform/dataview/packed_rows.hpp"
#include "platform/dataview/row_source.hpp"
#include "platform/db/transaction.hpp"

namespace rt {

namespace {

// Rows taken from the cursor at a time: a step of scrolling (RowSet::kReadStep) in one batch,
// so one round trip to the server, and few enough that the batch stays small beside the rows.
constexpr size_t kBatch = 1024;

class SnapshotSource : public RowSource {
 public:
  SnapshotSource(std::shared_ptr<db::Snapshot> snapshot, std::unique_ptr<db::RowCursor> cursor, std::vector<Value> base,
                 std::vector<ColumnType> types, bool placed)
      : snapshot_(std::move(snapshot)), cursor_(std::move(cursor)), base_(std::move(base)),
        types_(std::move(types)), placed_(placed) {}
  ~SnapshotSource() override { Close(); }

  // Opens `sql` on `snapshot` over the retrieve's parameters `base` and then `more`; null with
  // `error` when it does not open.
  static std::unique_ptr<RowSource> Open(std::shared_ptr<db::Snapshot> snapshot, const std::string& sql,
                                         const std::vector<Value>& base, const std::vector<Value>& more,
                                         const std::vector<ColumnType>& types, bool placed, std::string& error) {
    std::vector<ColumnType> read = types;
    if (placed) read.push_back(ColumnType{Type::Long});
    std::vector<Value> params = base;
    params.insert(params.end(), more.begin(), more.end());
    std::unique_ptr<db::RowCursor> cursor = snapshot->Open(sql, params, read, error);
    if (!cursor) return nullptr;
    return std::make_unique<SnapshotSource>(std::move(snapshot), std::move(cursor), base, types, placed);
  }

  long Fetch(size_t max_rows, std::deque<RowState>& out, std::string& error) override {
    if (!cursor_) return 0;
    PackedRows rows(types_.size(), placed_, out, packer_);
    long n = 0;
    while (static_cast<size_t>(n) < max_rows) {
      const size_t want = std::min<size_t>(max_rows - static_cast<size_t>(n), kBatch);
      long got = cursor_->FetchInto(want, rows, error);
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

  std::unique_ptr<RowSource> Reread(const std::string& sql, const std::vector<Value>& more, bool placed,
                                    std::string& error) override {
    if (!snapshot_) {
      error = "the snapshot is gone with the last row";
      return nullptr;
    }
    return Open(snapshot_, sql, base_, more, types_, placed, error);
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
    snapshot_.reset();
  }
  std::shared_ptr<db::Snapshot> snapshot_;  // shared with the other reads of the same retrieve
  std::unique_ptr<db::RowCursor> cursor_;
  std::vector<Value> base_;  // the retrieve's parameters
  std::vector<ColumnType> types_;
  bool placed_;
  RowPacker packer_;  // kept from one step of reading to the next (PackedRows)
};

}  // namespace

std::unique_ptr<RowSource> OpenSnapshot(const Transaction& trans, const std::string& sql,
                                        const std::vector<Value>& params, const std::vector<ColumnType>& types,
                                        bool placed, const std::vector<Value>& more) {
  std::shared_ptr<db::Snapshot> snapshot = trans.OpenSnapshot();
  if (!snapshot) return nullptr;
  std::string ignored;  // a select that does not open here is read on the transaction, which says why
  return SnapshotSource::Open(std::move(snapshot), sql, params, more, types, placed, ignored);
}

}  // namespace rt
