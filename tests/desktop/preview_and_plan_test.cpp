// tests/desktop/preview_and_plan_test.cpp: the print preview drawn page by page and saved as a
// PDF without a dialog (WMS_PDF_OUT), and the floor plan drawn and chosen from by a click.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include "desktop/floor_plan.hpp"
#include "desktop/page_view.hpp"
#include "desktop/qt_print_service.hpp"
#include "desktop/window_view.hpp"
#include "desktop_fixture.hpp"
#include "host/frame/w_dw_print_preview.hpp"
#include "host/frame/w_warehouse_graphics_father.hpp"
#include "platform/ui/registry.hpp"

namespace {

// Checks that what the print preview and the floor plan draw agrees with the state of the window
// objects behind them. The first two tests open the same bill and follow its pages from the window
// to the page widget and on to a PDF file, once in landscape and once in portrait. The third opens
// the modal floor plan and acts on it from a timer queued beforehand. The PDF files are written to
// the working directory, and the portrait test also needs the pdfinfo command.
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

  // Measured before the click, since the page widget is the same object afterwards and only its
  // size changes.
  QSize before = pages->PageSizePixels();
  QTest::mouseClick(Button(*view, "cb_zoomin"), Qt::LeftButton);
  Settle();
  EXPECT_EQ(preview->wf_zoom(), 125);
  EXPECT_GT(pages->PageSizePixels().width(), before.width()) << "the page grows with the zoom";
  EXPECT_TRUE(NotBlank(Picture(*preview, "w_print_outstock")));

  std::string pdf = "desktop-preview-test.pdf";
  // A file left by an earlier run would satisfy the checks below, so it is removed first.
  std::remove(pdf.c_str());
  // The variable names the target file, so saving asks for no path. It is set just before the
  // click and unset right after it, so that no later test in this process inherits it.
  setenv("WMS_PDF_OUT", pdf.c_str(), 1);
  QTest::mouseClick(Button(*view, "cb_pdf"), Qt::LeftButton);
  unsetenv("WMS_PDF_OUT");
  Settle();
  std::ifstream file(pdf, std::ios::binary);
  ASSERT_TRUE(file.good()) << "the PDF was written without asking";
  // Five bytes are reserved and overwritten in place by the read, enough for the signature every
  // PDF file starts with.
  std::string head(5, '\0');
  file.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  // At the end of the file, tellg() gives its length in bytes.
  file.seekg(0, std::ios::end);
  EXPECT_GT(static_cast<long>(file.tellg()), 1000L) << "a page with its texts, not an empty file";
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text);

  QTest::mouseClick(Button(*view, "cb_close"), Qt::LeftButton);
  Settle();
  EXPECT_EQ(rt::ui::FindOpen("w_print_outstock"), nullptr);
}

TEST_F(PreviewAndPlanTest, PortraitTurnsThePreviewAndThePrintAndShrinksTheBillToThePage) {
  std::string bill = Scalar("SELECT billid FROM b_outstock WHERE order_id = 'OR0004'");
  auto* preview = dynamic_cast<w_dw_print_preview*>(rt::ui::OpenWithParm("w_print_outstock", bill));
  ASSERT_NE(preview, nullptr);
  Settle();
  desktop::WindowView* view = frontend.View(*preview);
  auto* pages = view->findChild<desktop::PageView*>();
  ASSERT_NE(pages, nullptr);
  const QSize landscape = pages->PageSizePixels();
  // Makes sure the preview starts in landscape; otherwise the portrait checks below could pass
  // without the radio button having done anything.
  ASSERT_GT(landscape.width(), landscape.height());

  auto* portrait = view->findChild<QRadioButton*>("rb_3");
  ASSERT_NE(portrait, nullptr);
  QTest::mouseClick(portrait, Qt::LeftButton);
  Settle();
  ASSERT_EQ(preview->wf_orientation(), "portrait");
  const rt::PageModel& model = pages->pages();
  EXPECT_FALSE(model.landscape);
  EXPECT_LT(model.page_width, model.page_height);
  const QSize shown = pages->PageSizePixels();
  EXPECT_LT(shown.width(), shown.height()) << "the preview shows the portrait page";
  // The scroll area's inner widget is what is really painted, so its shape is checked apart from
  // the model's.
  auto* canvas = pages->findChild<QScrollArea*>()->widget();
  EXPECT_LT(canvas->width(), canvas->height()) << "the page drawn is turned, not only the model";
  EXPECT_TRUE(NotBlank(Picture(*preview, "w_print_outstock-portrait")));

  // Every item lies on the paper once drawn at the model's scale.
  EXPECT_LT(model.scale, 1.0) << "the bill is wider than a portrait page";
  for (const rt::Page& page : model.pages) {
    for (const rt::PageItem& item : page.items) {
      // Item positions are in unscaled units and have to be multiplied by the scale before they
      // are compared with the paper. At a scale of 0.7, an item ending at 1000 lands at 700. A
      // negative width or height counts as 0, and the extra 1 allows for rounding.
      EXPECT_LE((item.x + std::max(item.width, 0)) * model.scale, model.page_width + 1) << item.text;
      EXPECT_LE((item.y + std::max(item.height, 0)) * model.scale, model.page_height + 1) << item.text;
    }
  }
  // The PDF is portrait too.
  const std::string pdf = "desktop-portrait-test.pdf", info = "desktop-portrait-test.txt";
  ASSERT_EQ(desktop::QtPrintService::WritePdf(model, pdf), 1);
  // A non-zero result means that pdfinfo failed or is not installed, and the test stops here.
  ASSERT_EQ(std::system(("pdfinfo " + pdf + " > " + info).c_str()), 0);
  std::ifstream in(info);
  std::string line, size;
  while (std::getline(in, line)) {
    // rfind with position 0 is a starts-with test. If no line matches, size stays empty and the
    // scan below fails.
    if (line.rfind("Page size:", 0) == 0) size = line;
  }
  double w = 0, h = 0;
  // A blank in the format matches any run of blanks, so the padding after the colon does not
  // matter: "Page size:   595 x 842 pts" gives w = 595 and h = 842.
  ASSERT_EQ(std::sscanf(size.c_str(), "Page size: %lf x %lf", &w, &h), 2) << size;
  EXPECT_LT(w, h) << size;
  rt::ui::Close(*preview);
}

TEST_F(PreviewAndPlanTest, TheFloorPlanDrawsTheSpacesAndAClickChoosesOne) {
  // The plan is modal: the clerk acts inside its run, as the timer below does.
  bool ran = false;
  std::string chosen;
  QImage picture;
  // Queued before Open, which blocks until the plan closes. For the same reason the locals
  // captured by reference are still alive when the script runs.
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
        // An empty rectangle means there is nothing to click; chosen then stays empty and the
        // comparison after the run fails.
        if (!space.isEmpty()) {
          QTest::mouseClick(widget, Qt::LeftButton, {}, space.center().toPoint());
          Settle();
          chosen = plan->sle_id->text();
        }
        picture = Picture(*plan, "w_warehouse_graphics_father");
      }
    }
    // Placed outside the nested conditions so that the plan is closed even if drawing failed;
    // otherwise Open would not return.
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
