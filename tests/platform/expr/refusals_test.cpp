// tests/platform/expr/refusals_test.cpp: texts that are refused as a whole, with message and offset.
// A refused text yields no tree at all; deep nesting is refused before it can exhaust the stack.
#include "tests/platform/expr/table_fixture.hpp"

namespace rt::expr::testing {
namespace {

struct Refusal {
  std::string text;
  std::string fragment;  // part of the expected message
  size_t position;       // byte offset of the fault
};

TEST_F(ExprTest, RefusedTexts) {
  const std::vector<Refusal> cases = {
      {"", "empty expression", 0},
      {"   ", "empty expression", 3},
      {"nosuch = 1", "unknown column 'nosuch'", 0},
      {"qty + c_materiel.nosuch", "unknown column 'c_materiel.nosuch'", 6},
      {"if(qty > 1, other, 0)", "unknown column 'other'", 12},
      {"foo(1)", "unknown function 'foo'", 0},
      {"qty + relativedat(d, 1)", "unknown function 'relativedat'", 6},
      {"mid('a')", "'mid' takes 2 to 3 arguments, not 1", 0},
      {"today(1)", "'today' takes no arguments, not 1", 0},
      {"if(flag, 1)", "'if' takes 3 arguments, not 2", 0},
      {"rgb(1,2,3,4)", "'rgb' takes 3 arguments, not 4", 0},
      {"sum(qty)", "'sum' needs 'for all'", 0},
      {"upper(id for all)", "'for all' is allowed only in sum, count, max and min", 9},
      {"sum(qty for)", "expected 'all' after 'for'", 11},
      {"sum(qty, n for all)", "takes 1 argument, not 2", 0},
      {"(1 + 2", "missing ')'", 6},
      {"if ( (qty > 1 , 1, 2)", "missing ')'", 14},
      {"rgb(1, 2, 3", "missing ')' after the arguments of 'rgb'", 11},
      {"1 + 2)", "unexpected ')'", 5},
      {"'abc", "unterminated text literal", 0},
      {"materiel_code = 'A''", "unterminated text literal", 16},
      {"id = \"x", "unterminated text literal", 5},
      {"1 +", "expected a value, found end of text", 3},
      {"qty >", "expected a value, found end of text", 5},
      {"* 2", "expected a value, found '*'", 0},
      {"and", "expected a value, found 'and'", 0},
      {"qty qty", "unexpected 'qty'", 4},
      {"id like '%a%' '%b%'", "unexpected text '%b%'", 14},
      {"n = 1 = 2", "comparisons cannot be chained", 6},
      {"id # 1", "unexpected character '#'", 3},
      {"id = '客' ； 1", "unexpected character '；'", 11},
      {"f(,)", "unknown function 'f'", 0},
      {"mid(id,)", "expected a value, found ')'", 7},
  };
  for (const Refusal& c : cases) {
    const BindResult result = Compile(c.text, table_);
    EXPECT_FALSE(result.ok()) << c.text;
    EXPECT_EQ(result.bound, nullptr) << c.text;
    EXPECT_NE(result.error.find(c.fragment), std::string::npos)
        << c.text << ": got \"" << result.error << "\", expected \"" << c.fragment << "\"";
    EXPECT_EQ(result.position, c.position) << c.text << ": " << result.error;
  }
}

// A parse refusal carries its offset already at the parse stage, before any column is known.
TEST_F(ExprTest, ParseRefusalHasNoTree) {
  const ParseResult parsed = Parse("qty + (n * ");
  EXPECT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.tree, nullptr);
  EXPECT_EQ(parsed.position, 11u);
  const BindResult bound = Bind(parsed, table_);
  EXPECT_FALSE(bound.ok());
  EXPECT_EQ(bound.error, parsed.error);
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Nesting at 150 levels still works; past the limit of 200 each shape of nesting is refused
// with a message instead of recursing until the stack runs out.
TEST_F(ExprTest, DeepNesting) {
  const std::vector<std::pair<std::string, Value>> accepted = {
      {Repeat("(", 150) + "1" + Repeat(")", 150), L(1)},
      {"0" + Repeat(" + 1", 150), L(150)},
      {Repeat("not ", 150) + "true", B(true)},
      {Repeat("-", 150) + "1", L(1)},
      {Repeat("abs(", 150) + "-1" + Repeat(")", 150), L(1)},
  };
  for (const auto& [text, expected] : accepted) {
    const BindResult bound = Compile(text, table_);
    ASSERT_TRUE(bound.ok()) << text.substr(0, 40) << ": " << bound.error;
    const Value got = Evaluate(*bound.bound, table_, 1);
    EXPECT_TRUE(!got.IsNull() && got.SameAs(expected)) << text.substr(0, 40) << " gave " << got.ToText();
  }
  const std::vector<std::string> refused = {
      Repeat("(", 100000) + "1" + Repeat(")", 100000),
      "0" + Repeat("+1", 100000),
      Repeat("not ", 100000) + "true",
      Repeat("-", 100000) + "1",
      Repeat("abs(", 100000) + "1" + Repeat(")", 100000),
      Repeat("if(true,", 300) + "1" + Repeat(",0)", 300),
      Repeat("(", 300),
  };
  for (const std::string& text : refused) {
    const BindResult bound = Compile(text, table_);
    EXPECT_FALSE(bound.ok()) << text.substr(0, 40);
    EXPECT_NE(bound.error.find("nested too deeply"), std::string::npos) << text.substr(0, 40) << ": " << bound.error;
  }
}

}  // namespace
}  // namespace rt::expr::testing
