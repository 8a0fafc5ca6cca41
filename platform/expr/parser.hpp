// platform/expr/parser.hpp: the parsed tree of an expression, before any column is known.
//
// A Node is what the text says: literals, names as written, operators, calls to built-ins already
// checked against the function table (name, argument count, `for all`). Its height is bounded by
// kMaxDepth, so walking, binding and freeing a tree never recurses deeper than that.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/expr/expression.hpp"
#include "platform/expr/functions.hpp"
#include "platform/value/value.hpp"

namespace rt::expr {

// Nesting deeper than this (parentheses, calls, operator chains) is refused; real view texts
// stay under ten levels, and the limit keeps recursion far from the thread's stack size.
inline constexpr int kMaxDepth = 200;

enum class NodeKind { Literal, Column, Unary, Binary, Call };

enum class Op {
  Negate, Not,                              // unary
  Add, Subtract, Multiply, Divide,          // arithmetic; Add also joins text
  Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Like,
  And, Or,
};

const char* OpName(Op op);

struct Node {
  NodeKind kind = NodeKind::Literal;
  size_t position = 0;   // byte offset of the node's first token (the operator for Binary)
  int height = 1;        // 1 for a leaf
  Value literal;         // Literal
  std::string name;      // Column: as written; Call: the function's name as written
  Op op = Op::Add;       // Unary, Binary
  const Function* function = nullptr;   // Call: the table entry (borrowed; the table is static)
  std::vector<std::unique_ptr<const Node>> children;
};

}  // namespace rt::expr
