// desktop/control_binding.hpp: the tie between one model control and the widget that shows it.
//
// A binding observes its control and applies what changed (geometry, text, font, colours, enabled,
// visible, focus, state, content) to its widget; each kind overrides only what it shows. The
// binding is a child of its widget (Qt deletes it with the widget); the control is borrowed and is
// let go by Detach(), which the window's view calls when the runtime closes the window, before the
// registry frees the model. After Detach nothing here touches the model.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/ui/control.hpp"

namespace desktop {

class WindowView;

class ControlBinding : public QObject, public rt::ui::ControlObserver {
  Q_OBJECT
 public:
  ControlBinding(rt::ui::Control& control, QWidget* widget, WindowView& view);
  ~ControlBinding() override;

  rt::ui::Control* control() const { return control_; }  // borrowed; nullptr once detached
  QWidget* widget() const { return widget_; }
  WindowView& view() const { return view_; }
  // Where the control's children are placed; nullptr for a kind without children of its own.
  virtual QWidget* ChildContainer() { return nullptr; }
  // Called once per child after it was built (the tab adds its pages here).
  virtual void AdoptChild(ControlBinding& child) {}
  // The widget that takes the focus when the model gives it to this control.
  virtual QWidget* FocusWidget() { return widget_; }
  // Whether the widget's geometry comes from the control (a tab page's comes from its tab).
  virtual bool PlacedByModel() const { return true; }

  virtual void Detach();
  // Applies every property; the view calls it once after building the whole tree.
  virtual void RefreshAll();
  void ControlChanged(rt::ui::Control& control, rt::ui::Change change) override;

 protected:
  virtual void ApplyGeometry();
  virtual void ApplyText() {}
  virtual void ApplyFont();
  virtual void ApplyColor();
  virtual void ApplyEnabled();
  virtual void ApplyVisible();
  virtual void ApplyFocus();
  virtual void ApplyState() {}
  virtual void ApplyContent() {}

  // True while the binding itself writes to the widget, so the widget's signals are not sent
  // back to the model as the clerk's input.
  bool applying_ = false;

 private:
  rt::ui::Control* control_;   // borrowed: the registry owns the window and its controls
  QPointer<QWidget> widget_;
  WindowView& view_;
};

// Sets a flag for a scope; see ControlBinding::applying_.
class Applying {
 public:
  explicit Applying(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~Applying() { flag_ = old_; }
  Applying(const Applying&) = delete;
  Applying& operator=(const Applying&) = delete;

 private:
  bool& flag_;
  bool old_;
};

}  // namespace desktop
