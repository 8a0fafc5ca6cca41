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

RowState::Edits& RowState::edits() {
  if (!edits_) edits_ = std::make_unique<Edits>();
  return *edits_;
}

bool RowState::column_changed(size_t column) const {
  if (column >= current_.size()) throw std::out_of_range("RowState: no column " + std::to_string(column));
  return edits_ && !edits_->changed.empty() && (edits_->changed[column / 64] >> (column % 64) & 1U);
}

RowStatus RowState::column_status(size_t column) const {
  return column_changed(column) ? RowStatus::DataModified : RowStatus::NotModified;
}

const Value& RowState::original(size_t column) const {
  if (edits_)
    for (const auto& [c, v] : edits_->original)
      if (c == column) return v;
  return current_.at(column);
}

void RowState::SetChanged(size_t column, bool on) {
  if (!on && (!edits_ || edits_->changed.empty())) return;
  std::vector<uint64_t>& changed = edits().changed;
  if (changed.empty()) changed.assign((current_.size() + 63) / 64, 0);
  if (on) {
    changed[column / 64] |= uint64_t{1} << (column % 64);
  } else {
    changed[column / 64] &= ~(uint64_t{1} << (column % 64));
  }
}

void RowState::SetAllChanged(bool on) {
  if (edits_) edits_->changed.clear();
  if (on)
    for (size_t c = 0; c < current_.size(); ++c) SetChanged(c, true);
}

void RowState::MarkModified() {
  if (status_ == RowStatus::New) status_ = RowStatus::NewModified;
  if (status_ == RowStatus::NotModified) status_ = RowStatus::DataModified;
}

void RowState::Set(size_t column, Value v) {
  Value& slot = current_.at(column);
  auto& original = edits().original;
  bool kept = std::any_of(original.begin(), original.end(), [column](const auto& o) { return o.first == column; });
  if (!kept) original.emplace_back(column, std::move(slot));
  slot = std::move(v);
  SetChanged(column, true);
  MarkModified();
}

void RowState::Store(size_t column, Value v) {
  current_.at(column) = std::move(v);
  if (!edits_) return;
  auto& original = edits_->original;
  original.erase(std::remove_if(original.begin(), original.end(), [column](const auto& o) { return o.first == column; }),
                 original.end());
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
      bool any = edits_ && std::any_of(edits_->changed.begin(), edits_->changed.end(), [](uint64_t w) { return w != 0; });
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
  edits_.reset();
  status_ = RowStatus::NotModified;
}

}  // namespace rt
