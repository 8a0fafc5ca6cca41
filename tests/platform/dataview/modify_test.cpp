// tests/platform/dataview/modify_test.cpp: the list colour text taken as it stands (red for a passed
// deadline, yellow for today's or an unknown one), refused texts that apply nothing, Describe.
#include "platform/dataview/view_fixture.hpp"

namespace rt::testing {
namespace {

// The tab inside the quotes splits a plain value from the expression evaluated for each row.
// Single quotes enclose the whole setting.
const std::string kColourText =
    "billid.background.color='134217752\t"
    "if ( (relativedate( order_time ,  valid_period ) < today()) , rgb(255,128,128),rgb(255,255,128))'";

// Red sits in the lowest byte: 255 + 128 * 256 + 128 * 65536 = 8421631.
constexpr long kRed = 8421631;     // rgb(255,128,128)
constexpr long kYellow = 8454143;  // rgb(255,255,128)

TEST_F(ViewTest, Modify_ListColourTextRedForPassedDeadline) {
  // Guards the offsets used below: the 25 characters through the opening quote and the closing
  // quote are cut from 132, leaving 106.
  ASSERT_EQ(kColourText.size(), 132u);
  Clock::SetFixed(DateTime{Date{2024, 5, 12}, 9, 30, 0});
  ASSERT_EQ(list->Retrieve(), 3);
  // CK0001: 2024-05-01 + 10 days = yesterday. CK0002 moved so its deadline is today.
  list->SetItem(2, "order_time", Value::FromDateTime(DateTime{Date{2024, 5, 2}, 23, 59, 0}));
  // With no expression set yet, the column answers its plain colour, the same number that stands
  // before the tab in kColourText.
  EXPECT_EQ(list->CellProperty(1, "billid", "background.color"), 134217752);  // before Modify
  ASSERT_EQ(list->Modify(kColourText), "");
  // The comparison is strict, so a deadline equal to today stays yellow: May 2 plus 10 days is May
  // 12, the fixed date.
  struct Case {
    long row;
    long colour;
    const char* why;
  } cases[] = {{1, kRed, "deadline was yesterday"},
               {2, kYellow, "deadline is today"},
               {3, kYellow, "no order time: the comparison is null, the else branch"}};
  for (const Case& c : cases) EXPECT_EQ(list->CellProperty(c.row, "billid", "background.color"), c.colour) << c.why;
  EXPECT_EQ(list->Describe("billid.background.color"), kColourText.substr(25, 106));
  // The colour follows the data and the clock, evaluated on every read.
  Clock::SetFixed(DateTime{Date{2024, 5, 13}, 0, 0, 0});
  // Only the clock has moved, with no new Retrieve or Modify: May 12 is now before May 13, so row
  // 2 turns red.
  EXPECT_EQ(list->CellProperty(2, "billid", "background.color"), kRed);
  EXPECT_EQ(list->CellProperty(1, "order_id", "background.color"), std::nullopt);
}

TEST_F(ViewTest, Modify_RefusedTextAppliesNothing) {
  ASSERT_EQ(list->Retrieve(), 3);
  // Hiding memo first makes a leak visible: most texts below open with a valid memo.visible=1,
  // which would turn this 0 into 1 if settings were applied before the whole text was accepted.
  ASSERT_EQ(list->Modify("memo.visible=0 memo.protect='1'"), "");
  EXPECT_EQ(list->CellProperty(1, "memo", "visible"), 0);
  EXPECT_EQ(list->CellProperty(1, "memo", "protect"), 1);
  struct Case {
    const char* text;
    const char* fragment;
  } cases[] = {
      {"memo.visible=1 billid.background.color='0\tif(nonsense(, 1, 2)'", "billid.background.color"},
      {"memo.visible=1 nosuch.visible=1", "no object"},
      {"memo.visible=1 memo.colour=3", "unknown property"},
      {"memo.visible=1 memo.visible=5", "0 or 1"},
      {"memo.visible=1 billid.color='255", "closing quote"},
      {"memo.visible", "no '='"},
      {"datawindow.print.orientation=7", "orientation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Modify answers an empty string on success and a message otherwise, so a fragment found in
    // the answer also proves the refusal.
    std::string answer = list->Modify(c.text);
    EXPECT_NE(answer.find(c.fragment), std::string::npos) << answer;
    EXPECT_EQ(list->CellProperty(1, "memo", "visible"), 0);  // the first setting was not applied
    EXPECT_EQ(list->Describe("datawindow.print.orientation"), "0");
  }
  // Visible and protect by expression, per row.
  ASSERT_EQ(list->Modify("memo.protect='0\tif(status = \"0\", 1, 0)'"), "");
  // The expression replaces the constant 1 set earlier, so row 1 drops to 0 while row 3, whose
  // status is "0", stays protected.
  EXPECT_EQ(list->CellProperty(1, "memo", "protect"), 0);
  EXPECT_EQ(list->CellProperty(3, "memo", "protect"), 1);
}

TEST_F(ViewTest, Describe_PropertiesOfColumnsAndView) {
  // An unknown object or property answers "!". Inside evaluate, a doubled single quote stands for
  // one, and the last argument is the row.
  struct Case {
    const char* property;
    const char* answer;
  } cases[] = {
      {"billid.coltype", "char(20)"},
      {"billid.dbname", "b_outstock.billid"},
      {"memo.tabsequence", "10"},
      {"billid.tabsequence", "0"},
      {"memo.protect", "0"},
      {"valid_period.coltype", "long"},
      {"billid.background.color", "134217752"},
      {"nosuch.visible", "!"},
      {"billid.nosuch", "!"},
      {"datawindow.readonly", "no"},
      {"evaluate('billid + ''-'' + status', 2)", "CK0002-1"},
  };
  // The evaluate case reads row 2, so rows must be there before the loop.
  ASSERT_EQ(list->Retrieve(), 3);
  for (const Case& c : cases) EXPECT_EQ(list->Describe(c.property), c.answer) << c.property;
  EXPECT_EQ(detail->Describe("amount_plan.coltype"), "decimal(4)");
  EXPECT_NE(list->Describe("datawindow.table.select").find("FROM b_outstock"), std::string::npos);

  ASSERT_EQ(list->Modify("datawindow.print.orientation=1 datawindow.readonly=yes memo.tabsequence=0"), "");
  EXPECT_EQ(list->Describe("datawindow.print.orientation"), "1");
  EXPECT_EQ(list->Describe("datawindow.readonly"), "yes");
  EXPECT_EQ(list->Describe("memo.tabsequence"), "0");
  // Modify changes this view only, never the definition others are made from.
  auto other = std::make_unique<DataView>(DefinitionRegistry::Instance().Get("t_bill_list"));
  EXPECT_EQ(other->Describe("memo.tabsequence"), "10");
  EXPECT_EQ(other->Describe("datawindow.print.orientation"), "0");
}

}  // namespace
}  // namespace rt::testing
