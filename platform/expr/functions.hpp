// platform/expr/functions.hpp: the one table of built-in functions, looked up by name.
//
// Each entry gives the name, the accepted argument counts and the code. A scalar function gets
// its arguments already evaluated; an aggregate (`sum(x for all)`) gets the series of its argument
// over every row. Adding a function touches functions.cpp and its tests, nothing else.
#pragma once

#include <span>
#include <string_view>

#include "platform/value/value.hpp"

namespace rt::expr {

// The argument of an aggregate evaluated for each row, 1-based as the runtime counts rows.
class RowSeries {
 public:
  virtual ~RowSeries() = default;
  virtual long Count() const = 0;
  virtual Value At(long row) const = 0;
};

using ScalarImpl = Value (*)(std::span<const Value> args);
using AggregateImpl = Value (*)(const RowSeries& series);

struct Function {
  std::string_view name;  // lower case; lookup ignores case
  int min_args;
  int max_args;
  ScalarImpl scalar;         // set for a scalar function
  AggregateImpl aggregate;   // set for an aggregate (exactly one argument, `for all`)
};

// The entry of that name and kind, or nullptr. `max` and `min` exist in both kinds.
const Function* FindFunction(std::string_view name, bool aggregate);

}  // namespace rt::expr
