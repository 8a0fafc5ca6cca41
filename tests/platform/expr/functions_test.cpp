// tests/platform/expr/functions_test.cpp: the built-ins, the list colour rule and the aggregates.
// Today is fixed at 2024-03-20; row 3 of the table holds nulls.
#include "tests/platform/expr/table_fixture.hpp"

namespace rt::expr::testing {
namespace {

TEST_F(ExprTest, ConditionsAndDates) {
  CheckAll({
      {"if(qty > 2, 'big', 'small')", 1, S("big")},
      {"if(qty > 2, 'big', 'small')", 2, S("small")},
      {"if(qty > 2, 'big', 'small')", 3, S("small")},   // a null condition takes the else branch
      {"IF(flag, 1, 2)", 3, L(2)},
      {"isnull(qty)", 3, B(true)},
      {"isnull(qty)", 1, B(false)},
      {"isnull(id)", 3, B(false)},                      // an empty text is not null
      {"today()", 1, DA("2024-03-20")},
      {"now()", 1, DT("2024-03-20 09:30:00")},
      {"relativedate(order_time, valid_period)", 1, DA("2024-03-19")},   // a date-time gives a date
      {"relativedate(d, -9)", 1, DA("2024-02-29")},
      {"relativedate(order_time, valid_period)", 3, N()},
      {"relativedate(d, valid_period)", 3, N()},
      {"date('2024-03-05')", 1, DA("2024-03-05")},
      {"date(order_time)", 1, DA("2024-03-09")},
      {"daysafter(d, today())", 2, L(19)},
      {"daysafter(today(), d)", 2, L(-19)},
      {"daysafter(d, today())", 3, N()},
  });
}

TEST_F(ExprTest, Numbers) {
  const Value colour = Run("rgb(255,128,128)", 1);
  EXPECT_EQ(colour.type(), Type::Long);
  CheckAll({
      {"rgb(255,128,128)", 1, L(8421631)},
      {"rgb(255, 255, 128)", 1, L(8454143)},
      {"rgb(0, 0, n)", 3, N()},
      {"number('12.50')", 1, D("12.5")},
      {"number(id)", 1, N()},                 // not a number: null
      {"long('42')", 1, L(42)},
      {"abs(n)", 2, L(3)},
      {"abs(-qty)", 1, D("2.5")},
      {"abs(n)", 3, N()},
      {"round(2.345, 2)", 1, D("2.35")},      // half away from zero
      {"round(-2.345, 2)", 1, D("-2.35")},
      {"round(1250, -2)", 1, D("1300")},
      {"round(qty, 0)", 2, D("1")},
      {"round(qty, 0)", 3, N()},
      {"mod(7, 3)", 1, L(1)},
      {"mod(-7, 3)", 1, L(-1)},               // the sign of the dividend
      {"mod(7.5, 2)", 1, D("1.5")},
      {"mod(n, 0)", 1, N()},
      {"max(qty, 2)", 1, D("2.5")},
      {"min(qty, 2)", 1, L(2)},
      {"max(n, 1)", 3, N()},
      {"string(n)", 1, S("7")},
      {"string(qty)", 1, S("2.5")},
      {"string(qty, '###,###.0000')", 1, S("2.5000")},
      {"string(order_time, 'yyyy-mm-dd')", 1, S("2024-03-09")},
      {"string(qty)", 3, N()},                // a total without a value gives a text without one
  });
}

TEST_F(ExprTest, Text) {
  CheckAll({
      {"trim('  a b  ')", 1, S("a b")},
      {"lefttrim('  a ')", 1, S("a ")},
      {"righttrim(name)", 1, S("A1")},
      {"trim(name)", 3, N()},
      {"trim('   ')", 1, S("")},
      {"len(name)", 1, L(5)},
      {"len(c_materiel.customer)", 2, L(4)},  // characters, not bytes
      {"len(name)", 3, N()},
      {"mid('客户甲乙', 2, 2)", 1, S("户甲")},
      {"mid('abc', 2)", 1, S("bc")},
      {"mid('abc', 5)", 1, S("")},
      {"mid('abc', 0, 2)", 1, S("")},
      {"mid(name, 1, 1)", 3, N()},
      {"left('客户甲', 2)", 1, S("客户")},
      {"left('abc', 9)", 1, S("abc")},
      {"right('abc', 2)", 1, S("bc")},
      {"right('客户甲', 1)", 1, S("甲")},
      {"pos('abcabc', 'c')", 1, L(3)},
      {"pos('abcabc', 'c', 4)", 1, L(6)},
      {"pos(c_materiel.customer, 'C')", 2, L(3)},
      {"pos('abc', 'z')", 1, L(0)},
      {"pos(name, 'A')", 3, N()},
      {"upper('abC客')", 1, S("ABC客")},
      {"lower(id + 'XY')", 1, S("abc1xy")},
  });
}

// The list colour rule exactly as the bill lists set it, blanks included: light red when the
// order's date moved on by its validity lies before today, light yellow otherwise.
TEST_F(ExprTest, ListColourExpression) {
  const std::string text =
      "if ( (relativedate( order_time ,  valid_period ) < today()) , rgb(255,128,128),rgb(255,255,128))";
  Table orders({"billid", "order_time", "valid_period"},
               {
                   {S("OS1"), DT("2024-03-09 23:59:59"), L(10)},  // due yesterday
                   {S("OS2"), DT("2024-03-15 00:00:00"), L(5)},   // due today: not before today
                   {S("OS3"), N(Type::DateTime), L(5)},           // no date: the comparison is null
                   {S("OS4"), DT("2024-03-01 08:00:00"), N(Type::Long)},
                   {S("OS5"), DT("2024-03-25 08:00:00"), L(-6)},  // a negative validity counts back
               });
  const BindResult bound = Compile(text, orders);
  ASSERT_TRUE(bound.ok()) << bound.error << " at " << bound.position;
  const int64_t red = 255 + 256 * 128 + 65536 * 128, yellow = 255 + 256 * 255 + 65536 * 128;
  ASSERT_EQ(red, 8421631);
  ASSERT_EQ(yellow, 8454143);
  const int64_t expected[] = {red, yellow, yellow, yellow, red};
  for (long row = 1; row <= orders.RowCount(); ++row) {
    const Value v = Evaluate(*bound.bound, orders, row);
    ASSERT_FALSE(v.IsNull()) << "row " << row;
    EXPECT_EQ(v.AsLong(), expected[row - 1]) << "row " << row;
  }
  // The same rows a day later: the one due today has become overdue.
  Clock::SetFixed(DateTime{Date{2024, 3, 21}, 0, 0, 1});
  EXPECT_EQ(Evaluate(*bound.bound, orders, 2).AsLong(), red);
}

TEST_F(ExprTest, Aggregates) {
  CheckAll({
      {"sum(qty for all)", 1, D("3.75")},        // the null row is skipped
      {"sum(qty for all)", 3, D("3.75")},        // the same from any row
      {"sum(n for all)", 1, L(4)},
      {"sum(qty * 2 for all)", 2, D("7.5")},
      {"count(qty for all)", 1, L(2)},
      {"count(id for all)", 1, L(3)},
      {"max(n for all)", 1, L(7)},
      {"min(n for all)", 1, L(-3)},
      {"MAX(c_materiel.customer for all)", 1, S("客户C2")},
      {"sum(qty for all) / qty", 2, L(3)},
      {"sum(if(flag, qty, 0) for all)", 1, D("2.5")},
  });

  // Over no rows a sum is 0 (a totals band shows 0, not a blank); a count is 0; max has no answer.
  Table empty({"amount_plan"}, {});
  for (const auto& [text, expected] : std::vector<std::pair<std::string, Value>>{
           {"sum(amount_plan for all)", D("0")},
           {"count(amount_plan for all)", L(0)},
           {"max(amount_plan for all)", N()},
       }) {
    const BindResult bound = Compile(text, empty);
    ASSERT_TRUE(bound.ok()) << text << ": " << bound.error;
    const Value got = Evaluate(*bound.bound, empty, 0);
    if (expected.IsNull()) {
      EXPECT_TRUE(got.IsNull()) << text;
    } else {
      EXPECT_TRUE(!got.IsNull() && got.SameAs(expected)) << text << " gave " << got.ToText();
    }
  }
}

// The integer edges: an exact result where a value holds it (a long too large becomes a decimal,
// as with the operators), null where none does; never a trap.
TEST_F(ExprTest, IntegerEdgesGiveExactResultsOrNull) {
  const char* kMinLong = "(-9223372036854775807 - 1)";
  const std::string min = kMinLong;
  const std::vector<std::pair<std::string, Value>> cases = {
      {"mod(" + min + ", -1)", L(0)},
      {"mod(" + min + ", 3)", L(-2)},
      {"mod(" + min + ", " + min + ")", L(0)},
      {"abs(" + min + ")", D("9223372036854775808")},
      {"abs(-9223372036854775807)", L(9223372036854775807)},
      {"rgb(9223372036854775807, 9223372036854775807, 9223372036854775807)",
       D("606833316420786264669951")},
      {"rgb(" + min + ", 0, 0)", L(INT64_MIN)},
      {"rgb(99999999999999999999999, 0, 0)", N()},
      {"relativedate(d, 9223372036854775807)", N()},
      {"relativedate(d, " + min + ")", N()},
      {"relativedate(d, 99999999999999999999)", N()},
      {"relativedate(date('9999-12-30'), 1)", DA("9999-12-31")},
      {"relativedate(date('9999-12-31'), 1)", N()},
      {"relativedate(date('0001-01-01'), -1)", N()},
      {"relativedate(date('0001-01-01'), 3652058)", DA("9999-12-31")},
      {"date('10000-01-01')", N()},
      {"mod(99999999999999999999, 7)", D("1")},
      {"mod(-99999999999999999999, 7)", D("-1")},
      {"mod(99999999999999999999, -7)", D("1")},
      {"mod(99999999999999999999.5, 7)", D("1.5")},
      {"mod(99999999999999999999, 0)", N()},
      {"mod(1, 3.0)", D("1")},
      {"mid('abc', 99999999999999999999)", N()},
      {"left('abc', " + min + ")", S("")},
  };
  std::vector<Case> table;
  for (const auto& [text, expected] : cases) table.push_back({text.c_str(), 1, expected});
  CheckAll(table);
}

}  // namespace
}  // namespace rt::expr::testing
