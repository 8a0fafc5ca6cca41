// tests/outbound/notice/print_test.cpp: the print command and w_print_outstock: landscape, the
// head form and line headings on every page of a long bill, actual quantities, no row for no bill.
#include <algorithm>

#include <gtest/gtest.h>

#include "notice_fixture.hpp"

namespace {

class NoticePrint : public NoticeTest {
 protected:
  static bool Shows(const rt::Page& page, const std::string& text) {
    return std::any_of(page.items.begin(), page.items.end(),
                       [&](const rt::PageItem& item) { return item.text == text; });
  }
  static long CountOf(const rt::Page& page, const std::string& text) {
    return std::count_if(page.items.begin(), page.items.end(),
                         [&](const rt::PageItem& item) { return item.text == text; });
  }
};

TEST_F(NoticePrint, LongBillRepeatsHeadOnEveryLandscapePage) {
  InsertBill("OS2607030001", "OR1", "1");
  Exec("UPDATE b_outstock SET if_manu_fee = '1', if_pay_now = '0' WHERE billid = 'OS2607030001'");
  for (int i = 1; i <= 200; ++i) {
    Exec("INSERT INTO b_outstock_detail (outstock_id, materiel_code, unit_id, amount_plan, "
         "amount_fact, card_id) VALUES ('OS2607030001', 'M1', 'U1', 1, 2, ?)",
         {S("卡" + std::to_string(i))});
  }
  w_outstock* w = OpenNotice();
  ASSERT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607030001");
  ui.PressTool(*w->ole_1, "btprint");
  auto* p = rt::ui::FindOpenAs<w_print_outstock>("w_print_outstock");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->dw_print->RowCount(), 200);
  EXPECT_EQ(p->dw_print->Describe("datawindow.print.orientation"), "1");
  EXPECT_TRUE(p->rb_2->checked());
  EXPECT_FALSE(p->rb_3->checked());
  // "是否收取加工杂费" prints its code, "是否现结" its display text.
  EXPECT_EQ(p->dw_print->view().GetDisplayText(1, "b_outstock_if_manu_fee"), "1");
  EXPECT_EQ(p->dw_print->view().GetDisplayText(1, "if_pay_now"), "否");

  const rt::PageModel& pages = p->wf_pages();
  EXPECT_TRUE(pages.landscape);
  ASSERT_GE(pages.pages.size(), 3u);
  long lines = 0;
  for (const rt::Page& page : pages.pages) {
    EXPECT_TRUE(Shows(page, "出库单号")) << "page " << page.number;
    EXPECT_TRUE(Shows(page, "OS2607030001")) << "page " << page.number;
    EXPECT_TRUE(Shows(page, "实际出库数量")) << "page " << page.number;
    lines += CountOf(page, "钢板");
  }
  EXPECT_EQ(lines, 200);  // every line once, by the material's name
  EXPECT_TRUE(Shows(pages.pages.back(), "卡200"));
}

TEST_F(NoticePrint, EmptyHeadOpensNothingAndAnUnsavedBillPrintsNoRow) {
  w_outstock* w = OpenNotice();
  ui.PressTool(*w->ole_1, "btprint");
  EXPECT_EQ(rt::ui::FindOpen("w_print_outstock"), nullptr);
  AddFromOrder(*w, "OR1");
  w->TriggerEvent("ue_print");  // the tool is off for a new bill; the command tests nothing
  auto* p = rt::ui::FindOpenAs<w_print_outstock>("w_print_outstock");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->dw_print->RowCount(), 0);
}

}  // namespace
