// desktop/control_binding.cpp: applying a control's common properties to its widget.
#include "desktop/control_binding.hpp"

#include <QApplication>
#include <QPalette>

#include "desktop/units.hpp"
#include "desktop/window_view.hpp"

namespace desktop {

// Keeps one widget in step with its control by observing it. RefreshAll pushes every property
// once, while ControlChanged pushes just the one that a notification names; both do nothing once
// Detach has cleared the control. The widget is the QObject parent, so the binding is deleted with
// it, and the destructor then ends the observation.
ControlBinding::ControlBinding(rt::ui::Control& control, QWidget* widget, WindowView& view)
    : QObject(widget), control_(&control), widget_(widget), view_(view) {
  control.AddObserver(this);
  widget->setObjectName(Q(control.name()));
}

ControlBinding::~ControlBinding() { Detach(); }

// Clearing the pointer makes a second call harmless, so the destructor can follow an explicit
// Detach.
void ControlBinding::Detach() {
  if (control_ != nullptr) control_->RemoveObserver(this);
  control_ = nullptr;
}

void ControlBinding::RefreshAll() {
  if (control_ == nullptr || widget_ == nullptr) return;
  // The guard lives until the function returns and so spans all the Apply calls below.
  Applying guard(applying_);
  ApplyGeometry();
  ApplyFont();
  ApplyColor();
  ApplyText();
  ApplyState();
  ApplyContent();
  ApplyEnabled();
  ApplyVisible();
}

void ControlBinding::ControlChanged(rt::ui::Control& control, rt::ui::Change change) {
  if (control_ == nullptr || widget_ == nullptr) return;
  Applying guard(applying_);
  using rt::ui::Change;
  switch (change) {
    case Change::Text: ApplyText(); break;
    case Change::Geometry:
      ApplyGeometry();
      // Geometry is applied first, so restacking works from the new position.
      view_.Restack(control.parent());  // an overlap may have come or gone
      break;
    case Change::Font: ApplyFont(); break;
    case Change::Color: ApplyColor(); break;
    case Change::Enabled: ApplyEnabled(); break;
    case Change::Visible: ApplyVisible(); break;
    case Change::Order: view_.Restack(control.parent()); break;
    case Change::Focus: ApplyFocus(); break;
    case Change::State: ApplyState(); break;
    case Change::Content: ApplyContent(); break;
  }
}

void ControlBinding::ApplyGeometry() {
  // A widget not placed by the model keeps its present geometry.
  if (!PlacedByModel()) return;
  widget_->setGeometry(
      ToPixels(control_->x(), control_->y(), control_->width(), control_->height()));
}

void ControlBinding::ApplyFont() { widget_->setFont(ToQFont(control_->font())); }

void ControlBinding::ApplyColor() {
  auto text = ToQColor(control_->text_color());
  auto back = ToQColor(control_->background_color());
  // With neither colour set the widget's palette is left untouched. Otherwise the change starts
  // from the current palette, so a missing text or background colour keeps its present roles.
  if (!text && !back) return;
  QPalette palette = widget_->palette();
  if (text) {
    palette.setColor(QPalette::WindowText, *text);
    palette.setColor(QPalette::Text, *text);
    palette.setColor(QPalette::ButtonText, *text);
  }
  if (back) {
    palette.setColor(QPalette::Window, *back);
    palette.setColor(QPalette::Base, *back);
    palette.setColor(QPalette::Button, *back);
    // Without this a plain child widget would not paint its Window colour and its parent would
    // show through.
    widget_->setAutoFillBackground(true);
  }
  widget_->setPalette(palette);
}

void ControlBinding::ApplyEnabled() { widget_->setEnabled(control_->enabled()); }

void ControlBinding::ApplyVisible() { widget_->setVisible(control_->visible()); }

void ControlBinding::ApplyFocus() {
  if (!control_->HasFocus()) return;
  QWidget* target = FocusWidget();
  if (target == nullptr) return;
  QWidget* focused = QApplication::focusWidget();
  // Focus already on the target or one of its descendants stays there; setting it again would pull
  // the cursor out of an inner editor.
  if (focused != nullptr && (focused == target || target->isAncestorOf(focused))) return;
  target->setFocus(Qt::OtherFocusReason);
}

}  // namespace desktop
