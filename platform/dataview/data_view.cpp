// platform/dataview/data_view.cpp: a data view's rows and items: insert, delete, copy, discard,
// typed and text access, statuses, shared rows and observers.
//
// Values are converted to the column's type where they are stored, decimals rounded to the
// column's scale there and nowhere else; char(n) values are kept as given (the database keeps them).
#include <algorithm>
#include <cctype>

#include "platform/dataview/data_view_impl.hpp"
#include "platform/value/format.hpp"

namespace rt {

namespace {

// Gives access to a view's rows by 1-based row number and by column name or number, over a row set
// that several views may share. Names are resolved to 0-based indexes by Impl::Column, and SetItem
// passes values through Convert before storing them; SetItemText parses typed text first and then
// ends in SetItem. Rows may be read late, so operations that depend on the full list call ReadAll
// before they use positions. Inserts, copies and item edits call Changed() and then tell the
// observers, while removals are announced beforehand, when the row can still be read.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Cuts at the last dot, so "owner.stock.id" gives "id", and a name without a dot comes back whole.
// The result points into the argument's text and must not outlive it.
std::string_view Unqualified(std::string_view dbname) {
  size_t dot = dbname.rfind('.');
  return dot == std::string_view::npos ? dbname : dbname.substr(dot + 1);
}

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx): "宋体" is six bytes and
// counts as 2. Column limits are measured this way, not in bytes.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// ---- helpers shared by the engine's files ----

std::optional<int> ViewColumns::Resolve(std::string_view name) const {
  // The passes run from most to least specific: the view's own column names, then full database
  // names, then bare database names. A view column name therefore wins over an equal name in a
  // table, and in the first two passes the first match is taken.
  const auto& cols = def_.columns;
  for (size_t i = 0; i < cols.size(); ++i)
    if (EqualsNoCase(cols[i].name, name)) return static_cast<int>(i);
  for (size_t i = 0; i < cols.size(); ++i)
    if (EqualsNoCase(cols[i].dbname, name)) return static_cast<int>(i);
  // A qualified name that missed the full match isn't retried by its last part; otherwise "a.id"
  // could silently read "b.id".
  if (name.find('.') == std::string_view::npos) {
    std::optional<int> only;
    for (size_t i = 0; i < cols.size(); ++i) {
      if (!EqualsNoCase(Unqualified(cols[i].dbname), name)) continue;
      if (only) return std::nullopt;  // two tables have it: the text must say which
      only = static_cast<int>(i);
    }
    return only;
  }
  return std::nullopt;
}

Value BufferRows::Get(int column, long row) const {
  // A bad column has no type to offer, so it gives a plain null; a bad row gives a null of the
  // column's type. Expressions can thus be evaluated at row 1 of an empty view.
  if (column < 0 || column >= static_cast<int>(def_.columns.size())) return Value();
  if (row < 1 || row > RowCount()) return Value::Null(def_.columns[static_cast<size_t>(column)].type.type);
  return rows_[static_cast<size_t>(row - 1)].current(static_cast<size_t>(column));
}

// A position outside the buffer gives a null pointer, where Get gives a null value.
const Value* BufferRows::Cell(int column, long row) const {
  if (column < 0 || column >= static_cast<int>(def_.columns.size()) || row < 1 || row > RowCount()) return nullptr;
  return rows_[static_cast<size_t>(row - 1)].cell(static_cast<size_t>(column));
}

bool BufferRows::Text(int column, long row, std::string_view& out) const {
  if (column < 0 || column >= static_cast<int>(def_.columns.size()) || row < 1 || row > RowCount()) return false;
  return rows_[static_cast<size_t>(row - 1)].text(static_cast<size_t>(column), out);
}

// Aggregates are looked up by the address of their expression node, so two nodes with the same
// text are kept apart. Without a cache this finds nothing and the aggregate is worked out anew.
const Value* BufferRows::KeptAggregate(const void* node) const {
  if (!cache_) return nullptr;
  auto it = cache_->values.find(node);
  return it == cache_->values.end() ? nullptr : &it->second;
}

void BufferRows::KeepAggregate(const void* node, const Value& value) const {
  if (cache_) cache_->values[node] = value;
}

int DataView::Impl::Column(const std::string& name) const {
  // Scripts and the desktop name columns on every item they read: a resolved name is kept.
  if (auto it = column_names.find(name); it != column_names.end()) return it->second;
  // A miss is kept too, as -1, so the kept names hold good only while the columns stay the same.
  int c = ResolveColumn(name);
  column_names.emplace(name, c);
  return c;
}

int DataView::Impl::ResolveColumn(const std::string& name) const {
  if (auto c = ViewColumns(def).Resolve(name)) return *c;
  // "#3" numbers a column, as scripts may write it.
  if (name.size() > 1 && name[0] == '#') {
    // Digits are gathered into a 1-based number: "#3" gives 3, which Column(int) turns into index
    // 2. The cap ends the loop long before n could overflow.
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
      n = n * 10 + (name[i] - '0');
      if (n > 100000) return -1;
    }
    return Column(n);
  }
  return -1;
}

