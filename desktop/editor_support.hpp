// desktop/editor_support.hpp: what every editor needs: validators from masks, the runtime's key
// codes from Qt's keys, and the cell editor of a data-view column by its edit style.
//
// The validators only stop what can never become a valid entry (a seventh digit before the point
// of "###,###.0000"); whether a text is acceptable stays AcceptText's decision. A cell editor sends
// each keystroke as SetEditText and a drop-down pick as SetEditText of the code followed by
// AcceptText, through a target getter that answers nullptr once the window is gone.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QWidget>

#include "platform/ui/data_window.hpp"
#include "platform/value/decimal.hpp"

class QValidator;
class QObject;
class QKeyEvent;

namespace desktop {

QValidator* MakeNumberValidator(const std::string& mask, std::optional<rt::Decimal> min,
                                QObject* parent);
QValidator* MakeDateValidator(QObject* parent);

// The runtime's key code of a key press (0 when the runtime has none for it) and its flags.
int RuntimeKeyCode(const QKeyEvent& event);
int RuntimeKeyFlags(const QKeyEvent& event);

using DataWindowGetter = std::function<rt::ui::DataWindow*()>;

// The editor of column `column` (0-based in the definition), parented to `parent`. Read-only
// columns get a read-only line. The editor is tagged with the column's index ("wms_column").
QWidget* CreateCellEditor(QWidget* parent, const DataWindowGetter& target, int column,
                          bool read_only);
// Shows a cell in an editor without telling the model: `value` is the stored value as text,
// `display` what the clerk sees when the editor shows no list.
void ShowInEditor(QWidget* editor, rt::ui::DataWindow& dw, int column, const std::string& value,
                  const std::string& display);
// Fills a drop-down editor's entries again (the child's filter decides what is offered).
void RefillChoices(QWidget* editor, rt::ui::DataWindow& dw, int column);
int EditorColumn(const QWidget* editor);  // -1 for a widget that is no cell editor

}  // namespace desktop
