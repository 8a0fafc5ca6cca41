// desktop/units.cpp: layout units to pixels, runtime fonts and colours to Qt's.
#include "desktop/units.hpp"

#include <cmath>

#include <QFontDatabase>
#include <QStringList>

namespace desktop {

// Rounds to the nearest whole number, halves away from zero, so negative positions are treated
// like positive ones.
int ToPixels(int units) { return static_cast<int>(std::lround(units * kPixelsPerUnit)); }
int ToUnits(int pixels) { return static_cast<int>(std::lround(pixels / kPixelsPerUnit)); }

QRect ToPixels(int x, int y, int width, int height) {
  // Position and size are rounded separately, so the right or bottom edge can lie a pixel off the
  // rounded sum.
  return QRect(ToPixels(x), ToPixels(y), ToPixels(width), ToPixels(height));
}

namespace {

// The faces the views name that are not installed on a Linux desktop, with what stands in.
const QStringList& CjkFallbacks() {
  static const QStringList faces{"Noto Sans CJK SC", "Noto Serif CJK SC", "Noto Sans CJK",
                                 "WenQuanYi Micro Hei", "AR PL UMing CN"};
  return faces;
}

QString FirstInstalled() {
  const QStringList families = QFontDatabase::families();
  // The list's order is the preference: the first installed face wins, and an empty name means
  // none is there.
  for (const QString& face : CjkFallbacks()) {
    if (families.contains(face)) return face;
  }
  return QString();
}

}  // namespace

QString ResolveFamily(const std::string& face) {
  QString wanted = Q(face);
  if (!wanted.isEmpty() && QFontDatabase::families().contains(wanted)) return wanted;
  QString fallback = FirstInstalled();
  return fallback.isEmpty() ? wanted : fallback;
}

void InstallFontSubstitutions() {
  QString fallback = FirstInstalled();
  if (fallback.isEmpty()) return;
  for (const char* face : {"宋体", "SimSun", "新宋体", "黑体", "SimHei", "MS Sans Serif", "Arial"}) {
    QString name = QString::fromUtf8(face);
    // Serves fonts made by name without ResolveFamily. Installed faces are passed over, so they
    // still draw as themselves.
    if (!QFontDatabase::families().contains(name)) QFont::insertSubstitution(name, fallback);
  }
}

QFont ToQFont(const rt::Font& font) {
  QFont f(ResolveFamily(font.face));
  // Negative sizes are points, positive ones pixels, as the runtime counts them.
  if (font.size < 0) {
    f.setPointSize(-font.size);
  } else if (font.size > 0) {
    f.setPixelSize(font.size);
  }
  // Zero or less means normal, 400. Other values are held to 100 to 900: 50 becomes 100 and 1000
  // becomes 900.
  int weight = font.weight <= 0 ? 400 : font.weight;
  if (weight < 100) weight = 100;
  if (weight > 900) weight = 900;
  f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}

std::optional<QColor> ToQColor(std::optional<long> color) {
  // No colour, a negative one or one beyond 24 bits yields nullopt, leaving the choice to the
  // caller.
  if (!color || *color < 0 || *color > 0xFFFFFF) return std::nullopt;
  long c = *color;
  // Red is in the lowest byte, the reverse of the usual RRGGBB: 255 is pure red and 0xFF0000 is
  // pure blue.
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

Qt::Alignment ToQtAlignment(rt::Align align) {
  switch (align) {
    case rt::Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case rt::Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case rt::Align::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace desktop