// An empty optional means the value could not be converted; a null input is no failure and comes
// back as a null. Decimals are rounded here: at scale 2, 2.346 is stored as 2.35.
std::optional<Value> DataView::Impl::Convert(int column, const Value& v) const {
  const ColumnType& t = def.columns[static_cast<size_t>(column)].type;
  Value out = v.type() == t.type ? v : v.CastTo(t.type);
  if (out.IsNull() && !v.IsNull()) return std::nullopt;
  if (!out.IsNull() && t.type == Type::Decimal) out = Value::FromDecimal(out.AsDecimal().RoundToScale(t.scale));
  return out;
}

Value DataView::Impl::EvaluateBound(const std::shared_ptr<const expr::BoundNode>& b, long row, bool keep) const {
  // A row's own expression needs that row read; an aggregate, every row.
  if (rows->HasUnread()) {
    // An aggregate worked out over only the rows read so far would give a partial total.
    if (HasAggregate(*b)) rows->ReadAll();
    else rows->HasRow(row);
  }
  if (!keep) return expr::Evaluate(*b, BufferRows(def, rows->primary), row);
  // Validated before evaluation, so that a total worked out on earlier rows isn't handed back.
  aggregates.Validate(*rows);
  // Kept values are keyed by node address, so the expression has to stay alive as long as they do;
  // a freed address could be reused by another node.
  aggregates.Hold(b);
  return expr::Evaluate(*b, BufferRows(def, rows->primary, &aggregates), row);
}

// Searches the whole tree, so a sum nested inside another function's arguments is found as well.
bool HasAggregate(const expr::BoundNode& node) {
  if (node.function && node.function->aggregate) return true;
  for (const auto& c : node.children)
    if (HasAggregate(*c)) return true;
  return false;
}

// ---- construction ----

DataView::DataView(std::shared_ptr<const ViewDef> def) : impl_(std::make_unique<Impl>()) {
  impl_->shared_def = def;
  // The view works on its own copy, so a change to impl_->def doesn't reach other views made from
  // the same definition. The pointer must not be null.
  impl_->def = *def;
  impl_->sort = impl_->DefaultSort();
}

std::unique_ptr<DataView> DataView::Create(const std::string& view_name) {
  return std::make_unique<DataView>(DefinitionRegistry::Instance().Get(view_name));
}

DataView::~DataView() {
  // The row set may be shared and outlive this view, so its observers have to be taken off here.
  for (auto* o : impl_->observers) impl_->rows->RemoveObserver(o);
}

const ViewDef& DataView::def() const { return impl_->def; }
const std::string& DataView::name() const { return impl_->def.name; }
const std::string& DataView::LastError() const { return impl_->last_error; }
RowSet& DataView::row_set() {
  impl_->rows->ReadAll();
  return *impl_->rows;
}
const RowSet& DataView::row_set() const {
  impl_->rows->ReadAll();
  return *impl_->rows;
}

void DataView::SetTransObject(Transaction& trans) {
  impl_->trans = &trans;
  for (auto& [name, child] : impl_->children) child.view->SetTransObject(trans);
}
Transaction* DataView::transaction() const { return impl_->trans; }

// ---- shared rows ----

