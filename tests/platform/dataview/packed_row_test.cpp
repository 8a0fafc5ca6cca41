// tests/platform/dataview/packed_row_test.cpp: a row of a long list kept packed in one buffer reads
// back every value as given (each type, nulls of each type, texts in place), and its first change
// unpacks it with its values as read kept for the update's WHERE; packed cell by cell, the same;
// rows packed in a run share blocks and each outlives its packer and the rows beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dataview/row_state.hpp"

namespace rt {
namespace {

std::vector<Value> Values() {
  return {Value::FromString("OS2607030001"),
          Value::FromString(""),
          Value::FromString("上海市浦东新区张江路88号 with a text past fifteen bytes"),
          Value::Null(Type::String),
          Value::FromDecimal(Decimal::Parse("-12345678901234.5678")),
          Value::Null(Type::Decimal),
          Value::FromLong(-9007199254740993),
          Value::Null(Type::Long),
          Value::FromDate(Date{2026, 12, 31}),
          Value::FromDateTime(DateTime{Date{1, 1, 1}, 23, 59, 58}),
          Value::Null(Type::DateTime),
          Value::FromBool(true),
          Value::Null(Type::Boolean)};
}

void ExpectSame(const RowState& r, const std::vector<Value>& want) {
  ASSERT_EQ(r.size(), want.size());
  for (size_t c = 0; c < want.size(); ++c) {
    SCOPED_TRACE("column " + std::to_string(c));
    const Value got = r.current(c);
    EXPECT_EQ(got.IsNull(), want[c].IsNull());
    EXPECT_EQ(got.type(), want[c].type());
    EXPECT_TRUE(got.SameAs(want[c])) << got.ToText() << " != " << want[c].ToText();
    std::string_view text;
    EXPECT_EQ(r.text(c, text), !want[c].IsNull() && want[c].type() == Type::String);
    if (!want[c].IsNull() && want[c].type() == Type::String) {
      EXPECT_EQ(text, want[c].AsString());
    }
  }
}

TEST(PackedRow, EveryTypeAndNullReadsBackAsGiven) {
  const RowState r = RowState::Packed(Values());
  EXPECT_TRUE(r.packed());
  EXPECT_EQ(r.status(), RowStatus::NotModified);
  ExpectSame(r, Values());
  EXPECT_THROW((void)r.current(Values().size()), std::out_of_range);
  EXPECT_EQ(r.values().size(), Values().size());
}

TEST(PackedRow, TheFirstChangeUnpacksAndKeepsTheValuesAsRead) {
  RowState r = RowState::Packed(Values());
  r.Set(2, Value::FromString("changed"));
  EXPECT_FALSE(r.packed());
  EXPECT_EQ(r.status(), RowStatus::DataModified);
  EXPECT_EQ(r.column_status(2), RowStatus::DataModified);
  EXPECT_EQ(r.column_status(0), RowStatus::NotModified);
  EXPECT_EQ(r.current(2).AsString(), "changed");
  EXPECT_TRUE(r.original(2).SameAs(Values()[2]));
  std::vector<Value> now = Values();
  now[2] = Value::FromString("changed");
  ExpectSame(r, now);
}

TEST(PackedRow, ARowTooLargeForItsBufferIsKeptValueByValue) {
  std::vector<Value> values = {Value::FromString(std::string(70000, 'x')), Value::FromLong(1)};
  const RowState r = RowState::Packed(values);
  EXPECT_FALSE(r.packed());
  ExpectSame(r, values);
}

// A cursor's cells packed one by one (texts handed over in place) make the row Packed makes of
// the same values, a row too large for the buffer included; the packer then starts empty.
TEST(PackedRow, CellByCellPacksAsTheValuesDo) {
  RowPacker packer;
  for (const std::vector<Value>& values :
       {Values(), std::vector<Value>{Value::FromString(std::string(70000, 'x')), Value::Null(Type::Long)}}) {
    for (const Value& v : values) {
      if (!v.IsNull() && v.type() == Type::String) packer.Text(v.AsString());
      else packer.Cell(v);
    }
    const RowState r = packer.Take();
    EXPECT_EQ(r.packed(), RowState::Packed(values).packed());
    EXPECT_EQ(r.status(), RowStatus::NotModified);
    ExpectSame(r, values);
    EXPECT_EQ(packer.size(), 0u);
  }
}

// Rows of one packer lie side by side in shared blocks: after the packer and every other row
// are gone, and a neighbour is changed (unpacked), each row left still reads its own values. A
// row wider than the packer's first column room and one larger than a block are in the run.
TEST(PackedRow, RowsPackedInARunOutliveThePackerAndTheirNeighbours) {
  auto row_values = [](int i) {
    std::vector<Value> v = {Value::FromString("OS" + std::to_string(i)),
                            Value::FromString(std::string(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26))),
                            Value::FromDecimal(Decimal::FromInt(i)), Value::Null(Type::Long)};
    if (i == 10) v.resize(70, Value::FromLong(i));                               // wide
    if (i == 20) v.push_back(Value::FromString(std::string(60000, 'z')));        // past a block
    return v;
  };
  std::vector<RowState> rows;
  {
    RowPacker packer;
    for (int i = 0; i < 3000; ++i) {
      for (const Value& v : row_values(i)) {
        if (!v.IsNull() && v.type() == Type::String) packer.Text(v.AsString());
        else packer.Cell(v);
      }
      rows.push_back(packer.Take());
      ASSERT_TRUE(rows.back().packed());
    }
  }
  std::vector<RowState> kept;
  for (size_t i = 0; i < rows.size(); i += 2) kept.push_back(std::move(rows[i]));
  rows.clear();
  kept[1].Set(1, Value::FromString("changed"));
  for (size_t k = 0; k < kept.size(); ++k) {
    SCOPED_TRACE("row " + std::to_string(2 * k));
    std::vector<Value> want = row_values(static_cast<int>(2 * k));
    if (k == 1) want[1] = Value::FromString("changed");
    ExpectSame(kept[k], want);
  }
}

}  // namespace
}  // namespace rt
