// platform/expr/expression.hpp: the data-view expression language, parsed once, evaluated per row.
//
// Three stages, one file each: Parse(text) builds a tree that knows no columns; Bind(tree, columns)
// resolves every column name (plain `amount_plan` or table-qualified `b_stock_sum.materiel_code`)
// to a column index of one view; Evaluate(bound, rows, row) runs it for one row. A text that does
// not parse, or names a column the view lacks, is refused as a whole with a message and position;
// nothing throws across this interface for bad input.
//
// The language: numbers, 'text' and "text" (a doubled quote inside stands for one), column
// references, + - * / (+ also joins text), = <> < > <= >=, and or not, like (with % and _),
// parentheses, and the built-ins of functions.cpp: if, isnull, relativedate, today, now, rgb,
// string, number, long, trim, lefttrim, righttrim, len, mid, left, right, pos, upper, lower, date,
// daysafter, abs, round, mod, max and min of two, sum(x for all), count(x for all),
// max(x for all), min(x for all).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/value/value.hpp"

namespace rt::expr {

struct Node;       // parsed tree (parser.hpp)
struct BoundNode;  // bound tree (binder.hpp)

// Resolves a column name of the expression to the view's column index (0-based), or nullopt.
class ColumnResolver {
 public:
  virtual ~ColumnResolver() = default;
  virtual std::optional<int> Resolve(std::string_view name) const = 0;
};

// Read access to the rows an expression is evaluated over (rows are 1-based, as the runtime counts).
class RowAccess {
 public:
  virtual ~RowAccess() = default;
  virtual long RowCount() const = 0;
  virtual Value Get(int column, long row) const = 0;
  // The cell itself, when the rows can lend it for the evaluation (it must equal Get's value);
  // nullptr makes the evaluator call Get.
  virtual const Value* Cell(int column, long row) const { return nullptr; }
  // The cell's text viewed in place, when it holds a text (not null) the rows can lend for the
  // evaluation (it must equal Get's text); false makes the evaluator call Cell or Get. A filter
  // compares text columns on every row, and rows kept packed would make a Value of each.
  virtual bool Text(int column, long row, std::string_view& out) const { return false; }
  // An aggregate over every row reads the same at each row, so rows that stay unchanged between
  // evaluations may keep its value: KeptAggregate answers the value kept for the aggregate's
  // node, or nullptr; KeepAggregate offers one. By default nothing is kept. Whoever keeps values
  // must drop them when the rows change and must keep the node alive while its value is kept.
  virtual const Value* KeptAggregate(const void* node) const { return nullptr; }
  virtual void KeepAggregate(const void* node, const Value& value) const {}
};

struct ParseResult {
  std::shared_ptr<const Node> tree;  // null when refused
  std::string error;                 // empty on success
  size_t position = 0;               // offset of the fault in the text
  bool ok() const { return tree != nullptr; }
};

struct BindResult {
  std::shared_ptr<const BoundNode> bound;  // null when refused
  std::string error;
  size_t position = 0;                     // offset of the fault (parse fault or unknown name)
  bool ok() const { return bound != nullptr; }
};

ParseResult Parse(std::string_view text);
BindResult Bind(const ParseResult& parsed, const ColumnResolver& columns);

// Evaluates for `row` (1-based; aggregates `for all` walk every row of `rows`). An evaluation
// fault (a type that does not fit an operator) gives a null value, never an exception.
Value Evaluate(const BoundNode& bound, const RowAccess& rows, long row);

// Whether the expression reads the clock (today, now): its value can change with no row changing.
bool ReadsClock(const BoundNode& bound);

// Convenience: parse and bind in one step; the error names the fault.
BindResult Compile(std::string_view text, const ColumnResolver& columns);

}  // namespace rt::expr
