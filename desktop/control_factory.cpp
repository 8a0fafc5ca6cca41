// desktop/control_factory.cpp: kinds to bindings.
#include "desktop/control_factory.hpp"

#include <QLabel>

#include "desktop/dw_binding.hpp"
#include "desktop/simple_controls.hpp"
#include "desktop/tab_binding.hpp"
#include "desktop/toolbar_binding.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/ui/tab.hpp"
#include "platform/ui/toolbar.hpp"

namespace desktop {

// Turns a control's kind into a new binding object and, through its constructor, the widget placed
// under the given parent. The kind decides the downcast, so each static_cast relies on kind()
// naming the object's real class; a mismatch would be undefined behaviour, not a null result.
// Callers must handle nullptr, which stands for a control that gets no widget of its own here.
ControlBinding* CreateBinding(rt::ui::Control& control, QWidget* parent, WindowView& view) {
  using rt::ui::ControlKind;
  switch (control.kind()) {
    case ControlKind::Tab:
      return new TabBinding(static_cast<rt::ui::Tab&>(control), parent, view);
    case ControlKind::TabPage:
      return new TabPageBinding(static_cast<rt::ui::TabPage&>(control), parent, view);
    case ControlKind::DataWindow:
      return new DataWindowBinding(static_cast<rt::ui::DataWindow&>(control), parent, view);
    case ControlKind::CommandButton:
      return new ButtonBinding(static_cast<rt::ui::CommandButton&>(control), parent, view);
    case ControlKind::SingleLineEdit:
      return new EditBinding(static_cast<rt::ui::SingleLineEdit&>(control), parent, view);
    case ControlKind::EditMask:
      return new MaskBinding(static_cast<rt::ui::EditMask&>(control), parent, view);
    case ControlKind::RadioButton:
      return new RadioBinding(static_cast<rt::ui::RadioButton&>(control), parent, view);
    case ControlKind::GroupBox:
      // Group boxes, static texts and pictures pass the plain Control on, so these cases need no
      // downcast.
      return new GroupBinding(control, parent, view);
    case ControlKind::StaticText:
    case ControlKind::Picture:
      return new TextBinding(control, parent, view);
    case ControlKind::Toolbar:
      return new ToolbarBinding(static_cast<rt::ui::Toolbar&>(control), parent, view);
    case ControlKind::Window:
      return nullptr;  // a window inside a window is opened through the registry, not drawn here
  }
  // Reached when kind() holds a value outside the cases above, which then counts as having no
  // widget.
  return nullptr;
}

}  // namespace desktop
