// platform/expr/parser.cpp: recursive descent from tokens to a Node tree; Parse() lives here.
//
// Precedence, loosest first: or, and, not, comparison (= <> < > <= >= like, one per operand pair),
// + -, * /, unary -. So `not a = b` is `not (a = b)`, and `a = b and c like 'x%'` needs no
// parentheses. The first fault ends the parse: the whole text is refused with that message and
// offset, and no part of a tree escapes.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "platform/expr/lexer.hpp"
#include "platform/expr/parser.hpp"

namespace rt::expr {

// Parse() has the text split by Tokenize and gives the tokens to a Parser made for that one text.
// The parsing methods share one token index, and each calls the next tighter level, down to
// ParsePrimary, which climbs back to ParseOr for a parenthesis or, through ParseCall, for an
// argument. A null NodePtr means that a fault is already stored, so callers only pass the null on.
// Run() turns the stored fault or the finished tree into the ParseResult.
const char* OpName(Op op) {
  switch (op) {
    case Op::Negate: return "-";
    case Op::Not: return "not";
    case Op::Add: return "+";
    case Op::Subtract: return "-";
    case Op::Multiply: return "*";
    case Op::Divide: return "/";
    case Op::Equal: return "=";
    case Op::NotEqual: return "<>";
    case Op::Less: return "<";
    case Op::Greater: return ">";
    case Op::LessEqual: return "<=";
    case Op::GreaterEqual: return ">=";
    case Op::Like: return "like";
    case Op::And: return "and";
    case Op::Or: return "or";
  }
  return "?";
}

namespace {

using NodePtr = std::unique_ptr<Node>;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Expects lower case, so callers pass the name through Lower first.
bool IsKeyword(const std::string& lower) {
  return lower == "and" || lower == "or" || lower == "not" || lower == "like" || lower == "true" ||
         lower == "false" || lower == "for" || lower == "all";
}

// Gives "no arguments" for 0 to 0, "2 arguments" for 2 to 2, and "1 to 3 arguments" for 1 to 3.
std::string ArityText(const Function& f) {
  if (f.max_args == 0) return "no arguments";
  if (f.min_args == f.max_args) {
    return std::to_string(f.min_args) + (f.min_args == 1 ? " argument" : " arguments");
  }
  return std::to_string(f.min_args) + " to " + std::to_string(f.max_args) + " arguments";
}

class Parser {
 public:
  // The list must end with an End token, as a successful Tokenize gives it: Peek and Next index it
  // without a check for an empty list.
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  ParseResult Run() {
    ParseResult result;
    if (Peek().kind == TokenKind::End) {
      result.error = "empty expression";
      result.position = Peek().position;
      return result;
    }
    NodePtr tree = ParseOr();
    // A complete tree with tokens left over is a fault too: in `a b` the tree is `a`, and `b` is
    // reported as unexpected.
    if (tree && Peek().kind != TokenKind::End) {
      Fail("unexpected " + Describe(Peek()), Peek().position);
    }
    // Tests the message and not the tree, because after leftover tokens the tree is not null.
    if (!error_.empty()) {
      result.error = error_;
      result.position = error_position_;
      return result;
    }
    result.tree = std::shared_ptr<const Node>(std::move(tree));
    return result;
  }

 private:
  // Counts the recursive descents (each parenthesis, call argument, not and unary minus passes
  // through one), so a text of thousands of '(' is refused before the stack suffers.
  class DepthGuard {
   public:
    explicit DepthGuard(Parser& p) : p_(p) { ++p_.depth_; }
    ~DepthGuard() { --p_.depth_; }
    // The outermost ParseOr already counts as 1, so 199 nested parentheses around a value pass and
    // the 200th is refused.
    bool TooDeep() const { return p_.depth_ > kMaxDepth; }

   private:
    Parser& p_;
  };

  const Token& Peek() const { return tokens_[index_]; }
  // Stays on the last token instead of running past it, so index_ is a valid index however often
  // this is called. The reference outlives later calls because tokens_ is not changed after
  // construction.
  const Token& Next() { return tokens_[index_ < tokens_.size() - 1 ? index_++ : index_]; }
  // `word` must be lower case. A quoted 'and' has kind Text and so does not match.
  bool PeekKeyword(std::string_view word) const {
    return Peek().kind == TokenKind::Name && Lower(Peek().text) == word;
  }

