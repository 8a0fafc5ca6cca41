// platform/dataview/retrieve.cpp: Retrieve: runs the view's select with its arguments bound.
//
// Arguments are bound by name (`:billid` takes the argument of that name in the definition's
// order), never written into the text. A null or empty (blank) argument matches nothing, which is
// not an error: the select is still prepared, so a broken one fails as ever, but it finds no row.
// An argument the definition marks `blank` is bound as given, null or blank, and the select
// decides what it means.
// A failed select leaves the view empty and says why.
//
// How much is read at once: where no sort or filter must see every row and no write transaction
// is open, a list (a view without arguments) is read from a snapshot of its own (row_source.hpp):
// its first screen now, the rest when asked for. A view with arguments whose rows fit in
// kWholeRead is read whole on the transaction as ever (a bill's lines, a head); a larger one is
// read again from a snapshot, and what was read on the transaction is dropped, so that every
// row comes from the one snapshot.
#include "platform/db/transaction.hpp"
#include "platform/dataview/data_view_impl.hpp"
#include "platform/dataview/packed_rows.hpp"
#include "platform/dataview/row_source.hpp"
#include "platform/value/format.hpp"

namespace rt {

namespace {
// Rows taken from the cursor at a time: few enough that the batch stays small beside the rows.
constexpr std::size_t kBatch = 256;
constexpr size_t kWholeRead = 1000;   // rows read on the transaction before a snapshot is taken
}  // namespace

RetrieveCount DataView::Retrieve(const std::vector<Value>& args) {
  Impl& m = *impl_;
  m.rows->Clear();
  m.DropPendingReset();
  auto fail = [&](const std::string& text) -> RetrieveCount {
    m.rows->Clear();
    m.last_error = text;
    if (m.trans) m.trans->Fail(text);
    m.Notify([](DataViewObserver& o) { o.RowsReset(); });
    return RetrieveCount(-1);
  };
  if (!m.trans || !m.trans->IsConnected())
    return fail("Retrieve of '" + name() + "': no database connection.");
  Transaction& trans = *m.trans;

  std::vector<std::string> names;
  size_t select_columns = 0;
  if (trans.ParameterNames(m.def.select, names, &select_columns) != 0) return fail(trans.SQLErrText);
  std::vector<Value> params;
  params.reserve(names.size());
  bool no_value = false;
  for (const std::string& key : names) {
    int pos = -1;
    for (size_t a = 0; a < m.def.arguments.size(); ++a)
      if (m.def.arguments[a].name == key) pos = static_cast<int>(a);
    if (pos < 0) return fail("Retrieve of '" + name() + "': the select's parameter '" + key +
                             "' is not an argument of the view.");
    Value v = static_cast<size_t>(pos) < args.size() ? args[static_cast<size_t>(pos)]
                                                      : Value::Null(m.def.arguments[static_cast<size_t>(pos)].type);
    Type want = m.def.arguments[static_cast<size_t>(pos)].type;
    if (!v.IsNull() && v.type() != want) {
      Value cast = v.CastTo(want);
      if (!cast.IsNull()) v = cast;
    }
    // The database ignores trailing blanks, so a blank text would find the rows whose column
    // is empty (free memo lines, say): an argument with no value finds nothing instead.
    bool may_be_blank = m.def.arguments[static_cast<size_t>(pos)].blank;
    if (!may_be_blank && (v.IsNull() || (v.type() == Type::String && TrimRight(v.AsString()).empty())))
      no_value = true;
    params.push_back(std::move(v));
  }

  std::vector<ColumnType> types;
  for (const auto& c : m.def.columns) types.push_back(c.type);
  // Rows past kWholeRead are read lazily only where no pending write of this connection could be
  // missed, and where the sort and filter are none or ones the database does as the engine.
  RowSet::Pushed pushed;
  pushed.allowed = select_columns == m.def.columns.size();
  bool may_defer = !trans.InTransaction();
  if (may_defer && !m.sort.empty()) {
    std::optional<std::string> order;
    if (pushed.allowed) order = OrderInDatabase(m.def, m.sort, trans.dialect());
    may_defer = order.has_value();
    pushed.order = order.value_or("");
  }
  if (may_defer && m.filter) {
    std::optional<std::string> where;
    if (pushed.allowed) where = ConditionInDatabase(m.def, *m.filter, trans.dialect(), pushed.params);
    may_defer = where.has_value();
    pushed.where = where.value_or("");
  }
  std::shared_ptr<RetrieveTally> tally;
  // The rows from a snapshot of their own, sorted and filtered there; false when there is none.
  auto read_lazily = [&]() -> bool {
    const PushedRead shown = PushedSelect(m.def, pushed, false);
    std::unique_ptr<RowSource> source = OpenSnapshot(trans, shown.sql, params, types, shown.placed, pushed.params);
    if (!source) return false;
    std::unique_ptr<RowSource> hidden;
    if (!pushed.where.empty()) {
      std::string ignored;  // not to be had: read whole
      const PushedRead rest = PushedSelect(m.def, pushed, true);
      hidden = source->Reread(rest.sql, pushed.params, rest.placed, ignored);
      if (!hidden) return false;
    }
    tally = std::make_shared<RetrieveTally>();
    m.rows->StartReading(std::move(source), std::move(hidden), tally);
    m.rows->pushed = pushed;
    return true;
  };
  RowBuffer rows;
  std::string error;
  long got = 0;
  // A view without arguments is a list: it goes to its snapshot at once, rather than after
  // kWholeRead rows, so a select that sorts all its rows before the first one sorts only once
  // (and the server hands over only the rows read). Its read counts as the statement it is.
  std::unique_ptr<db::RowCursor> cursor;
  if (may_defer && !no_value && m.def.arguments.empty()) {
    if (trans.Checkpoint() != 0) return fail(trans.SQLErrText);
    read_lazily();
  }
  // The select still runs with no value, so a broken one fails as ever; its rows are not read.
  if (!tally) {
    cursor = trans.OpenCursor(m.def.select, params, types);
    if (!cursor) return fail(trans.SQLErrText);
  }
  RowPacker packer;
  PackedRows packed(types.size(), false, rows, packer);
  while (!tally && !no_value && (got = cursor->FetchInto(kBatch, packed, error)) > 0) {
    if (may_defer && rows.size() > kWholeRead) {
      if (!read_lazily()) {
        may_defer = false;  // no snapshot to be had: read whole, here and now
        continue;
      }
      rows.clear();
      break;
    }
  }
  if (got < 0) return fail(error);
  cursor.reset();

  m.rows->primary = std::move(rows);
  m.rows->Renumber();
  m.rows->Changed();
  m.last_error.clear();
  RetrieveCount answer(0L);
  long n = 0;
  if (tally) {
    m.rows->ReadTo(RowSet::kFirstScreen);
    if (!m.rows->read_error.empty() && m.rows->primary.empty()) return fail(m.rows->read_error);
    // The first screen may have been every row.
    answer = tally->complete ? RetrieveCount(tally->count) : RetrieveCount(tally);
    n = static_cast<long>(m.rows->primary.size());
  } else {
    m.ApplySort();
    m.ApplyFilter();
    n = RowCount();
    answer = RetrieveCount(n);
  }
  if (n > 0) m.trans->Succeed(n);
  else m.trans->NotFound();
  m.Notify([](DataViewObserver& o) { o.RowsReset(); });
  m.Notify([answer](DataViewObserver& o) { o.RetrieveEnded(answer); });
  return answer;
}

}  // namespace rt
