// desktop/floor_plan.hpp: the floor plan of w_warehouse_graphics_father: the window's spaces
// drawn to scale with their status colours, the marked one highlighted while it blinks.
//
// The plan is the window's model (wf_plan, ib_blink); this widget reads it on every paint and sends
// a click on a space to wf_click_space. It repaints on the notices of the window's controls and on
// a short timer for the blinking; it decides nothing about a space.
#pragma once

#include <string>

#include <QTimer>
#include <QWidget>

#include "platform/ui/control.hpp"

class w_warehouse_graphics_father;

namespace desktop {

class FloorPlan : public QWidget, private rt::ui::ControlObserver {
  Q_OBJECT
 public:
  FloorPlan(w_warehouse_graphics_father& window, QWidget* parent);
  ~FloorPlan() override;
  void Release();  // the window is closing: stop observing it

  // The id of the space drawn at a point of this widget; "" for none.
  std::string SpaceAt(const QPoint& point) const;
  // Where a space is drawn (empty when not on the plan), for tests and tooltips.
  QRectF SpaceRect(const std::string& id) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ControlChanged(rt::ui::Control&, rt::ui::Change) override { update(); }
  struct Frame {
    double scale = 1, left = 0, top = 0;
  };
  Frame Fit() const;

  w_warehouse_graphics_father* window_;  // borrowed; nullptr once released
  QTimer blink_;
};

// Adds the window-specific pictures a window model keeps but no control shows (the floor plan);
// answers what it added, or nullptr.
QWidget* AddModelPicture(class WindowView& view);

}  // namespace desktop
