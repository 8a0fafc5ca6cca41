// tests/host/w_dw_print_preview_test.cpp: the print preview lays out what dw_print holds in the
// orientation chosen, and hands those pages to the print service for printing and PDF.
#include "host/frame/print_service.hpp"
#include "host/frame/w_dw_print_preview.hpp"
#include "tests/host/test_bill_window.hpp"

TEST_F(BillWindowTest, PrintPreview_PrintsAndSavesTheLaidOutPages) {
  auto* p = OpenAs<w_dw_print_preview>("w_dw_print_preview");
  ASSERT_NE(p, nullptr);
  p->dw_print->SetDataObject("d_print_outstock");
  p->dw_print->SetTransObject(sqlca);
  ui.Click(*p->rb_2);  // "横向打印"
  p->dw_print->Retrieve("OS2607030001");
  ASSERT_GE(p->wf_page_count(), 1);
  EXPECT_TRUE(p->wf_pages().landscape);
  EXPECT_EQ(p->wf_page(), 1);

  ui.Click(*p->cb_print);
  ASSERT_EQ(p->wf_save_pdf("bill.pdf"), 1);
  const auto& calls = headless_print_service().calls;
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].what, "print");
  EXPECT_TRUE(calls[0].pages.landscape);
  EXPECT_EQ(calls[1].what, "pdf");
  EXPECT_EQ(calls[1].path, "bill.pdf");

  ui.Click(*p->rb_3);  // "纵向打印"
  EXPECT_FALSE(p->wf_pages().landscape);
  p->wf_set_zoom(1000);
  EXPECT_EQ(p->wf_zoom(), w_dw_print_preview::kMaxZoom);
}
