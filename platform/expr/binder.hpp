// platform/expr/binder.hpp: the bound tree, where every column name has become a column index.
//
// A BoundNode is a Node with its names resolved against one view's columns; it holds nothing that
// refers back to the text or the parsed tree, so a view may keep it and drop the rest. The
// evaluator reads only this form.
#pragma once

#include <memory>
#include <vector>

#include "platform/expr/functions.hpp"
#include "platform/expr/parser.hpp"
#include "platform/value/value.hpp"

namespace rt::expr {

struct BoundNode {
  NodeKind kind = NodeKind::Literal;
  Value literal;                        // Literal
  int column = -1;                      // Column: 0-based index of the view's column
  Op op = Op::Add;                      // Unary, Binary
  const Function* function = nullptr;   // Call (borrowed; the function table is static)
  std::vector<std::unique_ptr<const BoundNode>> children;
};

}  // namespace rt::expr
