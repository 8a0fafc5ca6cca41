// desktop/calendar_editor.hpp: the drop-down calendar of a date or date-time mask column.
//
// The editor stays the column's line edit (the clerk may still type, the mask still checks); a
// button at its right end drops down a month calendar. Picking a day is a finished choice, like
// a drop-down pick: the day (with the time of day already in the text, 00:00 when there is none)
// goes to the model through `picked` as the runtime's text "yyyy-mm-dd hh:mm".
#pragma once

#include <functional>
#include <string>

class QLineEdit;

namespace desktop {

void AttachCalendar(QLineEdit* line, bool with_time, std::function<void(const std::string&)> picked);

}  // namespace desktop
