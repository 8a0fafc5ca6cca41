// tests/platform/expr/table_fixture.hpp: a three-row table of typed columns for expression cases.
//
// Row 1 and row 2 hold values, row 3 holds a null in every column but `id`, so each operator's
// cases include a null operand. Names resolve ignoring case; a plain name also finds a qualified
// column by its part after the dot, as a view of joined tables does. The clock is fixed.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/expr/expression.hpp"
#include "platform/value/clock.hpp"
#include "platform/value/value.hpp"

namespace rt::expr::testing {

inline Value S(const char* s) { return Value::FromString(s); }
inline Value L(int64_t v) { return Value::FromLong(v); }
inline Value D(const char* s) { return Value::FromDecimal(Decimal::Parse(s)); }
inline Value B(bool b) { return Value::FromBool(b); }
inline Value DT(const char* s) { return Value::FromDateTime(*ParseDateTime(s)); }
inline Value DA(const char* s) { return Value::FromDate(*ParseDate(s)); }
inline Value N(Type t = Type::String) { return Value::Null(t); }

// Today for every case: 2024-03-20 09:30.
inline const DateTime kNow{Date{2024, 3, 20}, 9, 30, 0};

inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class Table : public RowAccess, public ColumnResolver {
 public:
  Table(std::vector<std::string> names, std::vector<std::vector<Value>> rows)
      : names_(std::move(names)), rows_(std::move(rows)) {}

  long RowCount() const override { return static_cast<long>(rows_.size()); }
  Value Get(int column, long row) const override {
    return rows_.at(static_cast<size_t>(row - 1)).at(static_cast<size_t>(column));
  }
  // Texts lent in place, as a view's rows lend them; off, every cell is read as a Value.
  bool Text(int column, long row, std::string_view& out) const override {
    if (!lend_texts) return false;
    const Value& v = rows_.at(static_cast<size_t>(row - 1)).at(static_cast<size_t>(column));
    if (v.IsNull() || v.type() != Type::String) return false;
    out = v.AsString();
    return true;
  }
  bool lend_texts = false;
  std::optional<int> Resolve(std::string_view name) const override {
    const std::string wanted = Lower(std::string(name));
    for (size_t i = 0; i < names_.size(); ++i) {
      const std::string have = Lower(names_[i]);
      const size_t dot = have.find('.');
      if (have == wanted || (dot != std::string::npos && wanted.find('.') == std::string::npos &&
                             have.substr(dot + 1) == wanted)) {
        return static_cast<int>(i);
      }
    }
    return std::nullopt;
  }

 private:
  std::vector<std::string> names_;
  std::vector<std::vector<Value>> rows_;
};

inline Table MakeTable() {
  return Table(
      {"id", "name", "qty", "n", "order_time", "valid_period", "d", "flag", "outstock_id",
       "b_stock_sum.materiel_code", "c_materiel.materiel_code", "c_materiel.customer"},
      {
          {S("abc1"), S("A1   "), D("2.5"), L(7), DT("2024-03-09 23:59:59"), L(10), DA("2024-03-09"),
           B(true), S(" "), S("M1"), S("M1"), S("XC1Y")},
          {S("xabcx"), S("B'Q"), D("1.25"), L(-3), DT("2024-03-15 00:00:00"), L(5), DA("2024-03-01"),
           B(false), S("OS001"), S("M2"), S("M3"), S("客户C2")},
          {S(""), N(), N(Type::Decimal), N(Type::Long), N(Type::DateTime), N(Type::Long), N(Type::Date),
           N(Type::Boolean), N(), N(), N(), N()},
      });
}

struct Case {
  const char* text;
  long row;
  Value expected;  // a null here means "null expected", whatever its type
};

class ExprTest : public ::testing::Test {
 protected:
  void SetUp() override { Clock::SetFixed(kNow); }
  void TearDown() override { Clock::UseSystem(); }

  // Compiles against the table and evaluates at `row`; a refusal fails the case with its message.
  Value Run(const std::string& text, long row) {
    const BindResult bound = Compile(text, table_);
    if (!bound.ok()) {
      ADD_FAILURE() << "refused: " << text << " -> " << bound.error << " at " << bound.position;
      return Value();
    }
    table_.lend_texts = false;
    const Value by_value = Evaluate(*bound.bound, table_, row);
    // Texts read in place must give what the same texts read as Values give.
    table_.lend_texts = true;
    const Value in_place = Evaluate(*bound.bound, table_, row);
    table_.lend_texts = false;
    EXPECT_TRUE(by_value.IsNull() ? in_place.IsNull() : !in_place.IsNull() && in_place.SameAs(by_value))
        << text << " @row " << row << ": '" << in_place.ToText() << "' with texts lent, '"
        << by_value.ToText() << "' without";
    return by_value;
  }

  // Checks every case, naming the failing text, row and both values.
  void CheckAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const Value got = Run(c.text, c.row);
      if (c.expected.IsNull()) {
        EXPECT_TRUE(got.IsNull()) << c.text << " @row " << c.row << " gave '" << got.ToText() << "'";
        continue;
      }
      EXPECT_TRUE(!got.IsNull() && got.SameAs(c.expected))
          << c.text << " @row " << c.row << " gave " << (got.IsNull() ? "null" : "'" + got.ToText() + "'")
          << " (" << TypeName(got.type()) << "), expected '" << c.expected.ToText() << "' ("
          << TypeName(c.expected.type()) << ")";
    }
  }

  Table table_ = MakeTable();
};

}  // namespace rt::expr::testing
