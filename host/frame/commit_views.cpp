// host/frame/commit_views.cpp: CommitViews.
#include "host/frame/commit_views.hpp"

#include "platform/db/transaction.hpp"
#include "platform/ui/data_window.hpp"

namespace host {

// The view's dberror is answered here (1), since the caller reports the failure itself, and the
// view's own slot is put back afterwards.
int StoreView(rt::ui::DataWindow& view, bool accept_text) {
  auto own = std::move(view.on.dberror);
  view.on.dberror = [](long, const std::string&) -> rt::ui::EventResult { return 1; };
  int rc = view.Update(accept_text, false);
  view.on.dberror = std::move(own);
  return rc;
}

CommitResult CommitViews(const std::vector<rt::ui::DataWindow*>& views,
                         const CommitOptions& options) {
  CommitResult result;
  std::vector<rt::ui::DataWindow*> stored;
  for (rt::ui::DataWindow* view : views) {
    if (view == nullptr || !view->HasView()) continue;
    if (StoreView(*view, options.accept_text) == 1) {
      stored.push_back(view);
      continue;
    }
    if (result.failed_view == nullptr) {
      result.failed_view = view;
      // Read now: a later view's update or the ROLLBACK would replace it.
      result.error = sqlca.SQLErrText.empty() ? view->view().LastError() : sqlca.SQLErrText;
    }
    if (!options.write_all) break;
  }
  bool ok = result.failed_view == nullptr;
  if (ok && options.before_commit && !options.before_commit()) {
    ok = false;
    result.error = sqlca.SQLErrText;
  }
  if (ok && sqlca.Commit() != 0) {
    // The failed COMMIT has rolled the work back already (transaction.hpp).
    ok = false;
    result.error = sqlca.SQLErrText;
  }
  if (!ok) {
    sqlca.Rollback();
    return result;
  }
  for (rt::ui::DataWindow* view : stored) view->ResetUpdate();
  result.committed = true;
  return result;
}

}  // namespace host