  // Keeps the first fault and ignores later ones, so the message names the place where parsing
  // first went wrong. The null result lets a caller write `return Fail(...)`.
  NodePtr Fail(std::string message, size_t position) {
    if (error_.empty()) {
      error_ = std::move(message);
      error_position_ = position;
    }
    return nullptr;
  }

  NodePtr TooDeep(size_t position) { return Fail("expression nested too deeply", position); }

  // Height is checked as each node is made: a long chain `1+1+...` is flat in the parser's loop
  // but deep as a tree, and the binder, evaluator and destructor all recurse over the tree.
  NodePtr Finish(NodePtr node) {
    // Leaves start at height 1, so `1+1` has height 2 and `1+1+1` has height 3. A flat chain of
    // 200 operands is the longest that passes.
    for (const auto& child : node->children) node->height = std::max(node->height, child->height + 1);
    if (node->height > kMaxDepth) return TooDeep(node->position);
    return node;
  }

  NodePtr MakeUnary(Op op, size_t position, NodePtr operand) {
    auto node = std::make_unique<Node>();
    node->kind = NodeKind::Unary;
    node->op = op;
    node->position = position;
    node->children.push_back(std::move(operand));
    return Finish(std::move(node));
  }

  NodePtr MakeBinary(Op op, size_t position, NodePtr left, NodePtr right) {
    auto node = std::make_unique<Node>();
    node->kind = NodeKind::Binary;
    node->op = op;
    node->position = position;
    node->children.push_back(std::move(left));
    node->children.push_back(std::move(right));
    return Finish(std::move(node));
  }

  // Each parenthesis and call argument enters here, which is why the guard sits at this level and
  // not in ParseAnd or ParseComparison.
  NodePtr ParseOr() {
    DepthGuard guard(*this);
    if (guard.TooDeep()) return TooDeep(Peek().position);
    NodePtr left = ParseAnd();
    // `left` turns null when MakeBinary refuses the height, and the test then ends the loop.
    // Looping instead of recursing groups to the left: `a or b or c` is `(a or b) or c`.
    while (left && PeekKeyword("or")) {
      const size_t at = Next().position;
      NodePtr right = ParseAnd();
      if (!right) return nullptr;
      left = MakeBinary(Op::Or, at, std::move(left), std::move(right));
    }
    return left;
  }

  NodePtr ParseAnd() {
    NodePtr left = ParseNot();
    while (left && PeekKeyword("and")) {
      const size_t at = Next().position;
      NodePtr right = ParseNot();
      if (!right) return nullptr;
      left = MakeBinary(Op::And, at, std::move(left), std::move(right));
    }
    return left;
  }

  // Takes a whole comparison as its operand and calls itself, so `not not a` works. In `a = not b`
  // the `not` reaches ParsePrimary instead and is refused as a keyword; it needs parentheses
  // there.
  NodePtr ParseNot() {
    if (!PeekKeyword("not")) return ParseComparison();
    DepthGuard guard(*this);
    const size_t at = Next().position;
    if (guard.TooDeep()) return TooDeep(at);
    NodePtr operand = ParseNot();
    if (!operand) return nullptr;
    return MakeUnary(Op::Not, at, std::move(operand));
  }

  // Looks without consuming, so ParseComparison can use it both to find its operator and to detect
  // a second one.
  std::optional<Op> PeekComparison() const {
    switch (Peek().kind) {
      case TokenKind::Equal: return Op::Equal;
      case TokenKind::NotEqual: return Op::NotEqual;
      case TokenKind::Less: return Op::Less;
      case TokenKind::Greater: return Op::Greater;
      case TokenKind::LessEqual: return Op::LessEqual;
      case TokenKind::GreaterEqual: return Op::GreaterEqual;
      default: break;
    }
    if (PeekKeyword("like")) return Op::Like;
    return std::nullopt;
  }

