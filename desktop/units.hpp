// desktop/units.hpp: the one mapping from the model's layout units, fonts, colours and texts to Qt.
//
// One factor serves both directions (kPixelsPerUnit), so a 4183 x 2520 window fits a 1400 x 900
// screen and a position read back from a click lands where the model put it. Colours are rgb()
// numbers (r + 256 g + 65536 b); anything above 0xFFFFFF is one of the runtime's system colours
// and means "the widget's own colour".
#pragma once

#include <optional>
#include <string>

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "platform/dataview/definition.hpp"

namespace desktop {

inline constexpr double kPixelsPerUnit = 0.3;

int ToPixels(int units);
int ToUnits(int pixels);
QRect ToPixels(int x, int y, int width, int height);

// The face as given when installed, else a CJK face of fonts-noto-cjk ("宋体" has none here).
QFont ToQFont(const rt::Font& font);
QString ResolveFamily(const std::string& face);
// Makes the substitutions once for the whole program, so a face named anywhere falls back too.
void InstallFontSubstitutions();

std::optional<QColor> ToQColor(std::optional<long> color);

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }

Qt::Alignment ToQtAlignment(rt::Align align);

}  // namespace desktop
