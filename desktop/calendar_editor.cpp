// desktop/calendar_editor.cpp: AttachCalendar, a month calendar dropped down from a line edit.
#include "desktop/calendar_editor.hpp"

#include <QAction>
#include <QCalendarWidget>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

namespace desktop {

namespace {

// The day the text holds, else today; the time of day it holds, else 00:00.
QDate DayOf(const QString& text) {
  // Only the first ten characters are parsed, so a time after the date does no harm; empty or
  // half-typed text gives an invalid date and falls back to today.
  QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
  return day.isValid() ? day : QDate::currentDate();
}
QString TimeOf(const QString& text) {
  static const QRegularExpression time(QStringLiteral("\\b(\\d{1,2}:\\d{2})"));
  // The search starts after the ten date characters: "2024-05-01 08:30:15" yields "08:30",
  // dropping the seconds, and a bare date yields "00:00".
  QRegularExpressionMatch m = time.match(text.mid(10));
  return m.hasMatch() ? m.captured(1) : QStringLiteral("00:00");
}

}  // namespace

void AttachCalendar(QLineEdit* line, bool with_time, std::function<void(const std::string&)> picked) {
  QAction* drop = line->addAction(line->style()->standardIcon(QStyle::SP_ArrowDown),
                                  QLineEdit::TrailingPosition);
  drop->setToolTip(QStringLiteral("日历"));
  drop->setObjectName(QStringLiteral("wms_calendar_drop"));
  QObject::connect(drop, &QAction::triggered, line, [line, with_time, picked] {
    // Tested at each click rather than when attaching, so a line that turns read-only later opens
    // no calendar.
    if (line->isReadOnly()) return;
    auto* popup = new QWidget(line, Qt::Popup);
    // Each click builds a new popup, and closing it deletes it together with its layout and
    // calendar.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("wms_calendar_popup"));
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* calendar = new QCalendarWidget(popup);
    calendar->setGridVisible(true);
    calendar->setSelectedDate(DayOf(line->text()));
    layout->addWidget(calendar);
    // The pointer turns null if the line edit is destroyed, and the pick then skips both the text
    // and the callback.
    QPointer<QLineEdit> target(line);
    QObject::connect(calendar, &QCalendarWidget::clicked, popup,
                     [popup, target, with_time, picked](const QDate& day) {
                       if (target) {
                         QString text = day.toString(QStringLiteral("yyyy-MM-dd"));
                         // The time is taken from the text as it stands at the pick, and must be
                         // read before setText replaces it.
                         if (with_time) text += QLatin1Char(' ') + TimeOf(target->text());
                         target->setText(text);
                         picked(text.toStdString());
                       }
                       popup->close();
                     });
    // The popup's top left corner goes to the line's bottom left, converted to screen coordinates
    // because a popup is a top-level window.
    popup->move(line->mapToGlobal(QPoint(0, line->height())));
    popup->show();
    calendar->setFocus();
  });
}

}  // namespace desktop
