// platform/dataview/row_set.hpp: the three buffers of a data view's rows: primary (shown), filter
// (rows a filter hides) and delete (stored rows deleted, waiting for Update's DELETE).
//
// A RowSet may be shared by several views of the same columns (ShareData): they then show the same
// rows, and the observers of every sharing view hear of each change.
//
// A buffer is a deque: scripts empty a view by deleting its first row over and over (an order
// copy replacing a stored bill's lines), which a vector would make quadratic.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/dataview/data_view.hpp"
#include "platform/dataview/row_state.hpp"

namespace rt {

using RowBuffer = std::deque<RowState>;

class RowSet {
 public:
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
    primary.clear();
    filtered.clear();
    deleted.clear();
    Changed();
  }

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
  static inline uint64_t last_generation_ = 0;
  uint64_t generation_ = ++last_generation_;
};

}  // namespace rt
