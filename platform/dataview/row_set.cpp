// platform/dataview/row_set.cpp: reading the rows of a retrieve that are not read yet.
#include "platform/dataview/row_set.hpp"

namespace rt {

void RowSet::StartReading(std::unique_ptr<RowSource> source, std::shared_ptr<RetrieveTally> tally) {
  DropUnread();
  unread_ = std::move(source);
  tally_ = std::move(tally);
  tally_->rows = this;
}

void RowSet::ReadTo(size_t rows) {
  while (unread_ && primary.size() < rows) {
    size_t before = primary.size();
    size_t want = rows == SIZE_MAX ? SIZE_MAX : rows - before;
    long n = unread_->Fetch(want, primary, read_error);
    for (size_t i = before; i < primary.size(); ++i) primary[i].position = static_cast<double>(i + 1);
    if (n > 0) tally_->count += n;
    if (primary.size() != before) Changed();
    if (n <= 0 || (rows == SIZE_MAX ? false : primary.size() < before + want)) {
      // The end, or a failed read: what was read is every row there is.
      unread_.reset();
      tally_->complete = true;
      tally_->rows = nullptr;
      tally_.reset();
    }
  }
}

bool RowSet::Requery(const std::string& sql, size_t rows) {
  if (!unread_) return false;
  RowBuffer fresh;
  long n = unread_->Requery(sql, rows, fresh, read_error);
  if (n == -1) return false;  // refused: the rows stand as they were
  // The same rows in another order: the tally counts them again from the new read, so an answer
  // still held comes to the same count.
  primary = std::move(fresh);
  Renumber();
  tally_->count = static_cast<long>(primary.size());
  if (n < static_cast<long>(rows)) {
    unread_.reset();
    tally_->complete = true;
    tally_->rows = nullptr;
    tally_.reset();
  }
  Changed();
  return true;
}

void RowSet::DropUnread() {
  if (!unread_) return;
  // An answer still held may yet be used: it gets the count of the rows it found.
  if (tally_.use_count() > 1) tally_->count += unread_->CountRest();
  tally_->complete = true;
  tally_->rows = nullptr;
  tally_.reset();
  unread_.reset();
}

void DataViewObserver::RetrieveEnded(const RetrieveCount& rows) { RetrieveEnd(rows); }

RetrieveCount::operator long() const {
  if (!tally_) return known_;
  if (!tally_->complete && tally_->rows) tally_->rows->ReadAll();
  return tally_->count;
}

}  // namespace rt