int DataView::ShareData(DataView& primary) {
  if (&primary == this) return -1;
  const auto& mine = impl_->def.columns;
  const auto& theirs = primary.impl_->def.columns;
  // Cells are addressed by index, so the columns must agree in number and in type at each
  // position. Names and scales aren't compared.
  bool same = mine.size() == theirs.size();
  for (size_t i = 0; same && i < mine.size(); ++i) same = mine[i].type.type == theirs[i].type.type;
  if (!same) {
    impl_->last_error = "ShareData: view '" + name() + "' and '" + primary.name() + "' have different columns.";
    return -1;
  }
  // The observers leave the old row set while impl_->rows still points to it; after the switch
  // they could no longer be removed from there.
  for (auto* o : impl_->observers) impl_->rows->RemoveObserver(o);
  impl_->DropPendingReset();
  impl_->rows = primary.impl_->rows;
  for (auto* o : impl_->observers) impl_->rows->AddObserver(o);
  impl_->Notify([](DataViewObserver& o) { o.RowsReset(); });
  return 1;
}

// Leaves this view with a new, empty row set, even if its rows were not shared. Views that shared
// the old rows keep them.
void DataView::ShareDataOff() {
  for (auto* o : impl_->observers) impl_->rows->RemoveObserver(o);
  impl_->DropPendingReset();
  impl_->rows = std::make_shared<RowSet>();
  for (auto* o : impl_->observers) impl_->rows->AddObserver(o);
  impl_->Notify([](DataViewObserver& o) { o.RowsReset(); });
}

void DataView::AddObserver(DataViewObserver* o) {
  // The view keeps its own list so that ShareData and ShareDataOff can move the observers to
  // another row set and the destructor can detach them.
  if (std::find(impl_->observers.begin(), impl_->observers.end(), o) == impl_->observers.end())
    impl_->observers.push_back(o);
  impl_->rows->AddObserver(o);
}

void DataView::RemoveObserver(DataViewObserver* o) {
  impl_->observers.erase(std::remove(impl_->observers.begin(), impl_->observers.end(), o), impl_->observers.end());
  impl_->rows->RemoveObserver(o);
}

// ---- counts ----

long DataView::RowCount() const {
  // Reads all remaining rows to get a true count; RowsRead gives the number read so far without
  // reading more.
  impl_->rows->ReadAll();
  return static_cast<long>(impl_->rows->primary.size());
}
long DataView::RowsRead() const { return static_cast<long>(impl_->rows->primary.size()); }
bool DataView::AllRowsRead() const { return !impl_->rows->HasUnreadShown(); }
bool DataView::HasRow(long row) const { return impl_->rows->HasRow(row); }
long DataView::FilteredCount() const {
  impl_->rows->ReadHidden();
  return static_cast<long>(impl_->rows->filtered.size());
}
long DataView::DeletedCount() const { return static_cast<long>(impl_->rows->deleted.size()); }

// Counts over the primary and filtered buffers as far as they have been read; deleted rows aren't
// included.
long DataView::ModifiedCount() const {
  long n = 0;
  for (const auto* b : {&impl_->rows->primary, &impl_->rows->filtered})
    for (const auto& r : *b) n += r.IsModified() ? 1 : 0;
  return n;
}

// ---- rows ----

long DataView::InsertRow(long before) {
  impl_->rows->ReadAll();
  auto& rows = impl_->rows->primary;
  // 0 appends and 1 to size + 1 name the new row's place: with three rows, 0 and 4 both append,
  // while -1 and 5 are refused.
  if (before < 0 || before > static_cast<long>(rows.size()) + 1) return -1;
  std::vector<Value> values;
  for (size_t c = 0; c < impl_->def.columns.size(); ++c) {
    const ColumnDef& col = impl_->def.columns[c];
    Value v = Value::Null(col.type.type);
    if (col.initial) {
      // An initial value that does not convert (a fault of the definition) leaves the column null.
      if (auto conv = impl_->Convert(static_cast<int>(c), Value::FromString(*col.initial))) v = *conv;
    }
    values.push_back(v);
  }
  long at = before == 0 ? static_cast<long>(rows.size()) + 1 : before;
  RowState row = RowState::Inserted(std::move(values));
  // Asked before the insert, while index at - 1 still belongs to the row that will follow the new
  // one.
  row.position = impl_->rows->PositionAt(static_cast<size_t>(at - 1));
  rows.insert(rows.begin() + (at - 1), std::move(row));
  // Comes before the notice, so an observer that reads a total in response doesn't get the one
  // kept from before.
  impl_->rows->Changed();
  impl_->Notify([at](DataViewObserver& o) { o.RowInserted(at); });
  return at;
}

