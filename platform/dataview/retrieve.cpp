// platform/dataview/retrieve.cpp: Retrieve: runs the view's select with its arguments bound.
//
// Arguments are bound by name (`:billid` takes the argument of that name in the definition's
// order), never written into the text. A null or empty (blank) argument matches nothing, which is
// not an error: the select is still prepared, so a broken one fails as ever, but it finds no row.
// An argument the definition marks `blank` is bound as given, null or blank, and the select
// decides what it means.
// A failed select leaves the view empty and says why.
#include "platform/db/transaction.hpp"
#include "platform/dataview/data_view_impl.hpp"
#include "platform/value/format.hpp"

namespace rt {

namespace {
// Rows taken from the cursor at a time: few enough that the batch stays small beside the rows.
constexpr std::size_t kBatch = 256;
}  // namespace

long DataView::Retrieve(const std::vector<Value>& args) {
  Impl& m = *impl_;
  m.rows->Clear();
  m.DropPendingReset();
  auto fail = [&](const std::string& text) -> long {
    m.rows->Clear();
    m.last_error = text;
    if (m.trans) {
      m.trans->SQLCode = -1;
      m.trans->SQLNRows = 0;
      m.trans->SQLErrText = text;
    }
    m.Notify([](DataViewObserver& o) { o.RowsReset(); });
    return -1;
  };
  if (!m.trans || !m.trans->IsConnected())
    return fail("Retrieve of '" + name() + "': no database connection.");
  Transaction& trans = *m.trans;

  std::vector<std::string> names;
  if (trans.ParameterNames(m.def.select, names) != 0) return fail(trans.SQLErrText);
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
  // The select still runs with no value, so a broken one fails as ever; its rows are not read.
  std::unique_ptr<db::RowCursor> cursor = trans.OpenCursor(m.def.select, params, types);
  if (!cursor) return fail(trans.SQLErrText);
  RowBuffer rows;
  std::vector<std::vector<Value>> batch;
  std::string error;
  long got = 0;
  while (!no_value && (got = cursor->Fetch(kBatch, batch, error)) > 0) {
    for (auto& values : batch) rows.push_back(RowState::Retrieved(std::move(values)));
    batch.clear();
  }
  if (got < 0) return fail(error);
  cursor.reset();

  m.rows->primary = std::move(rows);
  m.rows->Renumber();
  m.rows->Changed();
  m.last_error.clear();
  m.ApplySort();
  m.ApplyFilter();
  long n = RowCount();
  m.trans->SQLCode = n > 0 ? 0 : 100;
  m.trans->SQLNRows = n;
  m.trans->SQLErrText.clear();
  m.Notify([](DataViewObserver& o) { o.RowsReset(); });
  m.Notify([n](DataViewObserver& o) { o.RetrieveEnd(n); });
  return n;
}

}  // namespace rt
