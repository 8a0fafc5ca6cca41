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

int DataView::Update(bool reset) {
  Impl& m = *impl_;
  m.DropPendingReset();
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

  // One batch: on a server the statements go out in one exchange instead of one round trip each.
  std::vector<Transaction::BatchStatement> batch;
  batch.reserve(plan.statements().size());
  for (const PlannedStatement& st : plan.statements()) {
    const bool insert = st.kind == PlannedStatement::Kind::Insert;
    batch.push_back({&st.sql, &st.params, !insert, insert && identity >= 0});
  }
  std::vector<db::BatchOutcome> outcomes;
  std::size_t failed = 0;
  const int rc = m.trans->ExecuteBatch(batch, outcomes, failed);
  if (rc == -1) {
    m.last_error = m.trans->SQLErrText.empty() ? "Update of '" + name() + "' failed." : m.trans->SQLErrText;
    return -1;
  }
  if (rc == 100) {
    m.last_error = "Row changed between retrieve and update.";
    m.trans->Fail(m.last_error);
    return -1;
  }
  std::vector<Impl::ReadBack> ids;
  for (std::size_t i = 0; i < plan.statements().size(); ++i) {
    const PlannedStatement& st = plan.statements()[i];
    if (batch[i].read_identity) ids.push_back({st.buffer, st.index, outcomes[i].identity});
  }

  // Every statement went through: the view takes the stored state now, or after the caller's
  // COMMIT (ResetUpdate).
  m.last_error.clear();
  if (!reset) {
    m.reset_pending = true;
    m.pending_ids = std::move(ids);
    return 1;
  }
  m.TakeStoredState(ids);
  return 1;
}

int DataView::ResetUpdate() {
  Impl& m = *impl_;
  if (!m.reset_pending) return -1;
  m.reset_pending = false;
  std::vector<Impl::ReadBack> ids = std::move(m.pending_ids);
  m.pending_ids.clear();
  m.TakeStoredState(ids);
  return 1;
}

void DataView::Impl::TakeStoredState(const std::vector<ReadBack>& ids) {
  int identity = def.update->identity.empty() ? -1 : def.ColumnIndex(def.update->identity);
  for (const ReadBack& r : ids) {
    auto& buffer = rows->buffer(r.buffer);
    if (r.index >= buffer.size()) continue;  // the rows were replaced meanwhile
    RowState& row = buffer[r.index];
    const ColumnType& t = def.columns[static_cast<size_t>(identity)].type;
    row.Store(static_cast<size_t>(identity), Value::FromLong(r.id).CastTo(t.type));
  }
  if (!ids.empty()) rows->Changed();
  for (auto* b : {&rows->primary, &rows->filtered})
    for (auto& r : *b)
      if (r.status() != RowStatus::New) r.MarkStored();
  rows->deleted.clear();
  for (const ReadBack& r : ids)
    if (r.buffer == BufferKind::Primary && r.index < rows->primary.size()) {
      long row = static_cast<long>(r.index) + 1;
      Notify([row, identity](DataViewObserver& o) { o.ItemChanged(row, identity + 1); });
    }
}

}  // namespace rt
