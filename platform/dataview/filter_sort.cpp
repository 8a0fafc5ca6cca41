// platform/dataview/filter_sort.cpp: SetFilter/Filter and SetSort/Sort.
//
// A filter text is an expression over the view's columns (view or database names); rows it does
// not hold for move to the filter buffer. A text that does not parse changes nothing and says why.
// Sorting is stable with nulls first, so rows that tie keep the order the database gave them.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <deque>
#include <iterator>
#include <sstream>

#include "platform/dataview/data_view_impl.hpp"
#include "platform/db/transaction.hpp"
#include "platform/value/ops.hpp"

namespace rt {

std::optional<std::vector<SortKey>> ParseSort(const ViewDef& def, const std::string& text, std::string& error) {
  std::vector<SortKey> keys;
  std::stringstream items(text);
  std::string item;
  ViewColumns resolver(def);
  while (std::getline(items, item, ',')) {
    std::stringstream words(item);
    std::string col, dir, extra;
    words >> col >> dir >> extra;
    if (col.empty() && dir.empty()) continue;
    auto c = resolver.Resolve(col);
    if (!c) {
      error = "Sort: '" + col + "' is not a column of view '" + def.name + "'.";
      return std::nullopt;
    }
    for (auto& ch : dir) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (!extra.empty() || (!dir.empty() && dir != "A" && dir != "D" && dir != "ASC" && dir != "DESC")) {
      error = "Sort: '" + item + "' is not 'column A' or 'column D'.";
      return std::nullopt;
    }
    keys.push_back(SortKey{*c, dir.empty() || dir[0] == 'A'});
  }
  return keys;
}

std::vector<SortKey> DataView::Impl::DefaultSort() const {
  std::string ignored;  // the loader has checked the definition's sort already
  return ParseSort(def, def.sort, ignored).value_or(std::vector<SortKey>{});
}

namespace {

// Rearranges `rows` into the stable order `less` gives. Pointers are sorted and each row is moved
// once, since moving whole rows at every step of the sort costs more than comparing them.
template <class Less>
void StableOrder(RowBuffer& rows, Less less) {
  std::vector<RowState*> order;
  order.reserve(rows.size());
  for (auto& r : rows) order.push_back(&r);
  std::stable_sort(order.begin(), order.end(), [&](const RowState* a, const RowState* b) { return less(*a, *b); });
  RowBuffer sorted;
  for (RowState* r : order) sorted.push_back(std::move(*r));
  rows = std::move(sorted);
}

}  // namespace

// One sort key of one row, read once before the sort: a text key as its text without trailing
// blanks (the order SortCompare gives texts), anything else as the value.
struct SortCell {
  const Value* value;  // null for a text
  std::string_view text;
  bool is_text;
};

// A row's place in the sort: its first eight bytes of the first key, when that is a text, as a
// big-endian number, so most comparisons are decided without reaching into the row. Padding
// with zero bytes keeps the order: a text sorts before any longer one it begins.
struct SortEntry {
  uint64_t prefix;
  uint32_t index;
  uint32_t length;  // of the first key's text
  bool text;
};

// A text against a value that is none (SortCompare's order): after a null, before any other type.
static int TextVersus(const Value& other) { return other.IsNull() ? 1 : -1; }

uint64_t TextPrefix(std::string_view t) {
  uint64_t p = 0;
  for (size_t i = 0; i < 8; ++i) p = p << 8 | (i < t.size() ? static_cast<unsigned char>(t[i]) : 0U);
  return p;
}

void DataView::Impl::ApplySort() {
  if (sort.empty()) return;
  rows->ReadAll();
  RowBuffer& buffer = rows->primary;
  const size_t n = buffer.size(), nk = sort.size();
  std::vector<SortCell> cells;
  cells.reserve(n * nk);
  std::vector<SortEntry> entries;
  entries.reserve(n);
  // A packed row's key that is no text is made once here and kept for the sort (a deque: the
  // cells point into it while it grows).
  std::deque<Value> made;
  for (const RowState& r : buffer) {
    for (const SortKey& k : sort) {
      const size_t c = static_cast<size_t>(k.column);
      std::string_view t;
      if (r.text(c, t)) {
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        cells.push_back({nullptr, t, true});
      } else {
        const Value* v = r.cell(c);
        if (!v) v = &made.emplace_back(r.current(c));
        cells.push_back({v, {}, false});
      }
    }
    const SortCell& first = cells[entries.size() * nk];
    entries.push_back({first.is_text ? TextPrefix(first.text) : 0, static_cast<uint32_t>(entries.size()),
                       static_cast<uint32_t>(first.text.size()), first.is_text});
  }
  std::stable_sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
    size_t from = 0;
    if (a.text && b.text) {
      if (a.prefix != b.prefix) return sort[0].ascending ? a.prefix < b.prefix : a.prefix > b.prefix;
      // Texts of up to eight bytes with equal prefixes differ only in length (the shorter
      // first), or are equal and the next key decides.
      if (a.length <= 8 && b.length <= 8) {
        if (a.length != b.length) return sort[0].ascending ? a.length < b.length : a.length > b.length;
        from = 1;
      }
    }
    for (size_t k = from; k < nk; ++k) {
      const SortCell& x = cells[a.index * nk + k];
      const SortCell& y = cells[b.index * nk + k];
      int c = x.is_text && y.is_text ? x.text.compare(y.text)
              : x.is_text              ? TextVersus(*y.value)
              : y.is_text              ? -TextVersus(*x.value)
                                       : SortCompare(*x.value, *y.value);
      if (c != 0) return sort[k].ascending ? c < 0 : c > 0;
    }
    return false;
  });
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = entries[i].index;
  // Row i takes the row at order[i], one cycle of the permutation at a time, by swaps: no row
  // is copied and no buffer is made anew.
  for (size_t start = 0; start < n; ++start) {
    if (order[start] == start) continue;
    size_t at = start;
    while (order[at] != start) {
      size_t from = order[at];
      std::swap(buffer[at], buffer[from]);
      order[at] = at;
      at = from;
    }
    order[at] = at;
  }
  rows->Renumber();
  rows->Changed();
}

