// tests/outbound/notice/filters_test.cpp: the filter texts of the line drop-downs, each variant
// with a quote in a value, and what the children then offer.
#include <gtest/gtest.h>

#include "notice_fixture.hpp"
#include "outbound/common/line_filters.hpp"

namespace {

namespace n = outbound::line_filters;
using rt::Value;

// The condition that joins stock rows to their material. The texts for stock lists begin with it;
// those for the material list filter on customer alone and do without.
constexpr const char* kStock = "b_stock_sum.materiel_code = c_materiel.materiel_code";

// Works on the texts alone, without window or database. Each sample value contains a quote, which
// must come out doubled inside the SQL literal: O'C1 becomes 'O''C1'.
TEST(NoticeFilterTexts, EveryVariantQuotesItsValues) {
  const Value client = Value::FromString("O'C1");
  const Value material = Value::FromString("M'1");
  const Value spec = Value::FromString("S'1");
  // The "contains" form, shared by the row focus texts and by the add that narrows stock. Order
  // copy and loading compare the customer with = instead, so the two forms must not be swapped.
  const std::string customer = std::string(kStock) + " and c_materiel.customer like '%O''C1%'";
  // One row per variant: a label for the failure message, the text as built, and the text
  // expected.
  struct Case {
    const char* name;
    Value text;
    std::string expected;
  } cases[] = {
      {"row focus A", n::LineFocusNewWithoutMaterial(client).spec, customer},
      {"row focus A batch", n::LineFocusNewWithoutMaterial(client).batch, customer},
      {"row focus B", n::LineFocusNewWithMaterial(client, material).batch,
       customer + " and b_stock_sum.materiel_code like '%M''1%'"},
      {"row focus C spec", n::LineFocusStored(client, material, spec).spec,
       customer + " and c_materiel.materiel_code like '%M''1%'"},
      {"row focus C batch", n::LineFocusStored(client, material, spec).batch,
       customer + " and c_materiel.materiel_code like '%M''1%' and spec like '%S''1%'"},
      {"order copy material", n::OrderCopyMaterial(client), "customer = 'O''C1'"},
      {"order copy stock", n::OrderCopyStock(client),
       std::string(kStock) + " and c_materiel.customer = 'O''C1'"},
      {"load material", n::LoadMaterial(client), "customer = 'O''C1'"},
      {"material changed", n::MaterialChanged(material),
       std::string(kStock) + " and c_materiel.materiel_code = 'M''1'"},
      {"spec changed", n::SpecChanged(material, spec),
       std::string(kStock) + " and c_materiel.materiel_code = 'M''1' and spec like '%S''1%'"},
      {"add opens material", n::AddOpenMaterial(), "customer like '%'"},
      {"add opens stock", n::AddOpenStock(),
       std::string(kStock) + " and c_materiel.materiel_code like '%'"},
      {"add narrows material", n::AddClientMaterial(client), "customer like '%O''C1%'"},
      {"add narrows stock", n::AddClientStock(client), customer},
  };
  // A null text ends the test at once, while a wrong text is reported under its label and the loop
  // goes on to the next variant.
  for (const Case& c : cases) {
    ASSERT_FALSE(c.text.IsNull()) << c.name;
    EXPECT_EQ(c.text.AsString(), c.expected) << c.name;
  }
  // A null value makes the whole text null; a stored line without spec keeps its spec text.
  EXPECT_TRUE(n::LineFocusStored(client, material, Value::Null(rt::Type::String)).batch.IsNull());
  // The spec text is built from client and material only, so a missing spec cannot make it null;
  // the batch text also contains the spec and does become null.
  EXPECT_FALSE(n::LineFocusStored(client, material, Value::Null(rt::Type::String)).spec.IsNull());
  EXPECT_TRUE(n::SpecChanged(Value::Null(rt::Type::String), spec).IsNull());
}

using NoticeFilters = NoticeTest;

TEST_F(NoticeFilters, LoadingNarrowsChildrenAndAQuotedClientStaysAComparison) {
  // In the SQL the doubled quote stores the id as Q'1. Customer, material and stock row are all
  // new and belong together, so this client's lists should hold exactly one entry.
  Exec("INSERT INTO c_customer (id, name) VALUES ('Q''1', '引号')");
  Exec("INSERT INTO c_materiel (materiel_code, materiel_name_cn, fee_unit, customer) VALUES "
       "('MQ', '引号料', '001', 'Q''1')");
  Exec("INSERT INTO b_stock_sum (space_id, materiel_code, batchno, spec, unit_id) VALUES "
       "('SP3', 'MQ', 'BQ', 'SQ', 'U1')");
  InsertBill("OS2607010001", "OR1", "1");
  // InsertBill takes no customer, so the quoted client is set afterwards.
  Exec("UPDATE b_outstock SET customer = 'Q''1' WHERE billid = 'OS2607010001'");
  Exec("INSERT INTO b_outstock_detail (outstock_id, materiel_code, unit_id, amount_plan, spec, "
       "unit_status) VALUES ('OS2607010001', 'MQ', 'U1', 1, 'SQ', 'U1')");
  // The higher number puts this bill first in the list, so opening the window loads it, and the
  // quoted client is reached only by moving to row 2.
  InsertBill("OS2607010002", "OR1", "1");
  Exec("INSERT INTO b_outstock_detail (outstock_id, materiel_code, unit_id, amount_plan, spec, "
       "unit_status) VALUES ('OS2607010002', 'M1', 'U1', 1, 'S1', 'U1')");

  w_outstock* w = OpenNotice();
  ASSERT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607010002");  // row 1, newest first
  // "contains" is kept: client C1 admits C10's stock, material M1 admits M10's.
  EXPECT_EQ(w->dw_detail->GetChild("materiel_code")->RowCount(), 2);  // M1, M2: equality
  // The pattern '%M1%' fits both M1 and M10. The batch list adds the spec to the same conditions,
  // which leaves one of the two.
  EXPECT_EQ(w->dw_detail->GetChild("spec")->RowCount(), 2);           // M1 and M10
  EXPECT_EQ(w->dw_detail->GetChild("batch_no")->RowCount(), 1);       // spec S1

  // The detail page is selected before its list is clicked. The move loads the older bill, and its
  // lists must be filtered afresh for Q'1.
  ui.SelectTab(*w->tab_1, 2);
  ui.ClickRow(*w->dw_list2, 2, "billid");
  ASSERT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607010001");
  EXPECT_EQ(w->dw_detail->GetChild("materiel_code")->RowCount(), 1);
  EXPECT_EQ(w->dw_detail->GetChild("spec")->RowCount(), 1);
  // The value is checked as well as the count, since a single row could also be left over from
  // another client.
  EXPECT_EQ(w->dw_detail->GetChild("spec")->GetItemString(1, "spec"), "SQ");
}

TEST_F(NoticeFilters, AddOpensListsAndAMaterialChangeNarrowsSpecAndBatch) {
  w_outstock* w = OpenNotice();
  ui.PressTool(*w->ole_1, "btadd");
  // Add filters with '%' alone, so the lists open unrestricted: three materials and three stock
  // rows, before any client is known.
  EXPECT_EQ(w->dw_detail->GetChild("materiel_code")->RowCount(), 3);
  EXPECT_EQ(w->dw_detail->GetChild("spec")->RowCount(), 3);
  // Choosing the order copies its lines into dw_detail, which provides the row 1 that is typed
  // into next.
  ui.Choose(*w->dw_head, 1, "order_id", "OR2");
  ui.TypeInto(*w->dw_detail, 1, "materiel_code", "M1");
  // A changed material is compared with =, so M10 no longer matches M1 and one spec is left, where
  // loading a stored M1 line offers two.
  EXPECT_EQ(w->dw_detail->GetChild("spec")->RowCount(), 1);
  EXPECT_EQ(w->dw_detail->GetChild("batch_no")->RowCount(), 1);
  EXPECT_EQ(w->dw_detail->GetChild("batch_no")->GetItemString(1, "batchno"), "B1");
}

}  // namespace
