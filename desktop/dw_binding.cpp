// desktop/dw_binding.cpp: presenter choice and the engine's notices.
#include "desktop/dw_binding.hpp"

#include <functional>

#include <QFrame>
#include <QTimer>
#include <QVBoxLayout>

#include "desktop/dw_form.hpp"
#include "desktop/dw_grid.hpp"
#include "desktop/page_view.hpp"
#include "desktop/window_view.hpp"

namespace desktop {

// Connects a data window control to the presenter that draws it inside a frame. Notices from the
// control and from the engine's view meet here: cell, pending-text and current-position changes go
// straight to the presenter, while row changes are gathered into one queued reset. Observe() and
// Rebuild() run at construction and on each content change, so the observed view and the presenter
// follow the control. Detach() must run while the window's model still exists.
DataWindowBinding::DataWindowBinding(rt::ui::DataWindow& dw, QWidget* parent, WindowView& view)
    : ControlBinding(dw, new QFrame(parent), view), frame_(static_cast<QFrame*>(widget())) {
  frame_->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(frame_);
  layout->setContentsMargins(1, 1, 1, 1);
  Observe();
  Rebuild();
}

DataWindowBinding::~DataWindowBinding() {
  DataWindowBinding::Detach();
  // The presenter goes first: its editors may still be told about focus while they are freed.
  delete presenter_;
}

// The observer is taken off before the base class detaches, because ViewIsLive still needs the
// window to search.
void DataWindowBinding::Detach() {
  if (presenter_ != nullptr) presenter_->Release();
  if (observed_ != nullptr && ViewIsLive(observed_)) observed_->RemoveObserver(this);
  observed_ = nullptr;
  ControlBinding::Detach();
}

// The pointer may already dangle, so it is compared by address and not dereferenced. The search
// walks the window's control tree depth first, through tabs and pages, and stops at the first data
// window holding that view.
bool DataWindowBinding::ViewIsLive(const rt::DataView* view) const {
  rt::ui::Window* window = this->view().window();
  if (window == nullptr) return false;
  std::function<bool(const rt::ui::Control&)> holds = [&](const rt::ui::Control& c) {
    if (c.kind() == rt::ui::ControlKind::DataWindow) {
      const auto& d = static_cast<const rt::ui::DataWindow&>(c);
      if (d.HasView() && &d.view() == view) return true;
    }
    for (const auto& child : c.children()) {
      if (holds(*child)) return true;
    }
    return false;
  };
  return holds(*window);
}

void DataWindowBinding::Observe() {
  rt::ui::DataWindow* d = dw();
  rt::DataView* now = d != nullptr && d->HasView() ? &d->view() : nullptr;
  // An unchanged view is left alone, so the binding is not registered twice with it.
  if (now == observed_) return;
  if (observed_ != nullptr && ViewIsLive(observed_)) observed_->RemoveObserver(this);
  observed_ = now;
  if (observed_ != nullptr) observed_->AddObserver(this);
}

void DataWindowBinding::Rebuild() {
  rt::ui::DataWindow* d = dw();
  const rt::ViewDef* def = d != nullptr && d->HasView() ? &d->view().def() : nullptr;
  // The same definition keeps its presenter; a new one is built only when the definition's address
  // differs or no presenter exists.
  if (presenter_ != nullptr && def == shown_def_) return;
  shown_def_ = def;
  delete presenter_;
  presenter_ = nullptr;
  if (def == nullptr) return;
  QPointer<DataWindowBinding> self(this);
  DataWindowGetter target = [self]() -> rt::ui::DataWindow* { return self ? self->dw() : nullptr; };
  switch (def->style) {
    case rt::ViewStyle::Grid: presenter_ = new DwGrid(target, frame_); break;
    case rt::ViewStyle::Freeform: presenter_ = new DwForm(target, frame_); break;
    case rt::ViewStyle::Print: presenter_ = new PageView(target, frame_); break;
  }
  frame_->layout()->addWidget(presenter_);
  presenter_->show();
}

QWidget* DataWindowBinding::FocusWidget() {
  return presenter_ != nullptr ? presenter_->FocusTarget() : frame_;
}

void DataWindowBinding::ApplyText() {
  if (presenter_ != nullptr) presenter_->PendingChanged();
}

void DataWindowBinding::ApplyState() {
  if (presenter_ != nullptr) presenter_->SyncCurrent();
}

void DataWindowBinding::ApplyContent() {
  Observe();
  Rebuild();
  // Content also comes with Modify (colour expressions): repaint now, reset when rows moved.
  if (presenter_ != nullptr) presenter_->PropertiesChanged();
  ScheduleReset();
}

// The form's editors take their enabled state from the control when a cell is shown, so a reset
// carries the change to them.
void DataWindowBinding::ApplyEnabled() {
  ControlBinding::ApplyEnabled();
  ScheduleReset();
}

void DataWindowBinding::ScheduleReset() {
  if (reset_pending_) return;
  reset_pending_ = true;
  // Queued: the notice comes in the middle of an engine call (and maybe of an editor's own
  // signal); the table is rebuilt once the call is through.
  QTimer::singleShot(0, frame_, [this] {
    // Cleared before Reset(), so a notice arriving during the reset can queue another.
    reset_pending_ = false;
    if (control() != nullptr && presenter_ != nullptr) presenter_->Reset();
  });
}

void DataWindowBinding::RowsReset() { ScheduleReset(); }
void DataWindowBinding::RowInserted(long) { ScheduleReset(); }
// The row still exists at this moment; the queued reset reads the rows later.
void DataWindowBinding::RowAboutToBeRemoved(long) { ScheduleReset(); }

void DataWindowBinding::ItemChanged(long row, int column) {
  if (presenter_ != nullptr && control() != nullptr) presenter_->CellChanged(row, column);
}

}  // namespace desktop
