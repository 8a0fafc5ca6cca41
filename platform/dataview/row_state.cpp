// platform/dataview/row_state.cpp: the status transitions of one row (table in row_state.hpp).
//
// Every change of a row or column status in the engine goes through here, so the table in the
// header is the whole truth about statuses.
#include "platform/dataview/row_state.hpp"

#include <algorithm>
#include <stdexcept>

namespace rt {

RowState::RowState(std::vector<Value> values, RowStatus s) : current_(std::move(values)), status_(s) {}

RowState RowState::Retrieved(std::vector<Value> values) {
  return RowState(std::move(values), RowStatus::NotModified);
}

RowState RowState::Inserted(std::vector<Value> values) {
  return RowState(std::move(values), RowStatus::New);
}

RowState RowState::Copied(std::vector<Value> values) {
  RowState r(std::move(values), RowStatus::NewModified);
  // A copy carries every value into its INSERT, so every column counts as set.
  r.SetAllChanged(true);
  return r;
}

bool RowState::column_changed(size_t column) const {
  if (column >= current_.size()) throw std::out_of_range("RowState: no column " + std::to_string(column));
  return !changed_.empty() && (changed_[column / 64] >> (column % 64) & 1U);
}

RowStatus RowState::column_status(size_t column) const {
  return column_changed(column) ? RowStatus::DataModified : RowStatus::NotModified;
}

const Value& RowState::original(size_t column) const {
  for (const auto& [c, v] : original_)
    if (c == column) return v;
  return current_.at(column);
}

void RowState::SetChanged(size_t column, bool on) {
  if (changed_.empty()) {
    if (!on) return;
    changed_.assign((current_.size() + 63) / 64, 0);
  }
  if (on) {
    changed_[column / 64] |= uint64_t{1} << (column % 64);
  } else {
    changed_[column / 64] &= ~(uint64_t{1} << (column % 64));
  }
}

void RowState::SetAllChanged(bool on) {
  changed_.clear();
  if (on)
    for (size_t c = 0; c < current_.size(); ++c) SetChanged(c, true);
}

void RowState::MarkModified() {
  if (status_ == RowStatus::New) status_ = RowStatus::NewModified;
  if (status_ == RowStatus::NotModified) status_ = RowStatus::DataModified;
}

void RowState::Set(size_t column, Value v) {
  Value& slot = current_.at(column);
  bool kept = std::any_of(original_.begin(), original_.end(), [column](const auto& o) { return o.first == column; });
  if (!kept) original_.emplace_back(column, std::move(slot));
  slot = std::move(v);
  SetChanged(column, true);
  MarkModified();
}

void RowState::Store(size_t column, Value v) {
  current_.at(column) = std::move(v);
  original_.erase(std::remove_if(original_.begin(), original_.end(), [column](const auto& o) { return o.first == column; }),
                  original_.end());
}

void RowState::SetStatus(int column, RowStatus s) {
  if (column >= 0) {
    size_t c = static_cast<size_t>(column);
    if (c >= current_.size()) return;
    if (s == RowStatus::DataModified || s == RowStatus::NewModified) {
      SetChanged(c, true);
      MarkModified();
    } else {
      SetChanged(c, false);
      bool any = std::any_of(changed_.begin(), changed_.end(), [](uint64_t w) { return w != 0; });
      if (!any && status_ == RowStatus::DataModified) status_ = RowStatus::NotModified;
    }
    return;
  }
  switch (status_) {
    case RowStatus::NotModified:
    case RowStatus::DataModified:
      if (s == RowStatus::NotModified) {
        SetAllChanged(false);
        status_ = RowStatus::NotModified;
      } else if (s == RowStatus::DataModified) {
        status_ = RowStatus::DataModified;
      } else {
        // A stored row declared new is written by INSERT with every value.
        SetAllChanged(true);
        status_ = RowStatus::NewModified;
      }
      break;
    case RowStatus::New:
      if (s == RowStatus::DataModified || s == RowStatus::NewModified) status_ = RowStatus::NewModified;
      break;
    case RowStatus::NewModified:
      if (s == RowStatus::NotModified || s == RowStatus::New) {
        SetAllChanged(false);
        status_ = RowStatus::New;
      }
      break;
  }
}

void RowState::MarkStored() {
  original_.clear();
  SetAllChanged(false);
  status_ = RowStatus::NotModified;
}

}  // namespace rt
