// desktop/dw_binding.hpp: the data-view control's binding: picks the presenter for the view's
// style (grid, freeform, print layout) and hands it the engine's and the control's notices.
//
// The control may change its view (SetDataObject, ShareData): the presenter is made again for the
// new one. The engine's observer is moved to the new view; the old one is told only when it still
// exists (a view of another control on this window), since a replaced view is already freed.
#pragma once

#include <QPointer>

#include "desktop/control_binding.hpp"
#include "desktop/dw_presenter.hpp"
#include "platform/dataview/data_view.hpp"
#include "platform/ui/data_window.hpp"

class QFrame;

namespace desktop {

class DataWindowBinding : public ControlBinding, private rt::DataViewObserver {
 public:
  DataWindowBinding(rt::ui::DataWindow& dw, QWidget* parent, WindowView& view);
  ~DataWindowBinding() override;

  rt::ui::DataWindow* dw() const { return static_cast<rt::ui::DataWindow*>(control()); }
  DwPresenter* presenter() const { return presenter_; }
  QWidget* FocusWidget() override;
  void Detach() override;

 protected:
  void ApplyText() override;
  void ApplyState() override;
  void ApplyContent() override;
  void ApplyEnabled() override;

 private:
  // rt::DataViewObserver
  void RowsReset() override;
  void RetrieveEnded(const rt::RetrieveCount&) override {}  // the count is not needed
  void RowInserted(long row) override;
  void RowAboutToBeRemoved(long row) override;
  void ItemChanged(long row, int column) override;

  void Observe();      // follows the control's current view
  void Rebuild();      // a presenter for the view's style
  void ScheduleReset();
  bool ViewIsLive(const rt::DataView* view) const;

  QFrame* frame_;
  QPointer<DwPresenter> presenter_;
  rt::DataView* observed_ = nullptr;           // borrowed; see the head comment
  const rt::ViewDef* shown_def_ = nullptr;     // the definition the presenter was made for
  bool reset_pending_ = false;
};

}  // namespace desktop
