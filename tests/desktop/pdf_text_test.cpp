// tests/desktop/pdf_text_test.cpp: every text printed on a bill comes back from its PDF exactly
// (digits, Latin letters and Chinese alike), so a saved bill can be searched and copied from.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <QImage>
#include <QPainter>

#include "desktop/page_painter.hpp"
#include "desktop/qt_print_service.hpp"
#include "desktop_fixture.hpp"
#include "host/frame/w_dw_print_preview.hpp"
#include "platform/ui/registry.hpp"

namespace {

class PdfTextTest : public DesktopTest {};

std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != '\n' && c != '\t' && c != '\f' && c != '\r') out += c;
  }
  return out;
}

TEST_F(PdfTextTest, EveryPrintedTextComesBackFromThePdf) {
  const std::string bill = Scalar("SELECT billid FROM b_outstock WHERE order_id = 'OR0004'");
  ASSERT_FALSE(bill.empty());
  auto* preview = dynamic_cast<w_dw_print_preview*>(rt::ui::OpenWithParm("w_print_outstock", bill));
  ASSERT_NE(preview, nullptr);
  Settle();
  preview->wf_layout();
  const rt::PageModel& pages = preview->wf_pages();
  ASSERT_FALSE(pages.pages.empty());

  const std::string pdf = "desktop-pdf-text-test.pdf", txt = "desktop-pdf-text-test.txt";
  std::remove(pdf.c_str());
  std::remove(txt.c_str());
  ASSERT_EQ(desktop::QtPrintService::WritePdf(pages, pdf), 1);
  ASSERT_EQ(std::system(("pdftotext -enc UTF-8 " + pdf + " " + txt).c_str()), 0);
  std::ifstream in(txt, std::ios::binary);
  std::stringstream extracted;
  extracted << in.rdbuf();
  // pdftotext lays texts out by position: compare without the blanks and line breaks it adds.
  const std::string text = WithoutBlanks(extracted.str());

  int checked = 0;
  bool saw_bill = false, saw_chinese = false;
  for (const rt::Page& page : pages.pages) {
    for (const rt::PageItem& item : page.items) {
      const std::string wanted = WithoutBlanks(item.text);
      if (item.kind != rt::PageItem::Kind::Text || wanted.empty()) continue;
      ++checked;
      saw_bill = saw_bill || wanted == bill;
      saw_chinese = saw_chinese || static_cast<unsigned char>(wanted[0]) >= 0xE0;
      EXPECT_NE(text.find(wanted), std::string::npos) << "printed \"" << item.text << "\", not in the PDF";
    }
  }
  EXPECT_GT(checked, 10);
  EXPECT_TRUE(saw_bill) << "the bill id is among the printed texts";
  EXPECT_TRUE(saw_chinese);
  rt::ui::Close(*preview);
}

// A space name longer than its column is set smaller and cut at the column's edge: nothing of
// it is drawn over the unit printed in the next column.
TEST_F(PdfTextTest, ATextLongerThanItsColumnStaysInsideIt) {
  rt::PageModel model;
  model.page_width = 1200;
  model.page_height = 100;
  rt::Page page;
  rt::PageItem space;
  space.width = 300;
  space.height = 64;
  space.text = "一号库A区01号位一号库A区01号位";
  space.font = rt::Font{"宋体", -10, 400, 134};
  page.items.push_back(space);
  model.pages.push_back(page);
  QImage image(model.page_width, model.page_height, QImage::Format_RGB32);
  QPainter painter(&image);
  desktop::PaintPage(painter, model, model.pages.front());
  painter.end();
  int inked_inside = 0, inked_outside = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) > 128) continue;
      (x < space.width ? inked_inside : inked_outside) += 1;
    }
  }
  EXPECT_GT(inked_inside, 0) << "the name is printed";
  EXPECT_EQ(inked_outside, 0) << "nothing beyond the column's right edge";
}

}  // namespace
