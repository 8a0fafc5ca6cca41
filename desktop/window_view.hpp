// desktop/window_view.hpp: one runtime window rendered as widgets, generically from its controls.
//
// The view builds one binding per control (control_factory.hpp), places children inside their
// parent's container, stacks siblings by their front-to-back order, carries the clerk's focus to
// the model and the model's focus to the widgets, and runs the window's timer. It is put in a
// sub-window of the main frame or in a modal dialog (qt_frontend.cpp); it holds no window logic.
#pragma once

#include <vector>

#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include "platform/ui/window.hpp"

namespace desktop {

class ControlBinding;

class WindowView : public QWidget {
  Q_OBJECT
 public:
  explicit WindowView(rt::ui::Window& window, QWidget* parent = nullptr);
  ~WindowView() override;

  rt::ui::Window* window() const { return window_; }  // borrowed; nullptr once detached
  // Lets go of the model (every binding stops observing); called when the runtime closes the
  // window, before the registry frees it.
  void Detach();
  bool detached() const { return window_ == nullptr; }

  // Builds the binding of `control` (and of its children) inside `parent`.
  ControlBinding* Build(rt::ui::Control& control, QWidget* parent);
  void Restack(rt::ui::Control* parent);
  ControlBinding* BindingOf(const rt::ui::Control& control) const;
  QWidget* canvas() const { return canvas_; }
  // The window's client size in pixels, from its layout size.
  QSize ClientSize() const;
  QSize sizeHint() const override;

  void WindowTitleChanged();
  void WindowGeometryChanged();
  void WindowTimerChanged();

 signals:
  void titleChanged(const QString& title);
  void sizeChanged();

 protected:
  // A sub-window the clerk maximises or resizes gives the window that room (never less than its
  // own size, below which the canvas scrolls) and raises its resize event, by which its scripts
  // place their controls.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnFocusChanged(QWidget* old_widget, QWidget* now);
  void BuildChildren(rt::ui::Control& control, ControlBinding& binding);

  rt::ui::Window* window_;  // borrowed: the registry owns it
  QSize own_size_;          // the window's size as it opened, in layout units
  bool following_room_ = false;  // the window takes the room the clerk gave: no fitting back
  QScrollArea* scroll_ = nullptr;
  QWidget* canvas_ = nullptr;
  QTimer timer_;
  QPointer<QWidget> picture_;  // what the model keeps but no control shows (floor_plan.hpp)
  QHash<const rt::ui::Control*, ControlBinding*> by_control_;
  QHash<QWidget*, ControlBinding*> by_widget_;
  std::vector<QPointer<ControlBinding>> bindings_;
};

}  // namespace desktop
