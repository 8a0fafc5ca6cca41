// tests/desktop/preview_and_plan_test.cpp: the print preview drawn page by page and saved as a
// PDF without a dialog (WMS_PDF_OUT), and the floor plan drawn and chosen from by a click.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "desktop/floor_plan.hpp"
#include "desktop/page_view.hpp"
#include "desktop/window_view.hpp"
#include "desktop_fixture.hpp"
#include "host/frame/w_dw_print_preview.hpp"
#include "host/frame/w_warehouse_graphics_father.hpp"
#include "platform/ui/registry.hpp"

namespace {

class PreviewAndPlanTest : public DesktopTest {};

QPushButton* Button(desktop::WindowView& view, const char* name) {
  return view.findChild<QPushButton*>(name);
}

TEST_F(PreviewAndPlanTest, ThePreviewShowsTheBillsPagesAndSavesThemAsPdf) {
  std::string bill = Scalar("SELECT billid FROM b_outstock WHERE order_id = 'OR0004'");
  ASSERT_FALSE(bill.empty());
  auto* preview = dynamic_cast<w_dw_print_preview*>(rt::ui::OpenWithParm("w_print_outstock", bill));
  ASSERT_NE(preview, nullptr);
  Settle();
  ASSERT_GE(preview->wf_page_count(), 1);
  desktop::WindowView* view = frontend.View(*preview);
  ASSERT_NE(view, nullptr);
  auto* pages = view->findChild<desktop::PageView*>();
  ASSERT_NE(pages, nullptr) << "dw_print is drawn as paper";
  EXPECT_TRUE(pages->pages().landscape) << "w_print_outstock prints landscape";

  QSize before = pages->PageSizePixels();
  QTest::mouseClick(Button(*view, "cb_zoomin"), Qt::LeftButton);
  Settle();
  EXPECT_EQ(preview->wf_zoom(), 125);
  EXPECT_GT(pages->PageSizePixels().width(), before.width()) << "the page grows with the zoom";
  EXPECT_TRUE(NotBlank(Picture(*preview, "w_print_outstock")));

  std::string pdf = "desktop-preview-test.pdf";
  std::remove(pdf.c_str());
  setenv("WMS_PDF_OUT", pdf.c_str(), 1);
  QTest::mouseClick(Button(*view, "cb_pdf"), Qt::LeftButton);
  unsetenv("WMS_PDF_OUT");
  Settle();
  std::ifstream file(pdf, std::ios::binary);
  ASSERT_TRUE(file.good()) << "the PDF was written without asking";
  std::string head(5, '\0');
  file.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  file.seekg(0, std::ios::end);
  EXPECT_GT(static_cast<long>(file.tellg()), 1000L) << "a page with its texts, not an empty file";
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text);

  QTest::mouseClick(Button(*view, "cb_close"), Qt::LeftButton);
  Settle();
  EXPECT_EQ(rt::ui::FindOpen("w_print_outstock"), nullptr);
}

TEST_F(PreviewAndPlanTest, TheFloorPlanDrawsTheSpacesAndAClickChoosesOne) {
  // The plan is modal: the clerk acts inside its run, as the timer below does.
  bool ran = false;
  std::string chosen;
  QImage picture;
  QTimer::singleShot(100, [&] {
    auto* plan = dynamic_cast<w_warehouse_graphics_father*>(rt::ui::FindOpen("w_warehouse_graphics_father"));
    if (plan == nullptr) return;
    ran = true;
    if (plan->wf_draw_warehouse("W01") > 0) {
      desktop::WindowView* view = frontend.View(*plan);
      auto* widget = view != nullptr ? view->findChild<desktop::FloorPlan*>() : nullptr;
      if (widget != nullptr) {
        Settle();
        QRectF space = widget->SpaceRect("W1A-03");
        if (!space.isEmpty()) {
          QTest::mouseClick(widget, Qt::LeftButton, {}, space.center().toPoint());
          Settle();
          chosen = plan->sle_id->text();
        }
        picture = Picture(*plan, "w_warehouse_graphics_father");
      }
    }
    QTest::mouseClick(Button(*frontend.View(*plan), "cb_close"), Qt::LeftButton);
  });
  rt::ui::Open("w_warehouse_graphics_father");  // returns once the plan has closed
  Settle();
  ASSERT_TRUE(ran) << "the modal plan ran";
  EXPECT_EQ(chosen, "W1A-03") << "the click chose the space drawn there";
  EXPECT_TRUE(NotBlank(picture));
  EXPECT_EQ(rt::ui::FindOpen("w_warehouse_graphics_father"), nullptr);
}

}  // namespace
