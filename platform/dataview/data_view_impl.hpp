// platform/dataview/data_view_impl.hpp: the inside of a DataView, shared by the engine's .cpp files
// (one concern each: items, retrieve, update, filter/sort, modify, display, computed fields).
//
// Not for use outside platform/dataview. The definition is copied per view because Modify changes
// a view's own properties, never the definition other views are made from.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dataview/data_view.hpp"
#include "platform/dataview/row_set.hpp"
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

// Rows of one buffer as the expression evaluator reads them; a row out of range reads as null.
class BufferRows : public expr::RowAccess {
 public:
  BufferRows(const ViewDef& def, std::vector<const RowState*> rows) : def_(def), rows_(std::move(rows)) {}
  BufferRows(const ViewDef& def, const std::vector<RowState>& rows);
  long RowCount() const override { return static_cast<long>(rows_.size()); }
  Value Get(int column, long row) const override;

 private:
  const ViewDef& def_;
  std::vector<const RowState*> rows_;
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
  std::vector<SortKey> sort;

  struct Child {
    std::unique_ptr<DataView> view;
    bool retrieved = false;
  };
  std::map<std::string, Child> children;  // by column name

  // Modify's properties: object name -> property -> value.
  std::map<std::string, std::map<std::string, PropertyValue>> props;
  int print_orientation = 0;  // 0 the definition's, 1 landscape, 2 portrait
  bool readonly = false;

  mutable std::map<std::string, std::shared_ptr<const expr::BoundNode>> computes;  // compiled on use

  int Column(const std::string& name) const;  // 0-based, -1 unknown
  int Column(int number) const { return number >= 1 && number <= static_cast<int>(def.columns.size()) ? number - 1 : -1; }
  // Converts a value to the column's type (decimals rounded to its scale); nullopt when it does not convert.
  std::optional<Value> Convert(int column, const Value& v) const;
  BufferRows Primary() const { return BufferRows(def, rows->primary); }
  Value EvaluateBound(const expr::BoundNode& b, long row) const;
  std::shared_ptr<const expr::BoundNode> Compute(const ComputeDef& c) const;
  std::vector<SortKey> DefaultSort() const;
  void ApplySort();
  void ApplyFilter();
  Child* ChildOf(int column);

  template <class F>
  void Notify(F&& f) const { rows->Notify(std::forward<F>(f)); }
};

// Parses "col A, col2 D" into keys; nullopt with `error` set when a name is unknown.
std::optional<std::vector<SortKey>> ParseSort(const ViewDef& def, const std::string& text, std::string& error);

// "char(20)", "decimal(4)", "long", "datetime", "date": the column type as the definition writes it.
std::string ColumnTypeText(const ColumnType& t);

}  // namespace rt