bool DataView::Impl::RowsAsRead() const {
  if (!trans || !rows->HasUnread() || !rows->pushed.allowed || !rows->deleted.empty()) return false;
  // Rows in the filter buffer are those a filter of the database hid (the engine's would have
  // read every row), read again with the rest.
  for (const RowBuffer* b : {&rows->primary, &rows->filtered})
    for (const RowState& r : *b)
      if (r.status() != RowStatus::NotModified) return false;
  return true;
}

// A sort of the rows as retrieved by columns the database orders as ApplySort does
// (pushed_select.cpp): it sorts over the retrieve's own snapshot and only the first screen is
// read. Not after a filter of the database: the engine sorts the shown rows alone, leaving the
// hidden ones their places, which the database's read of them would not.
bool DataView::Impl::SortInDatabase() {
  if (sort.empty() || !RowsAsRead() || !rows->pushed.where.empty()) return false;
  std::optional<std::string> order = OrderInDatabase(def, sort, trans->dialect());
  if (!order) return false;
  RowSet::Pushed p = rows->pushed;
  p.order = *order;
  if (!rows->Reread(PushedSelect(def, p, false), {}, p.params, RowSet::kFirstScreen, true)) return false;
  rows->pushed = std::move(p);
  return true;
}

// A filter of the rows as retrieved (and perhaps sorted by the database) that is a condition the
// database runs as the engine does: the shown rows are read a screen at a time, the hidden ones
// when the filter buffer is looked at, each in the place the engine would give it.
bool DataView::Impl::FilterInDatabase() {
  if (!RowsAsRead() || (!filter && rows->pushed.where.empty())) return false;
  RowSet::Pushed p = rows->pushed;
  p.where.clear();
  p.params.clear();
  if (filter) {
    std::optional<std::string> where = ConditionInDatabase(def, *filter, trans->dialect(), p.params);
    if (!where) return false;
    p.where = *where;
  }
  const PushedRead hidden = p.where.empty() ? PushedRead{} : PushedSelect(def, p, true);
  if (!rows->Reread(PushedSelect(def, p, false), hidden, p.params, RowSet::kFirstScreen, false)) return false;
  rows->pushed = std::move(p);
  return true;
}

