// tests/platform/dataview/print_layout_test.cpp: a print layout of more rows than a page: header
// (with row 1's head fields) on every page, detail rows in order, summary after the last, footer.
#include "platform/dataview/print_layout.hpp"
#include "platform/dataview/view_fixture.hpp"

namespace rt::testing {
namespace {

// An A4 landscape page is 8270 high; margins 100, header 1000, footer 200, detail 100 give
// (8270 - 200 - 1000 - 200) / 100 = 68 detail rows a page.
const char* kPrint = R"toml(
name = "t_print"
style = "print"
select = """
SELECT b_outstock.billid, b_outstock.status, d.materiel_code, d.amount_plan
  FROM b_outstock JOIN b_outstock_detail d ON d.outstock_id = b_outstock.billid
 WHERE b_outstock.billid = :billid ORDER BY d.detail_id
"""
[[arguments]]
name = "billid"

[[columns]]
name = "billid"
dbname = "b_outstock.billid"
type = "char(20)"
band = "header"
x = 600
y = 48
width = 576
height = 76
border = "underline"
[[columns]]
name = "status"
dbname = "b_outstock.status"
type = "char(1)"
codes = [["出库通知", "1"]]
band = "header"
x = 1700
y = 48
width = 300
height = 76
[[columns]]
name = "materiel_code"
dbname = "d.materiel_code"
type = "char(20)"
dddw = { view = "t_dddw_materiel", display = "materiel_name_cn", data = "materiel_code" }
x = 69
y = 8
width = 439
height = 60
[[columns]]
name = "amount_plan"
dbname = "d.amount_plan"
type = "decimal(4)"
format = "###,###.0000"
alignment = "right"
x = 2473
y = 8
width = 402
height = 60

[[computes]]
name = "total"
expression = "sum(amount_plan for all)"
format = "###,###.0000"
band = "summary"
x = 2473
y = 4
width = 402
height = 60

[[texts]]
name = "billid_t"
text = "出库单号"
band = "header"
x = 101
y = 48
width = 475
height = 60
alignment = "right"
font = { face = "宋体", size = -10, weight = 400, charset = 134 }
[[texts]]
name = "t_foot"
text = "仓库"
band = "footer"
x = 10
y = 10
width = 300
height = 60

[[lines]]
band = "header"
x1 = 0
y1 = 990
x2 = 5000
y2 = 990

[print]
orientation = "landscape"
margin = 100

[bands]
header = 1000
detail = 100
summary = 80
footer = 200
)toml";

const PageItem* FindText(const Page& p, const std::string& text) {
  for (const auto& i : p.items)
    if (i.kind == PageItem::Kind::Text && i.text == text) return &i;
  return nullptr;
}

TEST_F(ViewTest, Print_MoreRowsThanAPageHeaderOnEveryPage) {
  auto view = MakeView(kPrint, "t_print.toml");
  view->SetTransObject(db);
  for (int i = 1; i <= 150; ++i)
    Exec("INSERT INTO b_outstock_detail (outstock_id, materiel_code, amount_plan) VALUES ('CK0001', ?, 1)",
         {S(i % 2 ? "M1" : "M2")});
  ASSERT_EQ(db.Commit(), 0);
  ASSERT_EQ(view->Retrieve({S("CK0001")}), 150);

  PageModel model = LayoutPages(*view);
  EXPECT_TRUE(model.landscape);
  EXPECT_EQ(model.page_width, 11690);
  EXPECT_EQ(model.page_height, 8270);
  // A layout unit prints as two thousandths of an inch: 27 rows of 100 units fit under the
  // 1000-unit header between margins of 100 and the 200-unit footer.
  ASSERT_EQ(model.pages.size(), 6u);  // 5 x 27 + 15 rows

  long rows_seen = 0;
  for (const Page& page : model.pages) {
    SCOPED_TRACE(page.number);
    const PageItem* label = FindText(page, "出库单号");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x, 2 * 201);
    EXPECT_EQ(label->y, 2 * 148);
    EXPECT_EQ(label->alignment, Align::Right);
    EXPECT_EQ(label->font.size, -10);
    const PageItem* field = FindText(page, "CK0001");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->border, Border::Underline);
    EXPECT_NE(FindText(page, "出库通知"), nullptr);  // code table text, not "1"
    const PageItem* foot = FindText(page, "仓库");
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(foot->y, 8270 - 2 * (100 + 200 - 10));
    int lines = 0, details = 0, last_y = 0;
    for (const auto& i : page.items) {
      if (i.kind == PageItem::Kind::Line) ++lines;
      if (i.kind == PageItem::Kind::Text && (i.text == "钢管" || i.text == "螺丝")) {
        ++details;
        EXPECT_GT(i.y, last_y);
        EXPECT_GE(i.y, 2 * (100 + 1000));
        EXPECT_LE(i.y + i.height, 8270 - 2 * (100 + 200));
        last_y = i.y;
      }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(details, page.number < 6 ? 27 : 15);
    rows_seen += details;
  }
  EXPECT_EQ(rows_seen, 150);
  EXPECT_NE(FindText(model.pages.back(), "150.0000"), nullptr);  // the summary after the last row
  EXPECT_EQ(FindText(model.pages.front(), "150.0000"), nullptr);

  // The caller may override the orientation.
  PageModel portrait = LayoutPages(*view, "portrait");
  EXPECT_FALSE(portrait.landscape);
  EXPECT_EQ(portrait.page_height, 11690);
  // The layout is wider than a portrait sheet: shrunk to its width, so a sheet holds more rows.
  EXPECT_LT(portrait.scale, 1.0);
  EXPECT_GT(portrait.scale, 0.5);
  EXPECT_EQ(portrait.pages.size(), 3u);
  EXPECT_EQ(model.scale, 1.0) << "a layout that fits is drawn as laid out";
}

TEST_F(ViewTest, Print_NoRowsOnePageWithHeaderAndSummary) {
  auto view = MakeView(kPrint, "t_print.toml");
  view->SetTransObject(db);
  ASSERT_EQ(view->Retrieve({S("CK0002")}), 0);
  PageModel model = LayoutPages(*view);
  ASSERT_EQ(model.pages.size(), 1u);
  EXPECT_NE(FindText(model.pages[0], "出库单号"), nullptr);
  EXPECT_NE(FindText(model.pages[0], "仓库"), nullptr);
  EXPECT_EQ(FindText(model.pages[0], "钢管"), nullptr);
}

}  // namespace
}  // namespace rt::testing
