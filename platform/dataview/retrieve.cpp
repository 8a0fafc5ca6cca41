// platform/dataview/retrieve.cpp: Retrieve: runs the view's select with its arguments bound.
//
// Arguments are bound by name (`:billid` takes the argument of that name in the definition's
// order), never written into the text. A null or empty (blank) argument matches nothing, which is
// not an error: the select is still prepared, so a broken one fails as ever, but it finds no row.
// An argument the definition marks `blank` is bound as given, null or blank, and the select
// decides what it means.
// A failed select leaves the view empty and says why.
#include <sqlite3.h>

#include "platform/db/transaction.hpp"
#include "platform/dataview/data_view_impl.hpp"
#include "platform/value/format.hpp"

namespace rt {

namespace {

struct Statement {
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};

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
  if (!m.trans || !m.trans->handle()) return fail("Retrieve of '" + name() + "': no database connection.");
  sqlite3* db = m.trans->handle();
  if (m.trans->Checkpoint() != 0) return fail(m.trans->SQLErrText);

  Statement st;
  if (sqlite3_prepare_v2(db, m.def.select.c_str(), -1, &st.s, nullptr) != SQLITE_OK)
    return fail(sqlite3_errmsg(db));
  int ncols = sqlite3_column_count(st.s);
  if (ncols != static_cast<int>(m.def.columns.size()))
    return fail("Retrieve of '" + name() + "': the select gives " + std::to_string(ncols) +
                " columns, the view defines " + std::to_string(m.def.columns.size()) + ".");

  int nparams = sqlite3_bind_parameter_count(st.s);
  bool no_value = false;
  for (int i = 1; i <= nparams; ++i) {
    const char* pname = sqlite3_bind_parameter_name(st.s, i);
    std::string key = pname ? std::string(pname + 1) : std::string();  // drop the ':'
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
    if (BindValue(st.s, i, v) != SQLITE_OK) return fail(sqlite3_errmsg(db));
    // The database ignores trailing blanks, so a blank text would find the rows whose column
    // is empty (free memo lines, say): an argument with no value finds nothing instead.
    bool may_be_blank = m.def.arguments[static_cast<size_t>(pos)].blank;
    if (!may_be_blank && (v.IsNull() || (v.type() == Type::String && TrimRight(v.AsString()).empty())))
      no_value = true;
  }

  std::vector<ColumnType> types;
  for (const auto& c : m.def.columns) types.push_back(c.type);
  RowBuffer rows;
  int rc = SQLITE_DONE;
  while (!no_value && (rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    std::vector<Value> values;
    values.reserve(types.size());
    for (int c = 0; c < ncols; ++c) values.push_back(ReadColumn(st.s, c, types[static_cast<size_t>(c)]));
    rows.push_back(RowState::Retrieved(std::move(values)));
  }
  if (!no_value && rc != SQLITE_DONE) return fail(sqlite3_errmsg(db));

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
