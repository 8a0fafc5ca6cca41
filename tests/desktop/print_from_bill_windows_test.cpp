// tests/desktop/print_from_bill_windows_test.cpp: 打印 in every bill window after the notice
// opens the preview of the bill shown, in the printed bill's layout, with the quantities stored
// for it; its PDF holds the actual quantities. The query window's tools without a command are off.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <QAction>

#include "desktop/qt_print_service.hpp"
#include "desktop_fixture.hpp"
#include "host/frame/w_bill.hpp"
#include "host/frame/w_dw_print_preview.hpp"
#include "platform/ui/registry.hpp"

namespace {

using PrintFromBillWindows = DesktopTest;

std::string PdfText(const rt::PageModel& pages, const std::string& name) {
  const std::string pdf = "desktop-" + name + ".pdf", txt = "desktop-" + name + ".txt";
  std::remove(txt.c_str());
  if (desktop::QtPrintService::WritePdf(pages, pdf) != 1) return "";
  if (std::system(("pdftotext -enc UTF-8 " + pdf + " " + txt).c_str()) != 0) return "";
  std::ifstream in(txt, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(PrintFromBillWindows, EachWindowPrintsTheShownBillWithItsStoredActualQuantities) {
  const struct {
    const char *item, *window;
  } windows[] = {{"m_出库准备", "w_prepare_outstock"},  {"m_出库拣货", "w_picking_outstock"},
                 {"m_出库确认", "w_commit_outstock"},   {"m_出库完成", "w_complete_outstock"},
                 {"m_出库查询", "w_query_outstock"}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.window);
    auto* window = dynamic_cast<w_bill*>(OpenFromMenu(w.item, w.window));
    ASSERT_NE(window, nullptr);
    ASSERT_GE(window->dw_list1->RowCount(), 1);
    // The query shows every bill: a completed one is printed there.
    long row = 1;
    for (long r = 1; std::string(w.window) == "w_query_outstock" && r <= window->dw_list1->RowCount(); ++r) {
      if (window->dw_list1->GetItemString(r, "status") == "9") {
        row = r;
        break;
      }
    }
    window->dw_list2->SetRow(row);
    window->tab_1->SelectTab(2);
    Settle();
    const std::string bill = window->dw_head->GetItemString(1, "billid");
    QAction* print = Tool(*window, "btprint");
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(print->isEnabled());
    print->trigger();
    Settle();
    auto* preview = dynamic_cast<w_dw_print_preview*>(rt::ui::FindOpen("w_print_outstock"));
    ASSERT_NE(preview, nullptr) << "打印 opened the preview";
    ASSERT_GE(preview->dw_print->RowCount(), 1);
    EXPECT_EQ(preview->dw_print->GetItemString(1, "billid"), bill);
    preview->wf_layout();
    const std::string text = PdfText(preview->wf_pages(), std::string(w.window) + "-print");
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find(bill), std::string::npos);
    if (std::string(w.window) == "w_complete_outstock" || std::string(w.window) == "w_query_outstock") {
      // What was shipped: every line's stored actual amount is on the paper.
      for (long r = 1; r <= preview->dw_print->RowCount(); ++r) {
        const std::string shown = preview->dw_print->view().GetDisplayText(r, "amount_fact");
        ASSERT_FALSE(shown.empty()) << "line " << r << " has its actual amount";
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " is not in the PDF";
      }
      Picture(*preview, std::string(w.window) + "-print");
    }
    rt::ui::Close(*preview);
    if (std::string(w.window) == "w_query_outstock") {
      EXPECT_FALSE(Tool(*window, "btnext")->isEnabled()) << "the query has no next step";
      EXPECT_FALSE(Tool(*window, "btblankout")->isEnabled()) << "nor a void";
    }
    rt::ui::Close(*window);
    Settle();
  }
}

}  // namespace
