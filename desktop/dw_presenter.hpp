// desktop/dw_presenter.hpp: what a data-view control's widget does for its binding, whatever its
// style: grid (dw_grid), freeform form (dw_form) or print layout (page_view).
//
// The binding (dw_binding.hpp) hears the engine's and the control's notices and tells the
// presenter; the presenter sends the clerk's input to the control it gets from its getter, which
// answers nullptr once the window has closed.
#pragma once

#include <QWidget>

#include "desktop/editor_support.hpp"

namespace desktop {

class DwPresenter : public QWidget {
  Q_OBJECT
 public:
  DwPresenter(DataWindowGetter target, QWidget* parent) : QWidget(parent), target_(std::move(target)) {}
  rt::ui::DataWindow* dw() const { return target_(); }
  const DataWindowGetter& target() const { return target_; }

  virtual void Reset() = 0;                    // rows replaced, inserted or removed
  virtual void CellChanged(long row, int column) = 0;  // 1-based, as the engine counts
  virtual void SyncCurrent() = 0;              // current row, column or selection moved
  virtual void PendingChanged() {}             // the pending edit was set, placed or dropped
  virtual void PropertiesChanged() { Reset(); }  // Modify: colours, visibility, protection
  virtual QWidget* FocusTarget() { return this; }
  // The window is closing: stop observing anything of the model (the control itself is let go
  // by the binding).
  virtual void Release() {}

 private:
  DataWindowGetter target_;
};


}  // namespace desktop
