// host/frame/commit_views.hpp: CommitViews, the one way a window stores views and ends its work:
// update each view, COMMIT, reset the views' statuses only once the COMMIT went through,
// otherwise ROLLBACK and hand the reason back.
//
// Why one routine: a status reset before the COMMIT loses the rows when the COMMIT fails (the
// clerk's next save then finds nothing to store), and a view whose failed update shows its own
// database box gives the clerk two messages for one failure. Here every update is made with its
// reset held back and its dberror answered quietly; the caller tells the clerk, with its own
// text, after the transaction has ended (so no box waits while the write lock is held).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rt::ui {
class DataWindow;
}

namespace host {

struct CommitOptions {
  // Update(accept_text, ...): the view first places a text still being typed.
  bool accept_text = false;
  // Go on updating the later views after one failed (each still rolled back with the rest);
  // false stops at the first failure.
  bool write_all = false;
  // Runs after every view was updated and before the COMMIT, inside the same transaction
  // (an extra statement of the command's). Answers false when it failed; sqlca.SQLErrText then
  // holds why. Not run when an update failed.
  std::function<bool()> before_commit;
};

struct CommitResult {
  bool committed = false;
  // The reason of a failure: sqlca.SQLErrText as the failing step left it, else the failing
  // view's own LastError(); read before the ROLLBACK. Empty after success.
  std::string error;
  // The view whose update failed (borrowed); nullptr when the extra step or the COMMIT failed.
  rt::ui::DataWindow* failed_view = nullptr;
};

// Updates one view as CommitViews does (statuses kept until ResetUpdate(), its dberror answered
// quietly), for a view written into a transaction that another step commits. 1 or -1 (the
// reason in sqlca.SQLErrText, else the view's LastError()).
int StoreView(rt::ui::DataWindow& view, bool accept_text = false);

// Updates `views` in order (views without a data view are skipped), runs options.before_commit,
// then COMMITs. Success: every view's ResetUpdate(), committed true. A failed update, step or
// COMMIT: ROLLBACK (a failed COMMIT has rolled back already), nothing reset, so the rows stay
// pending for the next try; committed false with the reason. Shows nothing: the caller reports.
CommitResult CommitViews(const std::vector<rt::ui::DataWindow*>& views,
                         const CommitOptions& options = {});

}  // namespace host