int DataView::DeleteRow(long row) {
  impl_->rows->ReadAll();
  auto& rows = impl_->rows->primary;
  if (row < 1 || row > static_cast<long>(rows.size())) return -1;
  // Announced before the row is moved out or erased, so observers can still read it under its old
  // number.
  impl_->Notify([row](DataViewObserver& o) { o.RowAboutToBeRemoved(row); });
  auto it = rows.begin() + (row - 1);
  // A row never stored needs no DELETE: it is simply dropped.
  if (it->IsStored()) impl_->rows->deleted.push_back(std::move(*it));
  rows.erase(it);
  impl_->rows->Changed();
  return 1;
}

int DataView::Reset() {
  impl_->rows->Clear();
  impl_->DropPendingReset();
  impl_->Notify([](DataViewObserver& o) { o.RowsReset(); });
  return 1;
}

// Unlike DeleteRow, this drops even stored rows without putting them into the deleted buffer. A
// range partly outside the buffer is refused whole.
int DataView::RowsDiscard(long first, long last, BufferKind buffer) {
  impl_->rows->ReadAll();
  auto& rows = impl_->rows->buffer(buffer);
  if (first < 1 || last < first || last > static_cast<long>(rows.size())) return -1;
  // Announced from the last row up, for 2 to 4 as 4, 3, 2, so an observer that drops rows as it is
  // told finds the remaining numbers still right. Only primary rows are announced.
  if (buffer == BufferKind::Primary)
    for (long r = last; r >= first; --r) impl_->Notify([r](DataViewObserver& o) { o.RowAboutToBeRemoved(r); });
  rows.erase(rows.begin() + (first - 1), rows.begin() + last);
  impl_->rows->Changed();
  return 1;
}

long DataView::RowsCopy(long row, long before) {
  impl_->rows->ReadAll();
  auto& rows = impl_->rows->primary;
  if (row < 1 || row > static_cast<long>(rows.size())) return -1;
  // Here 0 means directly below the source row, not the end as in InsertRow: copying row 2 gives
  // row 3.
  long at = before == 0 ? row + 1 : before;
  if (at < 1 || at > static_cast<long>(rows.size()) + 1) return -1;
  // The values are copied out first, because the insert below may move the rows in memory.
  std::vector<Value> values = rows[static_cast<size_t>(row - 1)].values();
  if (impl_->def.update && !impl_->def.update->identity.empty()) {
    int id = impl_->def.ColumnIndex(impl_->def.update->identity);
    // The database gives the copy its own key when it is inserted.
    if (id >= 0) values[static_cast<size_t>(id)] = Value::Null(values[static_cast<size_t>(id)].type());
  }
  RowState copy = RowState::Copied(std::move(values));
  copy.position = impl_->rows->PositionAt(static_cast<size_t>(at - 1));
  rows.insert(rows.begin() + (at - 1), std::move(copy));
  impl_->rows->Changed();
  impl_->Notify([at](DataViewObserver& o) { o.RowInserted(at); });
  return at;
}

// ---- items ----

Value DataView::GetItem(long row, const std::string& column, BufferKind buffer, bool original) const {
  // An unknown name resolves to -1 and is passed on as 0, which is no column's number, so it reads
  // as null.
  return GetItem(row, impl_->Column(column) + 1, buffer, original);
}

Value DataView::GetItem(long row, int column, BufferKind buffer, bool original) const {
  int c = impl_->Column(column);
  const RowState* r = impl_->rows->At(buffer, row);
  if (c < 0 || !r) return Value();
  return original ? r->original(static_cast<size_t>(c)) : r->current(static_cast<size_t>(c));
}

std::string DataView::GetItemString(long row, const std::string& column) const {
  return GetItem(row, column).ToText();
}

