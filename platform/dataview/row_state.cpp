// platform/dataview/row_state.cpp: the status transitions of one row (table in row_state.hpp).
//
// Every change of a row or column status in the engine goes through here, so the table in the
// header is the whole truth about statuses.
#include "platform/dataview/row_state.hpp"

#include <algorithm>

namespace rt {

RowState::RowState(std::vector<Value> values, RowStatus s)
    : current_(values), original_(std::move(values)), changed_(current_.size(), false), status_(s) {}

RowState RowState::Retrieved(std::vector<Value> values) {
  return RowState(std::move(values), RowStatus::NotModified);
}

RowState RowState::Inserted(std::vector<Value> values) {
  return RowState(std::move(values), RowStatus::New);
}

RowState RowState::Copied(std::vector<Value> values) {
  RowState r(std::move(values), RowStatus::NewModified);
  // A copy carries every value into its INSERT, so every column counts as set.
  std::fill(r.changed_.begin(), r.changed_.end(), true);
  return r;
}

RowStatus RowState::column_status(size_t column) const {
  return changed_.at(column) ? RowStatus::DataModified : RowStatus::NotModified;
}

void RowState::MarkModified() {
  if (status_ == RowStatus::New) status_ = RowStatus::NewModified;
  if (status_ == RowStatus::NotModified) status_ = RowStatus::DataModified;
}

void RowState::Set(size_t column, Value v) {
  current_.at(column) = std::move(v);
  changed_[column] = true;
  MarkModified();
}

void RowState::Store(size_t column, Value v) {
  current_.at(column) = v;
  original_.at(column) = std::move(v);
}

void RowState::SetStatus(int column, RowStatus s) {
  if (column >= 0) {
    size_t c = static_cast<size_t>(column);
    if (c >= changed_.size()) return;
    if (s == RowStatus::DataModified || s == RowStatus::NewModified) {
      changed_[c] = true;
      MarkModified();
    } else {
      changed_[c] = false;
      bool any = std::find(changed_.begin(), changed_.end(), true) != changed_.end();
      if (!any && status_ == RowStatus::DataModified) status_ = RowStatus::NotModified;
    }
    return;
  }
  switch (status_) {
    case RowStatus::NotModified:
    case RowStatus::DataModified:
      if (s == RowStatus::NotModified) {
        std::fill(changed_.begin(), changed_.end(), false);
        status_ = RowStatus::NotModified;
      } else if (s == RowStatus::DataModified) {
        status_ = RowStatus::DataModified;
      } else {
        // A stored row declared new is written by INSERT with every value.
        std::fill(changed_.begin(), changed_.end(), true);
        status_ = RowStatus::NewModified;
      }
      break;
    case RowStatus::New:
      if (s == RowStatus::DataModified || s == RowStatus::NewModified) status_ = RowStatus::NewModified;
      break;
    case RowStatus::NewModified:
      if (s == RowStatus::NotModified || s == RowStatus::New) {
        std::fill(changed_.begin(), changed_.end(), false);
        status_ = RowStatus::New;
      }
      break;
  }
}

void RowState::MarkStored() {
  original_ = current_;
  std::fill(changed_.begin(), changed_.end(), false);
  status_ = RowStatus::NotModified;
}

}  // namespace rt
