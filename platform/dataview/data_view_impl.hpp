// platform/dataview/data_view_impl.hpp: the inside of a DataView, shared by the engine's .cpp files
// (one concern each: items, retrieve, update, filter/sort, modify, display, computed fields).
//
// Not for use outside platform/dataview. The definition is copied per view because Modify changes
// a view's own properties, never the definition other views are made from.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dataview/data_view.hpp"
#include "platform/dataview/row_set.hpp"
#include "platform/db/driver.hpp"
#include "platform/expr/binder.hpp"
#include "platform/expr/expression.hpp"

namespace rt {

// A property that may be a fixed value, an expression per row, or both ("default<TAB>expression").
struct PropertyValue {
  std::string text;                                // as given to Modify, for Describe
  std::optional<long> fixed;                       // the default
  std::shared_ptr<const expr::BoundNode> bound;    // the expression, when one was given
};

struct SortKey {
  int column = 0;  // 0-based
  bool ascending = true;
};

// Column names of the expression language for one view: the view name, then the database name
// (`b_stock_sum.materiel_code`), then an unqualified database name that only one column has.
class ViewColumns : public expr::ColumnResolver {
 public:
  explicit ViewColumns(const ViewDef& def) : def_(def) {}
  std::optional<int> Resolve(std::string_view name) const override;

 private:
  const ViewDef& def_;
};

// Values of aggregates over one row set, kept while the row set's generation stands (rows
// inserted, deleted, changed, filtered or sorted drop them all). The trees whose nodes key the
// values are held too, so a node's address cannot pass to another tree while its value is kept.
struct AggregateCache {
  const RowSet* rows = nullptr;
  uint64_t generation = 0;
  std::map<const void*, Value> values;
  std::vector<std::shared_ptr<const expr::BoundNode>> trees;

  // Drops what was kept unless it was worked out from `r` as it stands.
  void Validate(const RowSet& r) {
    if (rows == &r && generation == r.generation()) return;
    rows = &r;
    generation = r.generation();
    values.clear();
    trees.clear();
  }
  void Hold(const std::shared_ptr<const expr::BoundNode>& tree) {
    if (std::find(trees.begin(), trees.end(), tree) == trees.end()) trees.push_back(tree);
  }
};

// Rows of one buffer as the expression evaluator reads them (borrowed, not copied); a row out of
// range reads as null. With a cache, aggregates are kept in it (the caller validates it).
class BufferRows : public expr::RowAccess {
 public:
  BufferRows(const ViewDef& def, const RowBuffer& rows, AggregateCache* cache = nullptr)
      : def_(def), rows_(rows), cache_(cache) {}
  long RowCount() const override { return static_cast<long>(rows_.size()); }
  Value Get(int column, long row) const override;
  const Value* Cell(int column, long row) const override;
  bool Text(int column, long row, std::string_view& out) const override;
  const Value* KeptAggregate(const void* node) const override;
  void KeepAggregate(const void* node, const Value& value) const override;

 private:
  const ViewDef& def_;
  const RowBuffer& rows_;
  AggregateCache* cache_;  // borrowed; may be null
};

struct DataView::Impl {
  std::shared_ptr<const ViewDef> shared_def;
  ViewDef def;                        // this view's copy; Modify writes it
  Transaction* trans = nullptr;       // borrowed (SetTransObject)
  std::shared_ptr<RowSet> rows = std::make_shared<RowSet>();
  std::vector<DataViewObserver*> observers;  // borrowed; also registered in `rows`
  std::string last_error;

  // An Update(false) that went through, waiting for ResetUpdate (identities to read back).
  struct ReadBack {
    BufferKind buffer;
    size_t index;
    int64_t id;
  };
  bool reset_pending = false;
  std::vector<ReadBack> pending_ids;
  void TakeStoredState(const std::vector<ReadBack>& ids);
  // The rows were replaced (retrieve, reset, shared rows): nothing is left for ResetUpdate.
  void DropPendingReset() {
    reset_pending = false;
    pending_ids.clear();
  }

