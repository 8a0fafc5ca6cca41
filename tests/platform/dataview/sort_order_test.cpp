// tests/platform/dataview/sort_order_test.cpp: the engine's sort gives the order of the values'
// own comparison, whatever shortcut it takes: texts that share their first eight bytes, differ
// only in length (a zero byte) or trailing blanks, nulls, multi-byte characters, both directions, ties kept.
#include <algorithm>
#include <random>

#include "platform/dataview/view_fixture.hpp"
#include "platform/value/ops.hpp"

namespace rt::testing {
namespace {

TEST_F(ViewTest, Sort_GivesTheOrderOfTheValuesThemselves) {
  const std::vector<Value> texts = {
      Value::Null(Type::String), S(""), S("A"), S("AB"), S("AB  "), S("ABCDEFG"), S("ABCDEFGH"), S("ABCDEFGH "),
      S("ABCDEFGHI"), S("ABCDEFGHJ"), S("ABCDEFGI"), S("B"), S("\xE4\xB8\x80"), S("A\xE4\xB8\x80"),
      Value::FromString(std::string("AB\0", 3)), Value::FromString(std::string("AB\0\0", 4))};  // same first bytes
  std::mt19937 random(7);
  struct Row {
    Value customer, memo;
    long id;
  };
  std::vector<Row> rows;
  for (long i = 1; i <= 300; ++i) {
    Row r{texts[random() % texts.size()], texts[random() % texts.size()], i};
    long at = list->InsertRow(0);
    list->SetItem(at, "customer", r.customer);
    list->SetItem(at, "memo", r.memo);
    list->SetItem(at, "valid_period", L(i));
    rows.push_back(r);
  }
  for (const char* sort : {"customer A, memo D", "customer D, memo A", "memo A"}) {
    SCOPED_TRACE(sort);
    ASSERT_EQ(list->SetSort(sort), 1);
    list->Sort();
    // The reference: a stable sort of the rows as inserted, by SortCompare of the values.
    std::vector<Row> want = rows;
    const std::string s = sort;
    std::stable_sort(want.begin(), want.end(), [&](const Row& a, const Row& b) {
      if (s == "memo A") return SortCompare(a.memo, b.memo) < 0;
      int c = SortCompare(a.customer, b.customer);
      bool customer_up = s[9] == 'A';
      if (c != 0) return customer_up ? c < 0 : c > 0;
      int m = SortCompare(a.memo, b.memo);
      return customer_up ? m > 0 : m < 0;
    });
    // Sort from the insertion order each time, as the reference does.
    ASSERT_EQ(list->SetSort("valid_period A"), 1);
    list->Sort();
    ASSERT_EQ(list->SetSort(sort), 1);
    list->Sort();
    for (size_t i = 0; i < want.size(); ++i)
      ASSERT_EQ(list->GetItem(static_cast<long>(i) + 1, "valid_period").AsLong(), want[i].id) << "row " << i + 1;
  }
}

}  // namespace
}  // namespace rt::testing