  NodePtr ParseComparison() {
    NodePtr left = ParseAdditive();
    if (!left) return nullptr;
    const std::optional<Op> op = PeekComparison();
    if (!op) return left;
    const size_t at = Next().position;
    NodePtr right = ParseAdditive();
    if (!right) return nullptr;
    // `a < b < c` is refused at the second `<`. `(a < b) = c` passes, because the parenthesis is
    // read as one operand.
    if (PeekComparison()) {
      return Fail("comparisons cannot be chained; join them with 'and'", Peek().position);
    }
    return MakeBinary(*op, at, std::move(left), std::move(right));
  }

  NodePtr ParseAdditive() {
    NodePtr left = ParseMultiplicative();
    // Left grouping matters for minus: `10 - 4 - 3` is `(10 - 4) - 3`, which is 3, while right
    // grouping would give 9.
    while (left && (Peek().kind == TokenKind::Plus || Peek().kind == TokenKind::Minus)) {
      const Op op = Peek().kind == TokenKind::Plus ? Op::Add : Op::Subtract;
      const size_t at = Next().position;
      NodePtr right = ParseMultiplicative();
      if (!right) return nullptr;
      left = MakeBinary(op, at, std::move(left), std::move(right));
    }
    return left;
  }

  NodePtr ParseMultiplicative() {
    NodePtr left = ParseUnary();
    while (left && (Peek().kind == TokenKind::Star || Peek().kind == TokenKind::Slash)) {
      const Op op = Peek().kind == TokenKind::Star ? Op::Multiply : Op::Divide;
      const size_t at = Next().position;
      // The right operand may carry its own sign, as in `2 * -3`.
      NodePtr right = ParseUnary();
      if (!right) return nullptr;
      left = MakeBinary(op, at, std::move(left), std::move(right));
    }
    return left;
  }

  NodePtr ParseUnary() {
    if (Peek().kind != TokenKind::Minus && Peek().kind != TokenKind::Plus) return ParsePrimary();
    DepthGuard guard(*this);
    const Token& sign = Next();
    if (guard.TooDeep()) return TooDeep(sign.position);
    const bool negate = sign.kind == TokenKind::Minus;
    const size_t at = sign.position;
    NodePtr operand = ParseUnary();
    // A unary plus leaves no node, so `+a` gives the node of `a` with the position of `a`. A minus
    // does: `-5` is Negate over the literal 5, not a negative literal.
    if (!operand || !negate) return operand;
    return MakeUnary(Op::Negate, at, std::move(operand));
  }

  // Skips Finish because a leaf keeps the default height of 1.
  NodePtr MakeLiteral(Value v, size_t position) {
    auto node = std::make_unique<Node>();
    node->kind = NodeKind::Literal;
    node->literal = std::move(v);
    node->position = position;
    return node;
  }

  // Whole numbers are longs, as the runtime types an integer literal (rgb(255,128,128) stays a
  // long); a number with a point is an exact decimal. No literal ever passes through a double.
  NodePtr ParseNumber(const Token& token) {
    const std::string& s = token.text;
    if (s.find('.') == std::string::npos) {
      int64_t v = 0;
      const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      // Digits too large for 64 bits make from_chars report an error. They then fall through to
      // the decimal below instead of being refused at once.
      if (ec == std::errc() && end == s.data() + s.size()) {
        return MakeLiteral(Value::FromLong(v), token.position);
      }
    }
    const std::optional<Decimal> d = Decimal::TryParse(s);
    if (!d) return Fail("number out of range: " + s, token.position);
    return MakeLiteral(Value::FromDecimal(*d), token.position);
  }

  NodePtr ParsePrimary() {
    // The reference stays good after Next(), which moves only the index.
    const Token& token = Peek();
    switch (token.kind) {
      case TokenKind::Number:
        Next();
        return ParseNumber(token);
      case TokenKind::Text:
        Next();
        return MakeLiteral(Value::FromString(token.text), token.position);
      case TokenKind::LeftParen: {
        Next();
        // Parentheses shape the tree but leave no node of their own: `((a))` gives the same Column
        // node as `a`, with the position of `a`.
        NodePtr inner = ParseOr();
        if (!inner) return nullptr;
        if (Peek().kind != TokenKind::RightParen) {
          return Fail("missing ')', found " + Describe(Peek()), Peek().position);
        }
        Next();
        return inner;
      }
      case TokenKind::Name: {
        const std::string lower = Lower(token.text);
        // Must come before the IsKeyword test, which also matches true and false and would refuse
        // them as values.
        if (lower == "true" || lower == "false") {
          Next();
          return MakeLiteral(Value::FromBool(lower == "true"), token.position);
        }
        if (IsKeyword(lower)) return Fail("expected a value, found " + Describe(token), token.position);
        Next();
        // Only the token after the name tells a call from a column. A column name is stored
        // unchecked, while a function name is looked up at once.
        if (Peek().kind == TokenKind::LeftParen) return ParseCall(token);
        auto node = std::make_unique<Node>();
        node->kind = NodeKind::Column;
        node->name = token.text;
        node->position = token.position;
        return node;
      }
      default:
        return Fail("expected a value, found " + Describe(token), token.position);
    }
  }

