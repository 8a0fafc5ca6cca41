// platform/expr/binder.cpp: resolves the column names of a parsed tree; Bind() and Compile().
//
// The resolver decides what a name means (case, table qualifiers); the binder only asks it and
// refuses the whole text at the first name it does not know, naming that name and its offset.
#include <utility>

#include "platform/expr/binder.hpp"

namespace rt::expr {
namespace {

struct Fault {
  std::string message;
  size_t position = 0;
};

// Recursion is bounded by the tree's height, which the parser keeps under kMaxDepth.
std::unique_ptr<const BoundNode> BindNode(const Node& node, const ColumnResolver& columns, Fault& fault) {
  auto bound = std::make_unique<BoundNode>();
  bound->kind = node.kind;
  bound->literal = node.literal;
  bound->op = node.op;
  bound->function = node.function;
  if (node.kind == NodeKind::Column) {
    const std::optional<int> index = columns.Resolve(node.name);
    if (!index) {
      fault = Fault{"unknown column '" + node.name + "'", node.position};
      return nullptr;
    }
    bound->column = *index;
  }
  bound->children.reserve(node.children.size());
  for (const auto& child : node.children) {
    std::unique_ptr<const BoundNode> b = BindNode(*child, columns, fault);
    if (!b) return nullptr;
    bound->children.push_back(std::move(b));
  }
  return bound;
}

}  // namespace

BindResult Bind(const ParseResult& parsed, const ColumnResolver& columns) {
  BindResult result;
  if (!parsed.ok()) {
    result.error = parsed.error.empty() ? "expression not parsed" : parsed.error;
    result.position = parsed.position;
    return result;
  }
  Fault fault;
  std::unique_ptr<const BoundNode> bound = BindNode(*parsed.tree, columns, fault);
  if (!bound) {
    result.error = std::move(fault.message);
    result.position = fault.position;
    return result;
  }
  result.bound = std::shared_ptr<const BoundNode>(std::move(bound));
  return result;
}

BindResult Compile(std::string_view text, const ColumnResolver& columns) {
  return Bind(Parse(text), columns);
}

}  // namespace rt::expr
