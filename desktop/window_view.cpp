// desktop/window_view.cpp: building a window's widgets, stacking, focus both ways, the timer.
#include "desktop/window_view.hpp"

#include <algorithm>

#include <QApplication>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "desktop/control_binding.hpp"
#include "desktop/control_factory.hpp"
#include "desktop/dispatch.hpp"
#include "desktop/floor_plan.hpp"
#include "desktop/units.hpp"

namespace desktop {

namespace {

// The window itself: its title goes to the frame around the view, its size to the canvas.
class WindowBinding : public ControlBinding {
 public:
  WindowBinding(rt::ui::Window& window, QWidget* canvas, WindowView& view)
      : ControlBinding(window, canvas, view) {}
  QWidget* ChildContainer() override { return widget(); }
  bool PlacedByModel() const override { return false; }

 protected:
  void ApplyGeometry() override { view().WindowGeometryChanged(); }
  void ApplyText() override { view().WindowTitleChanged(); }
  void ApplyState() override { view().WindowTimerChanged(); }
  void ApplyVisible() override {}
  void ApplyEnabled() override { widget()->setEnabled(control()->enabled()); }
  void ApplyFocus() override {}
};

}  // namespace

WindowView::WindowView(rt::ui::Window& window, QWidget* parent)
    : QWidget(parent), window_(&window), own_size_(window.width(), window.height()) {
  setObjectName(Q(window.class_name()));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(false);
  canvas_ = new QWidget;
  canvas_->setObjectName("canvas");
  canvas_->setFont(ToQFont(rt::Font{}));
  scroll_->setWidget(canvas_);
  layout->addWidget(scroll_);

  auto* root = new WindowBinding(window, canvas_, *this);
  by_control_.insert(&window, root);
  by_widget_.insert(canvas_, root);
  bindings_.emplace_back(root);
  BuildChildren(window, *root);
  for (auto& b : bindings_) {
    if (b) b->RefreshAll();
  }
  Restack(&window);
  picture_ = AddModelPicture(*this);

  connect(&timer_, &QTimer::timeout, this, [this] {
    if (window_ != nullptr) Dispatch([this] { window_->TriggerEvent("timer"); });
  });
  connect(qApp, &QApplication::focusChanged, this, &WindowView::OnFocusChanged);
}

WindowView::~WindowView() { Detach(); }

void WindowView::Detach() {
  if (window_ == nullptr) return;
  timer_.stop();
  if (auto* plan = qobject_cast<FloorPlan*>(picture_.data())) plan->Release();
  disconnect(qApp, &QApplication::focusChanged, this, &WindowView::OnFocusChanged);
  for (auto& b : bindings_) {
    if (b) b->Detach();
  }
  window_ = nullptr;
}

ControlBinding* WindowView::Build(rt::ui::Control& control, QWidget* parent) {
  ControlBinding* binding = CreateBinding(control, parent, *this);
  if (binding == nullptr) return nullptr;
  by_control_.insert(&control, binding);
  by_widget_.insert(binding->widget(), binding);
  bindings_.emplace_back(binding);
  BuildChildren(control, *binding);
  return binding;
}

void WindowView::BuildChildren(rt::ui::Control& control, ControlBinding& binding) {
  for (const auto& child : control.children()) {
    QWidget* container = binding.ChildContainer();
    ControlBinding* built = Build(*child, container != nullptr ? container : binding.widget());
    if (built != nullptr) binding.AdoptChild(*built);
  }
  Restack(&control);
}

void WindowView::Restack(rt::ui::Control* parent) {
  if (parent == nullptr || window_ == nullptr) return;
  std::vector<rt::ui::Control*> children;
  for (const auto& child : parent->children()) children.push_back(child.get());
  // Stable: siblings of equal order keep their creation order, the later one in front.
  std::stable_sort(children.begin(), children.end(),
                   [](auto* a, auto* b) { return a->z_order() < b->z_order(); });
  for (rt::ui::Control* child : children) {
    ControlBinding* b = BindingOf(*child);
    if (b != nullptr && b->widget() != nullptr && b->PlacedByModel()) b->widget()->raise();
  }
  // A text never draws over a data view it overlaps (the single-view frame's row counter lies
  // inside the memo window's stretched list): the list and its scroll bars stay whole, and every
  // control keeps the place the window gave it.
  using rt::ui::ControlKind;
  for (rt::ui::Control* text : children) {
    ControlBinding* t = BindingOf(*text);
    if (text->kind() != ControlKind::StaticText || t == nullptr || t->widget() == nullptr) continue;
    const QRect place(text->x(), text->y(), text->width(), text->height());
    for (rt::ui::Control* list : children) {
      ControlBinding* l = BindingOf(*list);
      if (list->kind() != ControlKind::DataWindow || l == nullptr || l->widget() == nullptr) continue;
      if (place.intersects(QRect(list->x(), list->y(), list->width(), list->height()))) {
        t->widget()->stackUnder(l->widget());
      }
    }
  }
}

ControlBinding* WindowView::BindingOf(const rt::ui::Control& control) const {
  return by_control_.value(&control, nullptr);
}

QSize WindowView::ClientSize() const {
  if (window_ == nullptr) return canvas_->size();
  return QSize(ToPixels(window_->width()), ToPixels(window_->height()));
}

QSize WindowView::sizeHint() const { return ClientSize(); }

void WindowView::WindowTitleChanged() {
  if (window_ != nullptr) emit titleChanged(Q(window_->title()));
}

void WindowView::WindowGeometryChanged() {
  canvas_->setFixedSize(ClientSize());
  if (!following_room_) emit sizeChanged();
}

void WindowView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (window_ == nullptr || window_->modal()) return;
  const int width = std::max(own_size_.width(), ToUnits(event->size().width()));
  const int height = std::max(own_size_.height(), ToUnits(event->size().height()));
  if (width == window_->width() && height == window_->height()) return;
  following_room_ = true;
  rt::ui::Window* window = window_;
  Dispatch([window, width, height] {
    window->Resize(width, height);
    window->TriggerEvent("resize", {0, width, height});
  });
  following_room_ = false;
}

void WindowView::WindowTimerChanged() {
  if (window_ == nullptr) return;
  double seconds = window_->timer_interval();
  if (seconds <= 0) {
    timer_.stop();
  } else {
    timer_.start(static_cast<int>(seconds * 1000));
  }
}

void WindowView::OnFocusChanged(QWidget* old_widget, QWidget* now) {
  if (window_ == nullptr || now == nullptr || !isAncestorOf(now)) return;
  // The nearest widget up the parents that shows a control: an editor inside a data view
  // counts as the data view.
  for (QWidget* w = now; w != nullptr && w != this; w = w->parentWidget()) {
    ControlBinding* b = by_widget_.value(w, nullptr);
    if (b == nullptr || b->control() == nullptr) continue;
    rt::ui::Control* control = b->control();
    if (control == window_) return;
    if (window_->GetFocus() != control) Dispatch([control] { control->SetFocus(); });
    return;
  }
}

}  // namespace desktop
