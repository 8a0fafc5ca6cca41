// platform/dataview/update.cpp: Update: runs the UpdatePlan on the view's transaction.
//
// A failure leaves the view exactly as it was (statuses, delete buffer, values as read, identity
// keys not yet read back), so the clerk can retry; the view neither commits nor rolls back, the
// caller does. A statement that touches no row means someone changed or deleted the row since it
// was read: that fails the update too, rather than losing the clerk's change unseen.
#include "platform/db/transaction.hpp"
#include "platform/dataview/data_view_impl.hpp"
#include "platform/dataview/update_plan.hpp"

namespace rt {

int DataView::Update() {
  Impl& m = *impl_;
  UpdatePlan plan = UpdatePlan::Build(m.def, *m.rows);
  if (!plan.ok()) {
    m.last_error = plan.error();
    return -1;
  }
  if (plan.statements().empty()) {
    // Nothing to write; rows set back to their stored values still reset.
    for (auto* b : {&m.rows->primary, &m.rows->filtered})
      for (auto& r : *b)
        if (r.status() == RowStatus::DataModified) r.MarkStored();
    m.rows->deleted.clear();
    return 1;
  }
  if (!m.trans || !m.trans->IsConnected()) {
    m.last_error = "Update of '" + name() + "': no database connection.";
    return -1;
  }
  int identity = m.def.update->identity.empty() ? -1 : m.def.ColumnIndex(m.def.update->identity);

  struct ReadBack {
    BufferKind buffer;
    size_t index;
    int64_t id;
  };
  std::vector<ReadBack> ids;
  for (const PlannedStatement& st : plan.statements()) {
    int rc = m.trans->Execute(st.sql, st.params);
    if (rc == -1) {
      m.last_error = m.trans->SQLErrText.empty() ? "Update of '" + name() + "' failed." : m.trans->SQLErrText;
      return -1;
    }
    if (rc == 100 && st.kind != PlannedStatement::Kind::Insert) {
      m.last_error = "Row changed between retrieve and update.";
      m.trans->SQLCode = -1;
      m.trans->SQLErrText = m.last_error;
      return -1;
    }
    if (st.kind == PlannedStatement::Kind::Insert && identity >= 0)
      ids.push_back({st.buffer, st.index, m.trans->LastInsertId()});
  }

  // Every statement went through: only now does the view take the stored state.
  for (const ReadBack& r : ids) {
    RowState& row = m.rows->buffer(r.buffer)[r.index];
    const ColumnType& t = m.def.columns[static_cast<size_t>(identity)].type;
    row.Store(static_cast<size_t>(identity), Value::FromLong(r.id).CastTo(t.type));
  }
  for (auto* b : {&m.rows->primary, &m.rows->filtered})
    for (auto& r : *b)
      if (r.status() != RowStatus::New) r.MarkStored();
  m.rows->deleted.clear();
  m.last_error.clear();
  for (const ReadBack& r : ids)
    if (r.buffer == BufferKind::Primary) {
      long row = static_cast<long>(r.index) + 1;
      m.Notify([row, identity](DataViewObserver& o) { o.ItemChanged(row, identity + 1); });
    }
  return 1;
}

}  // namespace rt
