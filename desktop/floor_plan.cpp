// desktop/floor_plan.cpp: drawing the spaces and choosing one by a click.
#include "desktop/floor_plan.hpp"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "desktop/dispatch.hpp"
#include "desktop/units.hpp"
#include "desktop/window_view.hpp"
#include "host/frame/w_warehouse_graphics_father.hpp"

namespace desktop {

namespace {

using Status = w_warehouse_graphics_father::SpaceStatus;

// The return after the switch covers a status value outside the three cases.
QColor StatusColor(Status status) {
  switch (status) {
    case Status::Empty: return QColor(235, 235, 235);
    case Status::Stocked: return QColor(144, 205, 144);
    case Status::Locked: return QColor(230, 120, 120);
  }
  return Qt::white;
}

// Pixels left free on each side of the drawing; Fit takes them off the widget's size twice.
constexpr int kMargin = 12;

// Between the window's top row of controls and its status text.
constexpr int kPlanTop = 140, kPlanLeft = 9;

}  // namespace

// Observes the window and the controls whose changes can alter the plan. Release must go through
// the same list, or a control would keep a pointer to a deleted widget.
FloorPlan::FloorPlan(w_warehouse_graphics_father& window, QWidget* parent)
    : QWidget(parent), window_(&window) {
  setObjectName("floor_plan");
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  for (rt::ui::Control* c : std::initializer_list<rt::ui::Control*>{
           &window, window.sle_id, window.st_status, window.dw_select_warehouse}) {
    if (c != nullptr) c->AddObserver(this);
  }
  connect(&blink_, &QTimer::timeout, this, [this] { update(); });
  // Each tick only repaints; whether the mark is lit is read from the window's ib_blink at that
  // moment.
  blink_.start(250);
}

FloorPlan::~FloorPlan() { Release(); }

// Must run while the window's controls still exist. A second call, such as the destructor's after
// an earlier release, returns at once because window_ is already null.
void FloorPlan::Release() {
  if (window_ == nullptr) return;
  for (rt::ui::Control* c : std::initializer_list<rt::ui::Control*>{
           window_, window_->sle_id, window_->st_status, window_->dw_select_warehouse}) {
    if (c != nullptr) c->RemoveObserver(this);
  }
  window_ = nullptr;
  blink_.stop();
}

// Finds the box around all spaces and the largest scale at which it fits both ways. In a widget of
// 424 by 224, spaces covering x 10 to 110 and y 0 to 100 allow 4 across and 2 down, so the scale
// is 2. Left becomes 12 - 20 = -8, which puts x 10 at pixel 12.
FloorPlan::Frame FloorPlan::Fit() const {
  Frame f;
  if (window_ == nullptr || window_->wf_plan().empty()) return f;
  double min_x = 1e18, min_y = 1e18, max_x = -1e18, max_y = -1e18;
  for (const auto& s : window_->wf_plan()) {
    double x = s.x.ToDouble(), y = s.y.ToDouble();
    min_x = std::min(min_x, x);
    min_y = std::min(min_y, y);
    max_x = std::max(max_x, x + s.width.ToDouble());
    max_y = std::max(max_y, y + s.height.ToDouble());
  }
  // The lower bound avoids a division by zero when the spaces have no extent.
  double w = std::max(1e-6, max_x - min_x), h = std::max(1e-6, max_y - min_y);
  f.scale = std::min((width() - 2.0 * kMargin) / w, (height() - 2.0 * kMargin) / h);
  f.left = kMargin - min_x * f.scale;
  f.top = kMargin - min_y * f.scale;
  return f;
}

// The frame is worked out anew on each call, so painting and clicking agree after the widget is
// resized or the plan changes.
QRectF FloorPlan::SpaceRect(const std::string& id) const {
  if (window_ == nullptr) return {};
  Frame f = Fit();
  for (const auto& s : window_->wf_plan()) {
    if (s.id == id) {
      return QRectF(f.left + s.x.ToDouble() * f.scale, f.top + s.y.ToDouble() * f.scale,
                    s.width.ToDouble() * f.scale, s.height.ToDouble() * f.scale);
    }
  }
  return {};
}

std::string FloorPlan::SpaceAt(const QPoint& point) const {
  if (window_ == nullptr) return "";
  // The last drawn lies on top, so it is looked at first.
  const auto& plan = window_->wf_plan();
  for (auto it = plan.rbegin(); it != plan.rend(); ++it) {
    if (SpaceRect(it->id).contains(point)) return it->id;
  }
  return "";
}

void FloorPlan::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor(160, 160, 160));
  // One pixel less each way, since the outline would otherwise fall outside the widget on the
  // right and at the bottom.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  if (window_ == nullptr) return;
  for (const auto& s : window_->wf_plan()) {
    QRectF r = SpaceRect(s.id);
    QColor fill = StatusColor(s.status);
    // Only the fill blinks; the thick blue border below keeps a marked space visible between
    // flashes.
    if (s.marked && window_->ib_blink) fill = QColor(255, 220, 0);
    painter.fillRect(r, fill);
    painter.setPen(QPen(s.marked ? QColor(0, 0, 200) : QColor(80, 80, 80), s.marked ? 3 : 1));
    painter.drawRect(r);
    painter.setPen(Qt::black);
    painter.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, Q(s.name.empty() ? s.id : s.name));
  }
}

void FloorPlan::mousePressEvent(QMouseEvent* event) {
  if (window_ == nullptr || event->button() != Qt::LeftButton) return;
  std::string id = SpaceAt(event->pos());
  // A click between the spaces leaves the window's current choice alone.
  if (id.empty()) return;
  w_warehouse_graphics_father* window = window_;
  Dispatch([window, id] { window->wf_click_space(id); });
  update();
}

// Answers nullptr for every window but the warehouse plan. Positions are in the window's units
// until ToPixels: with the status text at y 1500 the plan ends at 1480 and is 1340 high. The
// canvas is its parent and deletes it.
QWidget* AddModelPicture(WindowView& view) {
  auto* plan_window = dynamic_cast<w_warehouse_graphics_father*>(view.window());
  if (plan_window == nullptr) return nullptr;
  auto* plan = new FloorPlan(*plan_window, view.canvas());
  int bottom = plan_window->st_status != nullptr ? plan_window->st_status->y() - 20
                                                 : plan_window->height() - 200;
  plan->setGeometry(ToPixels(kPlanLeft, kPlanTop, plan_window->width() - 2 * kPlanLeft - 30,
                             bottom - kPlanTop));
  // Puts the plan beneath its sibling widgets on the canvas, so it cannot cover a control it
  // overlaps.
  plan->lower();
  return plan;
}

}  // namespace desktop
