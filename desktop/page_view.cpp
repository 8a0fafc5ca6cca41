// desktop/page_view.cpp: drawing the preview's current page at its zoom.
#include "desktop/page_view.hpp"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "desktop/page_painter.hpp"
#include "host/frame/w_dw_print_preview.hpp"

namespace desktop {

// Shows one page of a print layout on a grey ground inside a scroll area. Pages, page number and
// zoom come from the preview window when there is one, otherwise from the view's own layout at
// 100%. Reset lays that own layout out anew, and Refresh then resizes the canvas and schedules its
// paint, which reads the same values again. Observed controls of the preview window lead to
// Refresh as well, until Release stops watching them.
class PageCanvas : public QWidget {
 public:
  explicit PageCanvas(PageView& view) : view_(view) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    const rt::PageModel& model = view_.pages();
    QSize size = view_.PageSizePixels();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(kGap, kGap);
    // Derived from the rounded pixel width, so the drawing matches the canvas size: 8000 units
    // shown 768 pixels wide give 0.096. The lower bound of 1 avoids dividing by zero for an empty
    // model.
    double scale = static_cast<double>(size.width()) / std::max(1, model.page_width);
    painter.scale(scale, scale);
    int page = view_.page();
    // Page numbers start at 1 and the vector at 0. Page 0, or one past the end, shows a blank
    // white sheet.
    if (page >= 1 && page <= static_cast<int>(model.pages.size())) {
      PaintPage(painter, model, model.pages[static_cast<std::size_t>(page - 1)]);
    } else {
      painter.fillRect(QRect(0, 0, model.page_width, model.page_height), Qt::white);
    }
  }

 public:
  static constexpr int kGap = 12;

 private:
  PageView& view_;
};

PageView::PageView(DataWindowGetter target, QWidget* parent) : DwPresenter(std::move(target), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  canvas_ = new PageCanvas(*this);
  scroll_->setWidget(canvas_);
  layout->addWidget(scroll_);
  if (w_dw_print_preview* preview = Preview()) {
    // st_page goes in first because ControlChanged takes the front of watched_ for the page text.
    for (rt::ui::Control* control :
         {static_cast<rt::ui::Control*>(preview->st_page), static_cast<rt::ui::Control*>(preview->rb_1),
          static_cast<rt::ui::Control*>(preview->rb_2), static_cast<rt::ui::Control*>(preview->rb_3)}) {
      if (control == nullptr) continue;
      control->AddObserver(this);
      watched_.push_back(control);
    }
  }
  Reset();
}

PageView::~PageView() { Release(); }

void PageView::Release() {
  // Called while the window still exists (the binding's Detach), before the registry frees it.
  for (rt::ui::Control* control : watched_) control->RemoveObserver(this);
  // Emptied so that the destructor's Release does not touch controls already let go.
  watched_.clear();
}

w_dw_print_preview* PageView::Preview() const {
  rt::ui::DataWindow* d = dw();
  if (d == nullptr) return nullptr;
  auto* preview = dynamic_cast<w_dw_print_preview*>(d->window());
  // Another data window on the same preview window does not count as the preview and is laid out
  // on its own.
  return preview != nullptr && preview->dw_print == d ? preview : nullptr;
}

const rt::PageModel& PageView::pages() const {
  if (w_dw_print_preview* preview = Preview()) return preview->wf_pages();
  return own_;
}

int PageView::page() const {
  if (w_dw_print_preview* preview = Preview()) return preview->wf_page();
  return own_.pages.empty() ? 0 : 1;
}

int PageView::zoom() const {
  if (w_dw_print_preview* preview = Preview()) return preview->wf_zoom();
  return 100;
}

QSize PageView::PageSizePixels() const {
  // 100% is the paper's own size on this screen.
  double per_unit = logicalDpiX() / 1000.0 * zoom() / 100.0;
  // At 96 dpi and 150% a unit is 0.144 pixels, so 8000 units become 1152.
  const rt::PageModel& model = pages();
  return QSize(static_cast<int>(model.page_width * per_unit),
               static_cast<int>(model.page_height * per_unit));
}

void PageView::Reset() {
  rt::ui::DataWindow* d = dw();
  // Without a view to lay out, own_ keeps its former pages.
  if (Preview() == nullptr && d != nullptr && d->HasView()) own_ = rt::LayoutPages(d->view());
  Refresh();
}

void PageView::Refresh() {
  QSize size = PageSizePixels();
  // The gap is added on both sides: a page 768 pixels wide needs a canvas of 792.
  canvas_->setFixedSize(size.width() + 2 * PageCanvas::kGap, size.height() + 2 * PageCanvas::kGap);
  canvas_->update();
}

void PageView::ControlChanged(rt::ui::Control& control, rt::ui::Change change) {
  if (change == rt::ui::Change::Text && &control == watched_.front()) {
    Refresh();
  } else if (change == rt::ui::Change::State) {
    // The button changes before its click lays the pages out again: repaint after that.
    QMetaObject::invokeMethod(this, [this] { Refresh(); }, Qt::QueuedConnection);
  }
}

}  // namespace desktop
