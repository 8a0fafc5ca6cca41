// platform/dataview/row_set.hpp: the three buffers of a data view's rows: primary (shown), filter
// (rows a filter hides) and delete (stored rows deleted, waiting for Update's DELETE).
//
// A RowSet may be shared by several views of the same columns (ShareData): they then show the same
// rows, and the observers of every sharing view hear of each change.
//
// A buffer is a deque: scripts empty a view by deleting its first row over and over (an order
// copy replacing a stored bill's lines), which a vector would make quadratic.
//
// A large retrieve leaves its later rows unread (row_source.hpp): they are read, in order, onto
// the end of the primary buffer when a row beyond those read is asked for. While any are unread
// no row has been inserted, deleted or moved, and none was filtered or sorted but by the
// database (Reread), since every call that does so reads the rest first; so the unread rows
// always belong after the last one read. A filter the database did leaves the rows it hides
// unread too, as a read of their own that fills the filter buffer whenever it is looked at.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/dataview/data_view.hpp"
#include "platform/dataview/row_source.hpp"
#include "platform/dataview/row_state.hpp"

namespace rt {

using RowBuffer = std::deque<RowState>;

// A select over a retrieve's snapshot, its rows placed by its last column or not (RowSource).
struct PushedRead {
  std::string sql;
  bool placed = false;
};

class RowSet {
 public:
  RowSet() = default;
  RowSet(RowSet&& o) noexcept
      : primary(std::move(o.primary)), filtered(std::move(o.filtered)), deleted(std::move(o.deleted)),
        pushed(std::move(o.pushed)), read_error(std::move(o.read_error)), observers(std::move(o.observers)),
        unread_(std::move(o.unread_)), hidden_(std::move(o.hidden_)), tally_(std::move(o.tally_)),
        generation_(o.generation_) {
    if (tally_) tally_->rows = this;  // the rows still to read now read into this set
  }
  RowSet& operator=(RowSet&&) = delete;
  ~RowSet() { DropUnread(); }

  RowBuffer primary;
  RowBuffer filtered;
  RowBuffer deleted;

  RowBuffer& buffer(BufferKind k) {
    return k == BufferKind::Primary ? primary : k == BufferKind::Filter ? filtered : deleted;
  }
  const RowBuffer& buffer(BufferKind k) const {
    return k == BufferKind::Primary ? primary : k == BufferKind::Filter ? filtered : deleted;
  }
  // 1-based row of a buffer, or nullptr out of range.
  RowState* At(BufferKind k, long row) {
    if (k == BufferKind::Primary) HasRow(row);
    if (k == BufferKind::Filter) ReadHidden();
    auto& b = buffer(k);
    return row >= 1 && row <= static_cast<long>(b.size()) ? &b[static_cast<size_t>(row - 1)] : nullptr;
  }
  const RowState* At(BufferKind k, long row) const {
    const auto& b = buffer(k);
    return row >= 1 && row <= static_cast<long>(b.size()) ? &b[static_cast<size_t>(row - 1)] : nullptr;
  }
  // A position between the rows at `index - 1` and `index` of the primary buffer, for a row
  // inserted at `index` (0-based).
  double PositionAt(size_t index) const {
    if (primary.empty()) return 1;
    if (index == 0) return primary.front().position - 1;
    if (index >= primary.size()) return primary.back().position + 1;
    return (primary[index - 1].position + primary[index].position) / 2;
  }
  void Renumber() {
    for (size_t i = 0; i < primary.size(); ++i) primary[i].position = static_cast<double>(i + 1);
  }
  void Clear() {
    DropUnread();
    read_error.clear();
    primary.clear();
    filtered.clear();
    deleted.clear();
    Changed();
  }

  // ---- rows still to be read ----
  // Whether any row is not read yet, shown or hidden.
  bool HasUnread() const { return unread_ != nullptr || hidden_ != nullptr; }
  bool HasUnreadShown() const { return unread_ != nullptr; }
  // Reads until the primary buffer holds `rows` rows or none is left. A read that fails ends
  // the rows there and leaves its message in read_error.
  void ReadTo(size_t rows);
  // Reads the hidden rows a filter of the database left unread into the filter buffer.
  void ReadHidden();
  void ReadAll() {
    ReadTo(SIZE_MAX);
    ReadHidden();
  }
  // The rows of a retrieve that are not read yet (and those its filter hides, or null), and the
  // tally of its answer.
  void StartReading(std::unique_ptr<RowSource> source, std::unique_ptr<RowSource> hidden,
                    std::shared_ptr<RetrieveTally> tally);
  // Replaces the rows by those of `shown` over the same snapshot, the first `rows` read, and the
  // filter buffer's by those of `hidden` (none when its text is empty), each placed as its read
  // says (a sort or filter the database does); `more` follows the retrieve's parameters. `same_rows`: the
  // shown rows stay those the retrieve found, in another order, so its answer still counts them.
  // False, with nothing changed, when there is no snapshot left or the database refuses.
  // Only for buffers that hold the retrieve's rows as read (the filter buffer only rows the database hid).
  bool Reread(const PushedRead& shown, const PushedRead& hidden, const std::vector<Value>& more, size_t rows,
              bool same_rows);

  // The order and condition the database applied to the rows of the snapshot (Reread), as the
  // SQL of the view's columns c1, c2, ... (empty when none) with the condition's values.
  struct Pushed {
    bool allowed = false;  // the select gives the view's columns, so the database may do both
    std::string order;
    std::string where;
    std::vector<Value> params;
  };
  Pushed pushed;
  // Whether `row` (1-based) of the primary buffer exists, reading up to it when needed.
  bool HasRow(long row) {
    if (row < 1) return false;
    // Read in steps beyond the row asked for, so that scrolling does not read row by row; a
    // step is one fetch from the snapshot (one round trip on the server).
    if (static_cast<size_t>(row) > primary.size()) ReadTo(static_cast<size_t>(row) - 1 + kReadStep);
    return static_cast<size_t>(row) <= primary.size();
  }
  std::string read_error;
  static constexpr size_t kReadStep = 1024;
  static constexpr size_t kFirstScreen = 100;  // rows a list read lazily reads at once

  // Changes with every change of the rows' values, of which rows a buffer holds or of their
  // order, so anything worked out from the rows (an aggregate over them) can tell it is stale.
  // Numbers are never reused, not even by another row set, so a row set made at the address of
  // a dropped one never passes for it.
  uint64_t generation() const { return generation_; }
  void Changed() { generation_ = ++last_generation_; }

  // Observers of every view that shows these rows (borrowed).
  std::vector<DataViewObserver*> observers;
  void AddObserver(DataViewObserver* o) {
    if (std::find(observers.begin(), observers.end(), o) == observers.end()) observers.push_back(o);
  }
  void RemoveObserver(DataViewObserver* o) {
    observers.erase(std::remove(observers.begin(), observers.end(), o), observers.end());
  }
  template <class F>
  void Notify(F&& f) const {
    auto copy = observers;  // an observer may remove itself while notified
    for (auto* o : copy) f(*o);
  }

 private:
  // Ends the read of the rows not read; a tally still held by an answer gets their count first.
  void DropUnread();
  // Ends the read of the shown rows; an answer still held and not complete gets their count.
  void EndTally();
  std::unique_ptr<RowSource> unread_;
  std::unique_ptr<RowSource> hidden_;  // the rows a filter of the database hides, not read
  std::shared_ptr<RetrieveTally> tally_;
  static inline uint64_t last_generation_ = 0;
  uint64_t generation_ = ++last_generation_;
};

}  // namespace rt