int DataView::SetItem(long row, const std::string& column, const Value& v) {
  int c = impl_->Column(column);
  return c < 0 ? -1 : SetItem(row, c + 1, v);
}

int DataView::SetItem(long row, int column, const Value& v) {
  int c = impl_->Column(column);
  RowState* r = impl_->rows->At(BufferKind::Primary, row);
  if (c < 0 || !r) return -1;
  // Converted before the row is touched, so a refused value leaves the item as it was.
  auto conv = impl_->Convert(c, v);
  if (!conv) {
    impl_->last_error = "Value '" + v.ToText() + "' does not fit column '" +
                        impl_->def.columns[static_cast<size_t>(c)].name + "'.";
    return -1;
  }
  r->Set(static_cast<size_t>(c), std::move(*conv));
  impl_->rows->Changed();
  impl_->Notify([row, c](DataViewObserver& o) { o.ItemChanged(row, c + 1); });
  return 1;
}

// Takes text as typed and parses it by the column's type and edit style. A refusal stores nothing,
// puts the text and the reason into last_error and returns -1.
int DataView::SetItemText(long row, const std::string& column, const std::string& text) {
  int c = impl_->Column(column);
  if (c < 0 || !impl_->rows->At(BufferKind::Primary, row)) return -1;
  const ColumnDef& col = impl_->def.columns[static_cast<size_t>(c)];
  auto refuse = [&](const std::string& why) {
    impl_->last_error = "'" + text + "' " + why + " (column '" + col.name + "').";
    return -1;
  };
  Value v;
  if (col.type.type == Type::String) {
    // The limit is checked only for typed text; SetItem accepts longer strings. A limit of 0 means
    // none.
    if (col.limit > 0 && CodePoints(text) > static_cast<size_t>(col.limit))
      return refuse("is longer than " + std::to_string(col.limit) + " characters");
    v = Value::FromString(text);
  } else if (col.edit == EditStyle::Mask &&
             (col.type.type == Type::Date || col.type.type == Type::DateTime)) {
    MaskResult m = ParseWithDateMask(text, col.mask, col.type.type == Type::DateTime);
    if (!m.ok) return refuse("is not a valid date for " + col.mask);
    v = m.value;
  } else if (col.edit == EditStyle::Mask) {
    MaskResult m = ParseWithNumberMask(text, col.mask, col.type.scale);
    if (!m.ok) return refuse("does not fit the mask " + col.mask);
    v = m.value;
  } else {
    // Surrounding blanks don't count here, and blank text clears the item to null. A string column
    // instead keeps its text untrimmed, and empty text stays an empty string.
    std::string t = TrimBoth(text);
    if (t.empty()) {
      v = Value::Null(col.type.type);
    } else {
      v = Value::FromString(t).CastTo(col.type.type);
      if (v.IsNull()) return refuse("is not a valid " + std::string(TypeName(col.type.type)));
    }
  }
  // Storing through SetItem applies the column's scale and tells the observers, as for any other
  // edit.
  return SetItem(row, c + 1, v);
}

// An empty column name or "0" asks for the row's own status. A missing row or unknown column
// answers NotModified, so callers can't tell it from an unchanged one.
RowStatus DataView::GetItemStatus(long row, const std::string& column, BufferKind buffer) const {
  const RowState* r = impl_->rows->At(buffer, row);
  if (!r) return RowStatus::NotModified;
  if (column.empty() || column == "0") return r->status();
  int c = impl_->Column(column);
  return c < 0 ? RowStatus::NotModified : r->column_status(static_cast<size_t>(c));
}

int DataView::SetItemStatus(long row, const std::string& column, BufferKind buffer, RowStatus status) {
  RowState* r = impl_->rows->At(buffer, row);
  if (!r) return -1;
  // -1 stands for the whole row, which is why an unknown column must return early: passed on, it
  // would set the row's status instead.
  int c = -1;
  if (!column.empty() && column != "0") {
    c = impl_->Column(column);
    if (c < 0) return -1;
  }
  // Only the status changes, not a value, so kept totals stay and observers aren't told.
  r->SetStatus(c, status);
  return 1;
}

}  // namespace rt
