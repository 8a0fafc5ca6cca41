// desktop/control_factory.hpp: the binding (and so the widget) for a control, by its kind.
//
// The only place that turns a kind into a widget class; everything after it is generic.
#pragma once

#include <QWidget>

#include "platform/ui/control.hpp"

namespace desktop {

class ControlBinding;
class WindowView;

// A new binding whose widget is a child of `parent`; nullptr for a kind shown by its parent.
ControlBinding* CreateBinding(rt::ui::Control& control, QWidget* parent, WindowView& view);

}  // namespace desktop
