// platform/dataview/row_set.cpp: reading the rows of a retrieve that are not read yet.
#include "platform/dataview/row_set.hpp"

namespace rt {

void RowSet::StartReading(std::unique_ptr<RowSource> source, std::unique_ptr<RowSource> hidden,
                          std::shared_ptr<RetrieveTally> tally) {
  DropUnread();
  unread_ = std::move(source);
  hidden_ = std::move(hidden);
  tally_ = std::move(tally);
  tally_->rows = this;
}

void RowSet::EndTally() {
  if (!tally_) return;
  tally_->complete = true;
  tally_->rows = nullptr;
  tally_.reset();
}

void RowSet::ReadTo(size_t rows) {
  while (unread_ && primary.size() < rows) {
    size_t before = primary.size();
    size_t want = rows == SIZE_MAX ? SIZE_MAX : rows - before;
    long n = unread_->Fetch(want, primary, read_error);
    if (n > 0) tally_->count += n;
    if (primary.size() != before) Changed();
    if (n <= 0 || (rows == SIZE_MAX ? false : primary.size() < before + want)) {
      // The end, or a failed read: what was read is every row there is.
      unread_.reset();
      EndTally();
    }
  }
}

void RowSet::ReadHidden() {
  if (!hidden_) return;
  // The hidden rows keep the places the database gave them, among the shown rows' places.
  RowBuffer rows;
  hidden_->Fetch(SIZE_MAX, rows, read_error);
  hidden_.reset();
  for (auto& r : rows) filtered.push_back(std::move(r));
  Changed();
}

bool RowSet::Reread(const PushedRead& shown, const PushedRead& hidden, const std::vector<Value>& more, size_t rows,
                    bool same_rows) {
  RowSource* from = unread_ ? unread_.get() : hidden_.get();
  if (!from) return false;
  std::string error;
  std::unique_ptr<RowSource> next = from->Reread(shown.sql, more, shown.placed, error);
  std::unique_ptr<RowSource> next_hidden;
  if (next && !hidden.sql.empty()) next_hidden = from->Reread(hidden.sql, more, hidden.placed, error);
  if (!next || (!hidden.sql.empty() && !next_hidden)) return false;  // refused: the rows stand as they were
  if (!same_rows || !tally_) {
    // Other rows than the retrieve's: an answer still held gets the count of its own rows.
    if (unread_ && tally_ && tally_.use_count() > 1) tally_->count += unread_->CountRest();
    EndTally();
    tally_ = std::make_shared<RetrieveTally>();
  }
  std::shared_ptr<RetrieveTally> tally = std::move(tally_);
  unread_.reset();
  hidden_.reset();
  RowBuffer fresh;
  long n = next->Fetch(rows, fresh, read_error);
  primary = std::move(fresh);
  filtered.clear();
  // The same rows in another order: the tally counts them again from the new read, so an
  // answer still held comes to the same count.
  tally->count = static_cast<long>(primary.size());
  tally_ = std::move(tally);
  tally_->rows = this;
  hidden_ = std::move(next_hidden);
  if (n >= 0 && static_cast<size_t>(n) >= rows) unread_ = std::move(next);
  else EndTally();
  Changed();
  return true;
}

void RowSet::DropUnread() {
  hidden_.reset();
  pushed = Pushed{};
  if (!unread_) {
    EndTally();
    return;
  }
  // An answer still held may yet be used: it gets the count of the rows it found.
  if (tally_.use_count() > 1) tally_->count += unread_->CountRest();
  EndTally();
  unread_.reset();
}

void DataViewObserver::RetrieveEnded(const RetrieveCount& rows) { RetrieveEnd(rows); }

RetrieveCount::operator long() const {
  if (!tally_) return known_;
  if (!tally_->complete && tally_->rows) tally_->rows->ReadTo(SIZE_MAX);
  return tally_->count;
}

}  // namespace rt
