// tests/platform/expr/operators_test.cpp: literals, names and every operator, each with a null row.
// Row 3 of the table holds nulls; the null rules (null in, null out; and/or three-valued) show there.
#include "tests/platform/expr/table_fixture.hpp"

namespace rt::expr::testing {
namespace {

TEST_F(ExprTest, LiteralsAndQuotes) {
  CheckAll({
      {"12", 1, L(12)},
      {"2.50", 1, D("2.5")},
      {".5 + 0.25", 1, D("0.75")},          // exact: no binary fraction creeps in
      {"0.1 + 0.2 = 0.3", 1, B(true)},
      {"'A''B'", 1, S("A'B")},               // a doubled quote is one quote
      {"\"say \"\"hi\"\"\"", 1, S("say \"hi\"")},
      {"\"it's\"", 1, S("it's")},            // the other quote kind needs no doubling
      {"''", 1, S("")},
      {"TRUE", 1, B(true)},
      {"false", 1, B(false)},
  });
}

TEST_F(ExprTest, Arithmetic) {
  CheckAll({
      {"qty + n", 1, D("9.5")},
      {"qty + n", 3, N()},                   // arithmetic with null is null
      {"qty - n", 2, D("4.25")},
      {"qty - n", 3, N()},
      {"qty * n", 1, D("17.5")},
      {"qty * n", 3, N()},
      {"qty / 2", 1, D("1.25")},
      {"qty / 2", 3, N()},
      {"n / 0", 1, N()},                     // division by zero is null, not a crash
      {"-qty", 1, D("-2.5")},
      {"-n", 3, N()},
      {"- -n", 2, L(-3)},
      {"1 + 2 * 3", 1, L(7)},
      {"(1 + 2) * 3", 1, L(9)},
      {"10 - 4 - 3", 1, L(3)},               // left to right
      {"id + '-' + name", 1, S("abc1-A1   ")},  // + joins text
      {"id + name", 3, N()},                 // joining with null is null
  });
}

TEST_F(ExprTest, Comparisons) {
  CheckAll({
      {"qty > 2", 1, B(true)},
      {"qty > 2", 2, B(false)},
      {"qty > 2", 3, N()},                   // a comparison with null does not hold: null
      {"n < 0", 2, B(true)},
      {"n <= -3", 2, B(true)},
      {"n >= 7", 1, B(true)},
      {"n <> 7", 1, B(false)},
      {"n <> 7", 3, N()},
      {"n = 7.0", 1, B(true)},               // a long and a decimal compare by value
      {"name = 'A1'", 1, B(true)},           // trailing blanks of a char value are ignored
      {"name = 'B''Q'", 2, B(true)},
      {"outstock_id = ' '", 1, B(true)},
      {"outstock_id = ' '", 2, B(false)},
      {"outstock_id = ' '", 3, N()},
      {"order_time = d", 1, B(true)},        // a date-time against a date compares the dates
      {"order_time > d", 2, B(true)},
      {"order_time < today()", 1, B(true)},
      {"'b' > 'a'", 1, B(true)},
  });
}

TEST_F(ExprTest, LogicIsThreeValued) {
  CheckAll({
      {"flag and true", 1, B(true)},
      {"flag and true", 2, B(false)},
      {"flag and true", 3, N()},
      {"flag and false", 3, B(false)},       // false and null is false
      {"false and flag", 3, B(false)},
      {"flag or true", 3, B(true)},          // true or null is true
      {"flag or false", 3, N()},
      {"not flag", 1, B(false)},
      {"not flag", 3, N()},
      {"not n = 7", 1, B(false)},            // not applies to the whole comparison
      {"n = 7 or n = -3 and false", 1, B(true)},   // and binds tighter than or
      {"(n = 7 or n = -3) and false", 1, B(false)},
      {"NOT (qty > 2) AND n < 0", 2, B(true)},
  });
}

TEST_F(ExprTest, Like) {
  CheckAll({
      {"id like '%abc%'", 1, B(true)},
      {"id like '%abc%'", 2, B(true)},
      {"id like 'abc%'", 2, B(false)},
      {"id like 'abc_'", 1, B(true)},
      {"id like 'ab_'", 1, B(false)},        // '_' is exactly one character
      {"id like '%'", 3, B(true)},           // an empty text is a value
      {"name like '%'", 3, N()},             // a null is not
      {"name like 'A1'", 1, B(true)},        // trailing blanks of the value are padding
      {"name like 'A_'", 1, B(true)},
      {"name like '%1'", 1, B(true)},
      {"name like 'A1 %'", 1, B(true)},      // ... which a pattern may still match
      {"name like 'a1'", 1, B(false)},       // case is kept
      {"name like '%''%'", 2, B(true)},
      {"c_materiel.customer like '客户__'", 2, B(true)},  // '_' counts characters, not bytes
      {"c_materiel.customer like '_C2'", 2, B(false)},
      {"c_materiel.customer like '%户C%'", 2, B(true)},
      {"id like name", 3, N()},
      {"'a%b' like 'a%%b'", 1, B(true)},
      {"'aaaaaaaaaaaaaaaaaaaaaaaaab' like '%a%a%a%a%a%a%a%a%c'", 1, B(false)},
  });
}

// The filter texts the module hands to drop-down children, blanks as they are written there.
TEST_F(ExprTest, QualifiedNamesAndFilterTexts) {
  CheckAll({
      {"b_stock_sum.materiel_code = c_materiel.materiel_code", 1, B(true)},
      {"b_stock_sum.materiel_code = c_materiel.materiel_code", 2, B(false)},
      {"b_stock_sum.materiel_code = c_materiel.materiel_code", 3, N()},
      {"B_STOCK_SUM.Materiel_Code = 'M1'", 1, B(true)},   // names ignore case
      {"customer = 'XC1Y'", 1, B(true)},                   // a plain name the resolver maps
      {"b_stock_sum.materiel_code = c_materiel.materiel_code and c_materiel.customer like '%C1%'", 1,
       B(true)},
      {"b_stock_sum.materiel_code = c_materiel.materiel_code and c_materiel.customer  like '%C1%'  and "
       "c_materiel.materiel_code like '%M1%' ",
       1, B(true)},
      {"b_stock_sum.materiel_code = c_materiel.materiel_code and c_materiel.customer like '%C1%'", 3, N()},
      {" customer =  'XC1Y' ", 1, B(true)},
      {"materiel_code = 'A''B'", 1, B(false)},
      {"id like '%abc%'", 1, B(true)},
  });
}

// Parse knows no columns; the same tree binds against any view that has the names.
TEST_F(ExprTest, ParseIsIndependentOfColumns) {
  const ParseResult parsed = Parse("no_such_column + 1");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  const BindResult bound = Bind(parsed, table_);
  EXPECT_FALSE(bound.ok());
  EXPECT_EQ(bound.bound, nullptr);
  EXPECT_NE(bound.error.find("no_such_column"), std::string::npos) << bound.error;

  Table other({"no_such_column"}, {{L(41)}});
  const BindResult rebound = Bind(parsed, other);
  ASSERT_TRUE(rebound.ok()) << rebound.error;
  EXPECT_TRUE(Evaluate(*rebound.bound, other, 1).SameAs(L(42)));
}

// A type that does not fit an operator is an evaluation fault: null, never an exception.
TEST_F(ExprTest, MismatchedTypesGiveNull) {
  CheckAll({
      {"id * 2", 1, N()},
      {"-id", 1, N()},
      {"upper(qty)", 1, N()},
      {"len(n)", 1, N()},
      {"relativedate(id, 1)", 1, N()},
  });
}

}  // namespace
}  // namespace rt::expr::testing
