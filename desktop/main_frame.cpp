// desktop/main_frame.cpp: menu bar, MDI area, sub-windows and the frame's close.
#include "desktop/main_frame.hpp"

#include <algorithm>

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "desktop/menu_binding.hpp"
#include "desktop/qt_frontend.hpp"
#include "desktop/units.hpp"
#include "desktop/window_view.hpp"

namespace desktop {

MainFrame::MainFrame(QtFrontend& frontend, rt::ui::Menu& menu) : frontend_(frontend) {
  setObjectName("main_frame");
  setWindowTitle(QString::fromUtf8("仓储管理系统"));
  mdi_ = new QMdiArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  menu_binding_ = new MenuBinding(menu, menuBar());
  resize(1400, 900);
}

MainFrame::~MainFrame() { ReleaseMenu(); }

void MainFrame::ReleaseMenu() {
  if (menu_binding_ != nullptr) menu_binding_->Release();
}

void MainFrame::AddWindow(QMdiSubWindow& sub, WindowView& view) {
  sub.setWidget(&view);
  sub.setAttribute(Qt::WA_DeleteOnClose, false);
  mdi_->addSubWindow(&sub);
  auto fit = [this, &sub, &view] {
    if (sub.isMaximized()) return;  // a maximised window keeps the area's size
    // The frame around the client area is the sub-window's own (title bar and borders). A
    // window larger than the area opens as large as the area, wholly in sight with its title
    // bar and close box; its canvas scrolls.
    QSize frame = sub.size() - sub.contentsRect().size();
    if (frame.isEmpty() || frame.width() < 0) frame = QSize(8, 30);
    sub.resize((view.ClientSize() + frame).boundedTo(mdi_->viewport()->size()));
  };
  sub.setWindowTitle(view.window() != nullptr ? Q(view.window()->title()) : QString());
  sub.show();
  fit();
  if (view.window() != nullptr) {
    // At the window's own position, moved up or left as far as needed (never past the area's
    // corner) so that the whole window is in sight: a window reaching below the area hides its
    // bottom rows and buttons behind the area's edge.
    QSize area = mdi_->viewport()->size();
    int x = ToPixels(view.window()->x()), y = ToPixels(view.window()->y());
    x = std::max(0, std::min(x, area.width() - sub.width()));
    y = std::max(0, std::min(y, area.height() - sub.height()));
    sub.move(x, y);
  }
  QObject::connect(&view, &WindowView::titleChanged, &sub, &QWidget::setWindowTitle);
  QObject::connect(&view, &WindowView::sizeChanged, &sub, fit);
}

void MainFrame::closeEvent(QCloseEvent* event) {
  if (!frontend_.RequestCloseAll()) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace desktop