  std::string filter_text;
  std::shared_ptr<const expr::BoundNode> filter;  // null: every row shows
  // The filter text last run over the rows and their generation after it: the same text again
  // over rows unchanged since finds them where it left them (a window narrows a drop-down by
  // the same text from two of its events), unless it reads the clock.
  struct AppliedFilter {
    std::string text;
    uint64_t generation = 0;
  } filter_applied;
  std::vector<SortKey> sort;

  struct Child {
    std::unique_ptr<DataView> view;
    bool retrieved = false;
    // The child's rows by their text key (trailing blanks dropped), first match first, so a
    // cell's display text is one lookup rather than a walk over the child; made again whenever
    // the child's rows change (their generation).
    struct Index {
      const RowSet* rows = nullptr;
      uint64_t generation = 0;
      std::unordered_map<std::string_view, const RowState*> by_key;
    };
    Index index;
  };
  std::map<std::string, Child> children;  // by column name

  // Modify's properties: object name -> property -> value.
  // (Transparent comparisons: a cell's property is looked up by the name as given, no copy.)
  std::map<std::string, std::map<std::string, PropertyValue, std::less<>>, std::less<>> props;
  int print_orientation = 0;  // 0 the definition's, 1 landscape, 2 portrait
  bool readonly = false;

  mutable std::map<std::string, std::shared_ptr<const expr::BoundNode>> computes;  // compiled on use
  // Aggregates of the view's own expressions (properties, computed fields) over the primary rows.
  mutable AggregateCache aggregates;

  int Column(const std::string& name) const;  // 0-based, -1 unknown
  // Names already resolved by Column(); column names never change after construction.
  mutable std::unordered_map<std::string, int> column_names;
  int ResolveColumn(const std::string& name) const;
  int Column(int number) const { return number >= 1 && number <= static_cast<int>(def.columns.size()) ? number - 1 : -1; }
  // Converts a value to the column's type (decimals rounded to its scale); nullopt when it does not convert.
  std::optional<Value> Convert(int column, const Value& v) const;
  // Evaluates for one primary row. A tree the view keeps (`keep`: a property's or a computed
  // field's) has its aggregates kept until the rows change; a passing one (Evaluate) does not.
  Value EvaluateBound(const std::shared_ptr<const expr::BoundNode>& b, long row, bool keep) const;
  std::shared_ptr<const expr::BoundNode> Compute(const ComputeDef& c) const;
  std::vector<SortKey> DefaultSort() const;
  void ApplySort();
  // Sort() and Filter() of a list not read to its end, done by the database when it can (its rows
  // read a screen at a time still); false, with nothing done, otherwise.
  bool SortInDatabase();
  bool FilterInDatabase();
  // Whether the rows read a screen at a time stand as the database gave them: none changed,
  // inserted, deleted or hidden by the engine, and the select's columns are the view's.
  bool RowsAsRead() const;
  void ApplyFilter();
  Child* ChildOf(int column);
  static const RowState* IndexedChildRow(Child& child, size_t data, const std::string& key);

  template <class F>
  void Notify(F&& f) const { rows->Notify(std::forward<F>(f)); }
};

// The sort and filter of pushed_select.cpp: the ORDER BY of `keys` (each followed by ", ") and
// the condition of `filter` with its values appended to `params`, over the columns c1, c2, ...;
// nullopt when the database would not do them as the engine does. PushedSelect is the view's
// select with them applied; `hidden` gives the rows the condition does not show. Its rows are
// placed by their last column when `placed`, else by their number in the read.
std::optional<std::string> OrderInDatabase(const ViewDef& def, const std::vector<SortKey>& keys, const db::Dialect& d);
std::optional<std::string> ConditionInDatabase(const ViewDef& def, const expr::BoundNode& filter, const db::Dialect& d,
                                               std::vector<Value>& params);
PushedRead PushedSelect(const ViewDef& def, const RowSet::Pushed& p, bool hidden);

// Whether the expression holds an aggregate over every row (`sum(x for all)`).
bool HasAggregate(const expr::BoundNode& node);

// Parses "col A, col2 D" into keys; nullopt with `error` set when a name is unknown.
std::optional<std::vector<SortKey>> ParseSort(const ViewDef& def, const std::string& text, std::string& error);

// "char(20)", "decimal(4)", "long", "datetime", "date": the column type as the definition writes it.
std::string ColumnTypeText(const ColumnType& t);

}  // namespace rt