void DataView::Impl::ApplyFilter() {
  rows->ReadHidden();  // rows a filter of the database hid stand in the filter buffer as any others
  // No filter and no hidden row: the shown rows stand in their places already (positions follow
  // the buffer's order), so there is nothing to do, as after most retrieves.
  if (!filter && rows->filtered.empty()) return;
  rows->ReadAll();
  if (filter && filter_applied.generation == rows->generation() && filter_applied.text == filter_text &&
      !expr::ReadsClock(*filter)) {
    return;
  }
  // Hidden rows come back to where they stood, not after the shown ones. Each buffer keeps its
  // rows in the order of their places already, so the two are merged (shown first on a tie, as
  // a stable sort of shown-then-hidden gives); a buffer out of order is sorted instead.
  auto by_place = [](const RowState& a, const RowState& b) { return a.position < b.position; };
  RowBuffer all;
  if (rows->filtered.empty()) {
    all = std::move(rows->primary);
  } else if (std::is_sorted(rows->primary.begin(), rows->primary.end(), by_place) &&
      std::is_sorted(rows->filtered.begin(), rows->filtered.end(), by_place)) {
    std::merge(std::make_move_iterator(rows->primary.begin()), std::make_move_iterator(rows->primary.end()),
               std::make_move_iterator(rows->filtered.begin()), std::make_move_iterator(rows->filtered.end()),
               std::back_inserter(all), by_place);
  } else {
    all = std::move(rows->primary);
    for (auto& r : rows->filtered) all.push_back(std::move(r));
    StableOrder(all, by_place);
  }
  rows->primary.clear();
  rows->filtered.clear();
  rows->Changed();
  if (!filter) {
    rows->primary = std::move(all);
    return;
  }
  // Aggregates in a filter run over every row, shown or hidden; each is worked out once a pass.
  AggregateCache pass;
  BufferRows access(def, all, &pass);
  std::vector<bool> keep(all.size());
  for (size_t i = 0; i < all.size(); ++i) keep[i] = Holds(expr::Evaluate(*filter, access, static_cast<long>(i) + 1));
  for (size_t i = 0; i < all.size(); ++i) (keep[i] ? rows->primary : rows->filtered).push_back(std::move(all[i]));
  filter_applied = {filter_text, rows->generation()};
}

int DataView::SetFilter(const std::string& text) {
  Impl& m = *impl_;
  std::string trimmed = text;
  trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
  if (trimmed.empty()) {
    m.filter_text.clear();
    m.filter.reset();
    return 1;
  }
  expr::BindResult b = expr::Compile(text, ViewColumns(m.def));
  if (!b.ok()) {
    m.last_error = "Filter '" + text + "' refused: " + b.error;
    return -1;
  }
  m.filter_text = text;
  m.filter = b.bound;
  return 1;
}

int DataView::Filter() {
  if (!impl_->FilterInDatabase()) impl_->ApplyFilter();
  impl_->Notify([](DataViewObserver& o) { o.RowsReset(); });
  return 1;
}

int DataView::SetSort(const std::string& text) {
  std::string error;
  auto keys = ParseSort(impl_->def, text, error);
  if (!keys) {
    impl_->last_error = error;
    return -1;
  }
  impl_->sort = std::move(*keys);
  return 1;
}

int DataView::Sort() {
  if (!impl_->SortInDatabase()) impl_->ApplySort();
  impl_->Notify([](DataViewObserver& o) { o.RowsReset(); });
  return 1;
}

}  // namespace rt