  // `name ( [arg {, arg}] [for all] )`; the name is checked against the function table first, so
  // a misspelt function is reported at its name and not somewhere inside its arguments.
  NodePtr ParseCall(const Token& name) {
    // A name may be found in both lookups. Which entry applies is known only after the arguments,
    // when `for all` has been seen or not.
    const Function* scalar = FindFunction(name.text, false);
    const Function* aggregate = FindFunction(name.text, true);
    if (!scalar && !aggregate) return Fail("unknown function '" + name.text + "'", name.position);
    Next();  // '('

    auto node = std::make_unique<Node>();
    node->kind = NodeKind::Call;
    node->name = name.text;
    node->position = name.position;
    bool for_all = false;
    size_t for_position = 0;
    if (Peek().kind != TokenKind::RightParen) {
      while (true) {
        // A comma must be followed by an argument: in `f(a,)` ParsePrimary meets the ')' and
        // reports that it expected a value.
        NodePtr arg = ParseOr();
        if (!arg) return nullptr;
        node->children.push_back(std::move(arg));
        // No operator level consumes `for`, so ParseOr stops in front of it. Leaving the loop
        // after `all` means only ')' may follow, and `f(a for all, b)` is refused at the comma.
        if (PeekKeyword("for")) {
          for_position = Next().position;
          if (!PeekKeyword("all")) {
            return Fail("expected 'all' after 'for', found " + Describe(Peek()), Peek().position);
          }
          Next();
          for_all = true;
          break;
        }
        if (Peek().kind != TokenKind::Comma) break;
        Next();
      }
    }
    if (Peek().kind != TokenKind::RightParen) {
      return Fail("missing ')' after the arguments of '" + name.text + "', found " + Describe(Peek()),
                  Peek().position);
    }
    Next();

    const int count = static_cast<int>(node->children.size());
    if (for_all) {
      if (!aggregate) {
        return Fail("'for all' is allowed only in sum, count, max and min", for_position);
      }
      // `sum(a, b for all)` ends up here with a count of 2.
      if (count != 1) {
        return Fail("'" + name.text + "' with 'for all' takes 1 argument, not " + std::to_string(count),
                    name.position);
      }
      node->function = aggregate;
      return Finish(std::move(node));
    }
    // The name was found only as an aggregate. This return also keeps `scalar` from being null in
    // the lines below.
    if (!scalar) return Fail("'" + name.text + "' needs 'for all'", name.position);
    if (count < scalar->min_args || count > scalar->max_args) {
      return Fail("'" + name.text + "' takes " + ArityText(*scalar) + ", not " + std::to_string(count),
                  name.position);
    }
    node->function = scalar;
    // Makes the call one higher than its tallest argument; a call without arguments keeps height
    // 1.
    return Finish(std::move(node));
  }

  std::vector<Token> tokens_;
  size_t index_ = 0;
  int depth_ = 0;
  // Empty means no fault so far; error_position_ has a meaning only when this is set.
  std::string error_;
  size_t error_position_ = 0;
};

}  // namespace

ParseResult Parse(std::string_view text) {
  LexResult lexed = Tokenize(text);
  if (!lexed.ok()) {
    ParseResult result;
    result.error = std::move(lexed.error);
    result.position = lexed.position;
    return result;
  }
  // The nodes hold their own copies of names, so the tree does not depend on the Parser or its
  // tokens, which end with this statement.
  return Parser(std::move(lexed.tokens)).Run();
}

}  // namespace rt::expr
