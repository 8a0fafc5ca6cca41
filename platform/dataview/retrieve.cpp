// platform/dataview/retrieve.cpp: Retrieve: runs the view's select with its arguments bound.
//
// Arguments are bound by name (`:billid` takes the argument of that name in the definition's
// order), never written into the text. A null or empty (blank) argument matches nothing, which is
// not an error: the select is still prepared, so a broken one fails as ever, but it finds no row.
// An argument the definition marks `blank` is bound as given, null or blank, and the select
// decides what it means.
// A failed select leaves the view empty and says why.
//
// How much is read at once: a view whose rows fit in kWholeRead is read whole on the transaction
// as ever (a bill's lines, a head, a drop-down). A larger one, with no sort or filter to apply
// over all its rows and no write transaction open, is read again from a snapshot of its own
// (row_source.hpp): its first screen now, the rest when asked for. What was read on the
// transaction is dropped, so that every row comes from the one snapshot.
#include <sqlite3.h>

#include "platform/db/transaction.hpp"
#include "platform/dataview/data_view_impl.hpp"
#include "platform/dataview/row_source.hpp"
#include "platform/value/format.hpp"

namespace rt {

namespace {

struct Statement {
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};

constexpr size_t kWholeRead = 1000;   // rows read on the transaction before a snapshot is taken
constexpr size_t kFirstScreen = 100;  // rows a lazily read list reads at its retrieve

}  // namespace

RetrieveCount DataView::Retrieve(const std::vector<Value>& args) {
  Impl& m = *impl_;
  m.rows->Clear();
  m.DropPendingReset();
  auto fail = [&](const std::string& text) -> RetrieveCount {
    m.rows->Clear();
    m.last_error = text;
    if (m.trans) {
      m.trans->SQLCode = -1;
      m.trans->SQLNRows = 0;
      m.trans->SQLErrText = text;
    }
    m.Notify([](DataViewObserver& o) { o.RowsReset(); });
    return RetrieveCount(-1);
  };
  if (!m.trans || !m.trans->handle()) return fail("Retrieve of '" + name() + "': no database connection.");
  sqlite3* db = m.trans->handle();

  Statement st;
  if (sqlite3_prepare_v2(db, m.def.select.c_str(), -1, &st.s, nullptr) != SQLITE_OK)
    return fail(sqlite3_errmsg(db));
  int ncols = sqlite3_column_count(st.s);
  if (ncols != static_cast<int>(m.def.columns.size()))
    return fail("Retrieve of '" + name() + "': the select gives " + std::to_string(ncols) +
                " columns, the view defines " + std::to_string(m.def.columns.size()) + ".");

  int nparams = sqlite3_bind_parameter_count(st.s);
  bool no_value = false;
  std::vector<Value> bound;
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
    bound.push_back(v);
    // The database ignores trailing blanks, so a blank text would find the rows whose column
    // is empty (free memo lines, say): an argument with no value finds nothing instead.
    bool may_be_blank = m.def.arguments[static_cast<size_t>(pos)].blank;
    if (!may_be_blank && (v.IsNull() || (v.type() == Type::String && TrimRight(v.AsString()).empty())))
      no_value = true;
  }

  std::vector<ColumnType> types;
  for (const auto& c : m.def.columns) types.push_back(c.type);
  // Rows of the whole read past kWholeRead are read lazily only where nothing must see them all
  // at once and no pending write of this connection could be missed.
  const bool may_defer = m.sort.empty() && !m.filter && !m.trans->InTransaction();
  RowBuffer rows;
  int rc = SQLITE_DONE;
  while (!no_value && (rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    if (may_defer && rows.size() == kWholeRead) break;
    std::vector<Value> values;
    values.reserve(types.size());
    for (int c = 0; c < ncols; ++c) values.push_back(ReadColumn(st.s, c, types[static_cast<size_t>(c)]));
    rows.push_back(RowState::Retrieved(std::move(values)));
  }
  if (!no_value && rc != SQLITE_DONE && rc != SQLITE_ROW) return fail(sqlite3_errmsg(db));

  std::shared_ptr<RetrieveTally> tally;
  if (rc == SQLITE_ROW) {
    std::string error;
    std::unique_ptr<RowSource> source = OpenSnapshot(db, m.def.select, bound, types, error);
    if (source) {
      rows.clear();
      sqlite3_reset(st.s);
      tally = std::make_shared<RetrieveTally>();
      m.rows->StartReading(std::move(source), tally);
    } else {
      // No snapshot to be had: the rest is read here and now, as a whole read, from the row
      // the statement stands on.
      do {
        std::vector<Value> values;
        values.reserve(types.size());
        for (int c = 0; c < ncols; ++c) values.push_back(ReadColumn(st.s, c, types[static_cast<size_t>(c)]));
        rows.push_back(RowState::Retrieved(std::move(values)));
      } while ((rc = sqlite3_step(st.s)) == SQLITE_ROW);
      if (rc != SQLITE_DONE) return fail(sqlite3_errmsg(db));
    }
  }

  m.rows->primary = std::move(rows);
  m.rows->Renumber();
  m.rows->Changed();
  m.last_error.clear();
  RetrieveCount answer(0L);
  long n = 0;
  if (tally) {
    m.rows->ReadTo(kFirstScreen);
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
  m.trans->SQLCode = n > 0 ? 0 : 100;
  m.trans->SQLNRows = n;
  m.trans->SQLErrText.clear();
  m.Notify([](DataViewObserver& o) { o.RowsReset(); });
  m.Notify([answer](DataViewObserver& o) { o.RetrieveEnded(answer); });
  return answer;
}

}  // namespace rt
