// platform/dataview/pushed_select.cpp: the sort and the filter of a list done by the database, as
// SQL over the view's own select, so that a list read a screen at a time reads one screen of
// them too (filter_sort.cpp decides when).
//
// Only what the database does exactly as the engine does is given to it:
//   - a sort by columns of text (trailing blanks ignored, byte by byte: the dialect's text
//     order), whole numbers or dates, nulls first, ties in the order the rows came;
//   - a filter of comparisons (= <> < > <= >=) between such a text or whole-number column and a
//     literal of its kind, joined by and, or, not: the database's three-valued logic is the
//     engine's (a comparison with null holds neither way, and only a true condition shows a
//     row). Literals are bound as parameters, never written into the text.
// Decimals (compared as rounded to their scale), functions and anything else are the engine's.
#include "platform/dataview/data_view_impl.hpp"

namespace rt {

namespace {

std::string Col(int column) { return "c" + std::to_string(column + 1); }

const char* OperatorText(expr::Op op) {
  switch (op) {
    case expr::Op::Equal: return " = ";
    case expr::Op::NotEqual: return " <> ";
    case expr::Op::Less: return " < ";
    case expr::Op::Greater: return " > ";
    case expr::Op::LessEqual: return " <= ";
    case expr::Op::GreaterEqual: return " >= ";
    default: return nullptr;
  }
}

// The comparison with its sides swapped: `'4' < status` is `status > '4'`.
expr::Op Mirrored(expr::Op op) {
  switch (op) {
    case expr::Op::Less: return expr::Op::Greater;
    case expr::Op::Greater: return expr::Op::Less;
    case expr::Op::LessEqual: return expr::Op::GreaterEqual;
    case expr::Op::GreaterEqual: return expr::Op::LessEqual;
    default: return op;
  }
}

bool Condition(const ViewDef& def, const expr::BoundNode& n, const db::Dialect& d, std::string& sql,
               std::vector<Value>& params) {
  using expr::NodeKind;
  using expr::Op;
  if (n.kind == NodeKind::Unary && n.op == Op::Not && n.children.size() == 1) {
    sql += "(NOT ";
    if (!Condition(def, *n.children[0], d, sql, params)) return false;
    sql += ")";
    return true;
  }
  if (n.kind != NodeKind::Binary || n.children.size() != 2) return false;
  if (n.op == Op::And || n.op == Op::Or) {
    sql += "(";
    if (!Condition(def, *n.children[0], d, sql, params)) return false;
    sql += n.op == Op::And ? " AND " : " OR ";
    if (!Condition(def, *n.children[1], d, sql, params)) return false;
    sql += ")";
    return true;
  }
  const expr::BoundNode* column = n.children[0].get();
  const expr::BoundNode* literal = n.children[1].get();
  Op op = n.op;
  if (column->kind != NodeKind::Column) {
    std::swap(column, literal);
    op = Mirrored(op);
  }
  const char* text = OperatorText(op);
  if (!text || column->kind != NodeKind::Column || literal->kind != NodeKind::Literal || literal->literal.IsNull())
    return false;
  const Type type = def.columns[static_cast<size_t>(column->column)].type.type;
  const Value& v = literal->literal;
  if (type == Type::String && v.type() == Type::String) {
    sql += Col(column->column) + d.text_order + text + "?";
    params.push_back(v);
    return true;
  }
  if (type == Type::Long && (v.type() == Type::Long || v.type() == Type::Decimal)) {
    // A whole number only: the database would compare a fraction otherwise than the engine.
    const Decimal x = v.AsDecimal();
    if (x.Compare(Decimal::FromInt(x.ToInt64())) != 0) return false;
    sql += Col(column->column) + text + "?";
    params.push_back(Value::FromLong(x.ToInt64()));
    return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> OrderInDatabase(const ViewDef& def, const std::vector<SortKey>& keys, const db::Dialect& d) {
  std::string order;
  for (const SortKey& k : keys) {
    const Type t = def.columns[static_cast<size_t>(k.column)].type.type;
    if (t != Type::String && t != Type::Long && t != Type::Date && t != Type::DateTime) return std::nullopt;
    order += Col(k.column) + (t == Type::String ? d.text_order : "") +
             (k.ascending ? " ASC NULLS FIRST, " : " DESC NULLS LAST, ");
  }
  return order;
}

std::optional<std::string> ConditionInDatabase(const ViewDef& def, const expr::BoundNode& filter, const db::Dialect& d,
                                               std::vector<Value>& params) {
  std::string sql;
  std::vector<Value> values;
  if (!Condition(def, filter, d, sql, values)) return std::nullopt;
  params = std::move(values);
  return sql;
}

PushedRead PushedSelect(const ViewDef& def, const RowSet::Pushed& p, bool hidden) {
  if (p.order.empty() && p.where.empty()) return {def.select, false};
  std::string columns;
  for (size_t c = 0; c < def.columns.size(); ++c) columns += (c ? ", " : "") + Col(static_cast<int>(c));
  std::string sql = "WITH v(" + columns + ") AS (\n" + def.select +
                    "\n), r AS (SELECT *, row_number() OVER () AS retrieved FROM v)";
  // A sort alone: the rows in their new order, each placed by its number in it (ties in the
  // order the select gave them).
  if (p.where.empty()) return {sql + " SELECT " + columns + " FROM r ORDER BY " + p.order + "retrieved", false};
  // A filter: each row's place is its number among every row (sorted first when there is an
  // order), counted before the filter, so that shown and hidden rows keep their places among
  // each other. The rows come in the order the window numbers them: a sort of its own on top
  // would cost the database a second sort of every row before the first is handed over.
  if (p.order.empty()) {
    sql += ", p AS (SELECT *, retrieved AS place FROM r)";
  } else {
    sql += ", p AS (SELECT *, row_number() OVER (ORDER BY " + p.order + "retrieved) AS place FROM r)";
  }
  sql += " SELECT " + columns + ", place FROM p WHERE ";
  sql += hidden ? "(" + p.where + ") IS NOT TRUE" : p.where;
  return {sql, true};
}

}  // namespace rt
