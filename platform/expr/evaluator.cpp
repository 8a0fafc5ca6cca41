// platform/expr/evaluator.cpp: runs a bound tree for one row; the operators and their null rules.
//
// Null rules, decided here once for every operator:
//   - + - * / with a null operand give null, and + joining text with null gives null (ops.hpp);
//   - a comparison or like with a null operand gives null: it does not hold, so an if() on it
//     takes the else branch and a filter drops the row;
//   - and/or follow three-valued logic: false and null is false, true or null is true, any other
//     mix with null is null; not null is null.
// Evaluation never throws: a value that does not fit an operator gives null.
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "platform/expr/binder.hpp"
#include "platform/expr/utf8.hpp"
#include "platform/value/ops.hpp"

namespace rt::expr {
namespace {

enum class Truth { False, True, Unknown };

Truth TruthOf(const Value& v) {
  if (v.IsNull()) return Truth::Unknown;
  return Holds(v) ? Truth::True : Truth::False;
}

Value FromTruth(Truth t) {
  if (t == Truth::Unknown) return Value::Null(Type::Boolean);
  return Value::FromBool(t == Truth::True);
}

Value And(const Value& a, const Value& b) {
  const Truth x = TruthOf(a), y = TruthOf(b);
  if (x == Truth::False || y == Truth::False) return FromTruth(Truth::False);
  if (x == Truth::Unknown || y == Truth::Unknown) return FromTruth(Truth::Unknown);
  return FromTruth(Truth::True);
}

Value Or(const Value& a, const Value& b) {
  const Truth x = TruthOf(a), y = TruthOf(b);
  if (x == Truth::True || y == Truth::True) return FromTruth(Truth::True);
  if (x == Truth::Unknown || y == Truth::Unknown) return FromTruth(Truth::Unknown);
  return FromTruth(Truth::False);
}

Value Not(const Value& a) {
  const Truth x = TruthOf(a);
  if (x == Truth::Unknown) return FromTruth(x);
  return FromTruth(x == Truth::True ? Truth::False : Truth::True);
}

// A date compared with a date-time compares the dates alone: "the deadline lies before today"
// is a question about days, whatever the clock on either side says.
std::optional<int> CompareValues(const Value& a, const Value& b) {
  if (a.IsNull() || b.IsNull()) return std::nullopt;
  const bool mixed = (a.type() == Type::Date && b.type() == Type::DateTime) ||
                     (a.type() == Type::DateTime && b.type() == Type::Date);
  if (mixed) return Compare(Value::FromDate(a.AsDate()), Value::FromDate(b.AsDate()));
  return Compare(a, b);
}

Value Compared(Op op, int c) {
  switch (op) {
    case Op::Equal: return Value::FromBool(c == 0);
    case Op::NotEqual: return Value::FromBool(c != 0);
    case Op::Less: return Value::FromBool(c < 0);
    case Op::Greater: return Value::FromBool(c > 0);
    case Op::LessEqual: return Value::FromBool(c <= 0);
    case Op::GreaterEqual: return Value::FromBool(c >= 0);
    default: return Value::Null(Type::Boolean);
  }
}

Value Comparison(Op op, const Value& a, const Value& b) {
  const std::optional<int> c = CompareValues(a, b);
  if (!c) return Value::Null(Type::Boolean);
  return Compared(op, *c);
}

// Matches characters (UTF-8 code points) of `value` against `pattern`: '%' any run, '_' one
// character, everything else itself, case kept. Iterative with one backtrack point per '%', the
// usual wildcard walk, so a long pattern of '%' costs time, never stack.
bool Matches(std::string_view value, std::string_view pattern) {
  size_t v = 0, p = 0;
  size_t star_p = std::string_view::npos, star_v = 0;
  while (v < value.size()) {
    if (p < pattern.size() && pattern[p] == '%') {
      star_p = ++p;
      star_v = v;
      continue;
    }
    if (p < pattern.size()) {
      if (pattern[p] == '_') {
        v += utf8::CharLength(value, v);
        ++p;
        continue;
      }
      // Any other pattern byte is itself: UTF-8 never has '%' or '_' inside a character, so
      // a character's bytes are matched one after the other.
      if (pattern[p] == value[v]) {
        ++v;
        ++p;
        continue;
      }
    }
    if (star_p == std::string_view::npos) return false;
    // Let the last '%' swallow one more character and retry from there.
    star_v += utf8::CharLength(value, star_v);
    v = star_v;
    p = star_p;
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

// like: trailing blanks of the value are padding of a char column, not content, so 'A1   '
// matches 'A1' and 'A_'; a pattern that itself ends in blanks may still match them.
bool LikeText(std::string_view text, std::string_view pat) {
  // '%part%', as the filters of the drop-downs write it: the part anywhere in the text.
  if (pat.size() >= 2 && pat.front() == '%' && pat.back() == '%') {
    const std::string_view part = pat.substr(1, pat.size() - 2);
    if (part.find_first_of("%_") == std::string_view::npos) return text.find(part) != std::string_view::npos;
  }
  for (size_t len = WithoutTrailingSpaces(text).size(); len <= text.size(); ++len) {
    if (Matches(text.substr(0, len), pat)) return true;
  }
  return false;
}

Value Like(const Value& value, const Value& pattern) {
  if (value.IsNull() || pattern.IsNull()) return Value::Null(Type::Boolean);
  // Texts are read in place (a filter runs this on every row); other types as their text.
  std::string text_holder, pat_holder;
  const std::string& text = value.type() == Type::String ? value.AsString() : (text_holder = value.ToText());
  const std::string& pat = pattern.type() == Type::String ? pattern.AsString() : (pat_holder = pattern.ToText());
  return Value::FromBool(LikeText(text, pat));
}

// An operand's text where it is one without making a Value: a text literal, or a text cell the
// rows lend in place. False for anything else (a null among them), which takes the Value path.
bool TextOperand(const BoundNode& node, const RowAccess& rows, long row, std::string_view& out) {
  if (node.kind == NodeKind::Column) return rows.Text(node.column, row, out);
  if (node.kind == NodeKind::Literal && !node.literal.IsNull() && node.literal.type() == Type::String) {
    out = node.literal.AsString();
    return true;
  }
  return false;
}

bool ComparesTexts(Op op) {
  switch (op) {
    case Op::Like: case Op::Equal: case Op::NotEqual: case Op::Less: case Op::Greater:
    case Op::LessEqual: case Op::GreaterEqual:
      return true;
    default:
      return false;
  }
}

Value Binary(Op op, const Value& a, const Value& b) {
  switch (op) {
    case Op::Add: return Add(a, b);  // joins two texts; null in, null out (ops.hpp)
    case Op::Subtract: return Subtract(a, b);
    case Op::Multiply: return Multiply(a, b);
    case Op::Divide: return Divide(a, b);  // division by zero is null as well
    case Op::Like: return Like(a, b);
    case Op::And: return And(a, b);
    case Op::Or: return Or(a, b);
    default: return Comparison(op, a, b);
  }
}

Value Eval(const BoundNode& node, const RowAccess& rows, long row);
const Value& Operand(const BoundNode& node, const RowAccess& rows, long row, Value& holder);

// The argument of an aggregate, evaluated row by row as the aggregate walks the rows.
class ArgumentSeries final : public RowSeries {
 public:
  ArgumentSeries(const BoundNode& arg, const RowAccess& rows) : arg_(arg), rows_(rows) {}
  long Count() const override { return rows_.RowCount(); }
  Value At(long row) const override { return Eval(arg_, rows_, row); }

 private:
  const BoundNode& arg_;  // borrowed for the call
  const RowAccess& rows_;
};

// An operand as a reference: a column's cell where the rows lend it (a filter compares a text
// column on every row, which would otherwise copy every text), else the value worked out into
// `holder`.
const Value& Operand(const BoundNode& node, const RowAccess& rows, long row, Value& holder) {
  if (node.kind == NodeKind::Column)
    if (const Value* cell = rows.Cell(node.column, row)) return *cell;
  if (node.kind == NodeKind::Literal) return node.literal;
  holder = Eval(node, rows, row);
  return holder;
}

// Recursion is bounded by the tree's height, which the parser keeps under kMaxDepth.
Value Eval(const BoundNode& node, const RowAccess& rows, long row) {
  switch (node.kind) {
    case NodeKind::Literal:
      return node.literal;
    case NodeKind::Column:
      return rows.Get(node.column, row);
    case NodeKind::Unary: {
      const Value operand = Eval(*node.children[0], rows, row);
      return node.op == Op::Not ? Not(operand) : Negate(operand);
    }
    case NodeKind::Binary: {
      std::string_view x, y;
      if (ComparesTexts(node.op) && TextOperand(*node.children[0], rows, row, x) &&
          TextOperand(*node.children[1], rows, row, y)) {
        return node.op == Op::Like ? Value::FromBool(LikeText(x, y)) : Compared(node.op, CompareText(x, y));
      }
      Value left, right;
      const Value& a = Operand(*node.children[0], rows, row, left);
      // false and anything is false, true or anything is true (nulls included), and evaluating
      // has no effects: the right side is not worked out, which halves a filter of many terms.
      if (node.op == Op::And && TruthOf(a) == Truth::False) return FromTruth(Truth::False);
      if (node.op == Op::Or && TruthOf(a) == Truth::True) return FromTruth(Truth::True);
      return Binary(node.op, a, Operand(*node.children[1], rows, row, right));
    }
    case NodeKind::Call: {
      if (node.function->aggregate) {
        if (const Value* kept = rows.KeptAggregate(&node)) return *kept;
        Value total = node.function->aggregate(ArgumentSeries(*node.children[0], rows));
        // A total that reads the clock changes without any row changing: it is never kept.
        if (!ReadsClock(node)) rows.KeepAggregate(&node, total);
        return total;
      }
      // Most built-ins take up to four arguments: those are kept on the stack, as a colour rule
      // runs one call per painted cell.
      const size_t n = node.children.size();
      if (n <= 4) {
        Value args[4];
        for (size_t i = 0; i < n; ++i) args[i] = Eval(*node.children[i], rows, row);
        return node.function->scalar(std::span<const Value>(args, n));
      }
      std::vector<Value> args;
      args.reserve(n);
      for (const auto& child : node.children) args.push_back(Eval(*child, rows, row));
      return node.function->scalar(args);
    }
  }
  return Value();
}

}  // namespace

bool ReadsClock(const BoundNode& node) {
  if (node.kind == NodeKind::Call && (node.function->name == "today" || node.function->name == "now")) return true;
  for (const auto& child : node.children)
    if (ReadsClock(*child)) return true;
  return false;
}

Value Evaluate(const BoundNode& bound, const RowAccess& rows, long row) {
  // The operators and built-ins check types before reading a value, so nothing should throw; a
  // typed getter that still does (a bug here or in a RowAccess) must not take a whole view's
  // refresh down with it, and the contract promises a null for any evaluation fault.
  try {
    return Eval(bound, rows, row);
  } catch (const std::exception&) {
    return Value();
  }
}

}  // namespace rt::expr
