// desktop/page_view.hpp: a print-layout data view shown as paper: the page model's pages drawn
// one at a time, at a zoom.
//
// On the print preview (w_dw_print_preview and the windows extending it) the window's model keeps
// the pages, the page shown and the zoom, and its page text st_page changes with each of them, so
// this view repaints on that text's notices; an orientation choice may leave the text as it was,
// so the orientation buttons' notices repaint it too, once the window has laid the pages out. Elsewhere it lays the view out itself and shows the
// first page at full size. It draws only; nothing here pages, zooms or prints by itself.
#pragma once

#include <vector>

#include "desktop/dw_presenter.hpp"
#include "platform/dataview/print_layout.hpp"
#include "platform/ui/control.hpp"

class QScrollArea;
class w_dw_print_preview;

namespace desktop {

class PageCanvas;

class PageView : public DwPresenter, private rt::ui::ControlObserver {
  Q_OBJECT
 public:
  PageView(DataWindowGetter target, QWidget* parent);
  ~PageView() override;

  void Reset() override;
  void CellChanged(long, int) override {}
  void SyncCurrent() override {}
  void Release() override;

  const rt::PageModel& pages() const;
  int page() const;  // 1-based; 0 none
  int zoom() const;  // percent
  QSize PageSizePixels() const;

 private:
  void ControlChanged(rt::ui::Control& control, rt::ui::Change change) override;
  void Refresh();
  w_dw_print_preview* Preview() const;

  QScrollArea* scroll_;
  PageCanvas* canvas_;
  std::vector<rt::ui::Control*> watched_;  // borrowed: page text and orientation buttons
  rt::PageModel own_;                   // the layout when no preview window keeps one
};

}  // namespace desktop
