// desktop/page_painter.cpp: texts, borders and lines of a page in page units.
#include "desktop/page_painter.hpp"

#include <algorithm>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>

#include "desktop/units.hpp"

namespace desktop {

namespace {

constexpr double kUnitsPerInch = 1000.0;
constexpr int kPenUnits = 8;  // about 0.2 mm: ruled lines and underlines
// A CJK face needs about 1.25 em from its highest to its lowest stroke.
constexpr double kEmPerBoxHeight = 0.8;

// The face every text on paper is drawn in: one with TrueType outlines. The PDF writer maps the
// glyphs of a face with CFF outlines (the usual CJK faces) back to wrong or missing characters,
// so a saved bill's text could not be searched or copied; with TrueType outlines it reads back
// exactly. Without any such face the screen's face stands.
QString PaperFamily(const rt::Font& font) {
  static const QString installed = [] {
    const QStringList families = QFontDatabase::families();
    for (const char* face : {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "AR PL UMing CN"}) {
      if (families.contains(QString::fromUtf8(face))) return QString::fromUtf8(face);
    }
    return QString();
  }();
  return installed.isEmpty() ? ResolveFamily(font.face) : installed;
}

// The item's font in page units. A text keeps inside its box: when the face at its point size
// is taller than the box the layout gave it, it is made as small as the box, since a text
// running over the rows above and below cannot be read at all.
QFont PageFont(const rt::Font& font, int box_height) {
  QFont f = ToQFont(font);
  f.setFamily(PaperFamily(font));
  // Points to page units: one point is 1/72 inch.
  int points = font.size < 0 ? -font.size : (font.size > 0 ? font.size * 72 / 96 : 9);
  double em = points * kUnitsPerInch / 72.0;
  if (box_height > 0) em = std::min(em, box_height * kEmPerBoxHeight);
  f.setPixelSize(std::max(1, static_cast<int>(em)));
  return f;
}

}  // namespace

void PaintPage(QPainter& painter, const rt::PageModel& model, const rt::Page& page) {
  painter.save();
  painter.fillRect(QRect(0, 0, model.page_width, model.page_height), Qt::white);
  painter.scale(model.scale, model.scale);
  QPen pen(Qt::black);
  pen.setWidth(kPenUnits);
  painter.setPen(pen);
  for (const rt::PageItem& item : page.items) {
    if (item.kind == rt::PageItem::Kind::Line) {
      painter.drawLine(item.x, item.y, item.x + item.width, item.y + item.height);
      continue;
    }
    QRect box(item.x, item.y, item.width, item.height);
    QFont font = PageFont(item.font, item.height);
    const QString text = Q(item.text);
    // A text wider than its column (a long space name) is set smaller until it fits, down to
    // half its size; what still does not fit is cut at the column's edge, never drawn over the
    // next column.
    const int wide = QFontMetrics(font, painter.device()).horizontalAdvance(text);
    if (box.width() > 0 && wide > box.width()) {
      font.setPixelSize(std::max({1, font.pixelSize() / 2,
                                  static_cast<int>(font.pixelSize() * double(box.width()) / wide)}));
    }
    painter.setFont(font);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawText(box, static_cast<int>(ToQtAlignment(item.alignment)) | Qt::TextSingleLine, text);
    painter.restore();
    if (item.border == rt::Border::Box) {
      painter.drawRect(box);
    } else if (item.border == rt::Border::Underline) {
      painter.drawLine(box.left(), box.bottom(), box.right(), box.bottom());
    }
  }
  painter.restore();
}

void PreparePageLayout(QPagedPaintDevice& device, const rt::PageModel& model) {
  double w = model.page_width / kUnitsPerInch, h = model.page_height / kUnitsPerInch;
  bool landscape = model.landscape || w > h;
  // QPageSize holds the portrait form; the orientation turns it.
  QPageSize size(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Inch);
  device.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0)));
}

bool PaintAllPages(QPagedPaintDevice& device, const rt::PageModel& model, int resolution_dpi) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  double scale = resolution_dpi / kUnitsPerInch;
  painter.scale(scale, scale);
  bool first = true;
  for (const rt::Page& page : model.pages) {
    if (!first && !device.newPage()) return false;
    first = false;
    PaintPage(painter, model, page);
  }
  return painter.end();
}

}  // namespace desktop
