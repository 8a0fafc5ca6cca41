// outbound/common/pending_rows.hpp: keeps a view's pending changes across an update whose
// transaction then fails to commit.
//
// A successful Update() marks every row stored and forgets the deletions; when the COMMIT that
// follows fails, the database holds none of it, and a retry would write nothing. Taken before the
// update, a PendingRows puts the buffers back as they were, so the clerk's next save writes the
// same rows again instead of losing them.
#pragma once

#include <vector>

#include "platform/dataview/row_set.hpp"

namespace outbound {

class PendingRows {
 public:
  explicit PendingRows(rt::DataView& view);  // borrowed; must outlive this object
  // The buffers as they were at construction: statuses, values as read, deletions.
  void Restore();

 private:
  rt::DataView& view_;
  std::vector<rt::RowState> primary_, filtered_, deleted_;
};

}  // namespace outbound
