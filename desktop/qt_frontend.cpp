// desktop/qt_frontend.cpp: message boxes, sub-windows, modal dialogs, popups, edit and database
// errors.
#include "desktop/qt_frontend.hpp"

#include <functional>

#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "desktop/dispatch.hpp"
#include "desktop/main_frame.hpp"
#include "desktop/menu_binding.hpp"
#include "desktop/units.hpp"
#include "desktop/window_view.hpp"
#include "platform/db/wait_notice.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/ui/menu.hpp"
#include "platform/ui/registry.hpp"

namespace desktop {

namespace {

// The close box goes to the runtime; the widget closes only when the runtime closed the window.
// A widget whose window the runtime has already let go closes at once.
bool RuntimeOwnsClose(const QPointer<WindowView>& view) {
  return view != nullptr && !view->detached();
}

void RouteClose(QtFrontend& frontend, const QPointer<WindowView>& view, QCloseEvent* event) {
  if (!RuntimeOwnsClose(view)) {
    event->accept();
    return;
  }
  event->ignore();
  frontend.RequestClose(*view->window());
}

class WindowSubWindow : public QMdiSubWindow {
 public:
  WindowSubWindow(QtFrontend& frontend, WindowView& view) : frontend_(frontend), view_(&view) {}

 protected:
  void closeEvent(QCloseEvent* event) override { RouteClose(frontend_, view_, event); }

 private:
  QtFrontend& frontend_;
  QPointer<WindowView> view_;
};

// A window without a control menu has no close box, and Esc and the window manager's close do
// not close it either: only its own scripts do.
bool ClosesByFrame(const QPointer<WindowView>& view) {
  return !RuntimeOwnsClose(view) || view->window()->control_menu();
}

class WindowDialog : public QDialog {
 public:
  WindowDialog(QtFrontend& frontend, WindowView& view, QWidget* parent)
      : QDialog(parent), frontend_(frontend), view_(&view) {}

  void reject() override {
    if (!RuntimeOwnsClose(view_)) {
      QDialog::reject();
      return;
    }
    if (!ClosesByFrame(view_)) return;
    frontend_.RequestClose(*view_->window());
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (!ClosesByFrame(view_)) {
      event->ignore();
      return;
    }
    RouteClose(frontend_, view_, event);
  }

 private:
  QtFrontend& frontend_;
  QPointer<WindowView> view_;
};

bool HasUnsaved(const rt::ui::Control& control) {
  if (control.kind() == rt::ui::ControlKind::DataWindow) {
    const auto& dw = static_cast<const rt::ui::DataWindow&>(control);
    if (dw.HasView() && (dw.ModifiedCount() + dw.DeletedCount() > 0 || dw.HasPendingEdit())) {
      return true;
    }
  }
  for (const auto& child : control.children()) {
    if (HasUnsaved(*child)) return true;
  }
  return false;
}

QString ItemErrorText(rt::ui::ItemErrorKind kind) {
  using K = rt::ui::ItemErrorKind;
  switch (kind) {
    case K::NotANumber: return QString::fromUtf8("请输入数字。");
    case K::MaskMismatch: return QString::fromUtf8("输入的格式不正确。");
    case K::NotInList: return QString::fromUtf8("请从列表中选择。");
    case K::TooLong: return QString::fromUtf8("输入的内容太长。");
    case K::NotAValue: break;
  }
  return QString::fromUtf8("输入的值无效。");
}

}  // namespace

QtFrontend::QtFrontend(MainFrame* frame) : frame_(frame) {
  rt::db::SetWaitNotice([] {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QGuiApplication::sync();  // on screen now: the wait itself runs no event loop
    // The next turn of the event loop (the command's end, or the box it shows) restores it.
    QTimer::singleShot(0, [] { QGuiApplication::restoreOverrideCursor(); });
  });
}

QtFrontend::~QtFrontend() {
  rt::db::SetWaitNotice(nullptr);
  for (auto& [window, shown] : shown_) {
    if (shown.view) shown.view->Detach();
  }
}

int QtFrontend::MessageBox(const std::string& title, const std::string& text, rt::ui::Icon icon,
                           rt::ui::Buttons buttons, int default_button) {
  if (answer_box) return answer_box(title, text, buttons, default_button);
  QMessageBox box(frame_ != nullptr ? static_cast<QWidget*>(frame_) : nullptr);
  box.setWindowTitle(Q(title));
  box.setText(Q(text));
  switch (icon) {
    case rt::ui::Icon::Information: box.setIcon(QMessageBox::Information); break;
    case rt::ui::Icon::StopSign: box.setIcon(QMessageBox::Critical); break;
    case rt::ui::Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case rt::ui::Icon::Question: box.setIcon(QMessageBox::Question); break;
    case rt::ui::Icon::None: box.setIcon(QMessageBox::NoIcon); break;
  }
  // The runtime's buttons in their order; the answer is the position of the one pressed.
  std::vector<std::pair<QMessageBox::StandardButton, const char*>> order;
  switch (buttons) {
    case rt::ui::Buttons::OK: order = {{QMessageBox::Ok, "确定"}}; break;
    case rt::ui::Buttons::OKCancel: order = {{QMessageBox::Ok, "确定"}, {QMessageBox::Cancel, "取消"}}; break;
    case rt::ui::Buttons::YesNo: order = {{QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}}; break;
    case rt::ui::Buttons::YesNoCancel:
      order = {{QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}, {QMessageBox::Cancel, "取消"}};
      break;
  }
  std::vector<QPushButton*> pushed;
  for (const auto& [standard, caption] : order) {
    QPushButton* b = box.addButton(standard);
    b->setText(QString::fromUtf8(caption));
    pushed.push_back(b);
  }
  int def = std::clamp(default_button, 1, static_cast<int>(pushed.size()));
  box.setDefaultButton(pushed[static_cast<std::size_t>(def - 1)]);
  // The close box answers the last button (no, cancel), or OK when it is the only one.
  box.setEscapeButton(pushed.back());
  box.exec();
  for (std::size_t i = 0; i < pushed.size(); ++i) {
    if (box.clickedButton() == pushed[i]) return static_cast<int>(i) + 1;
  }
  return static_cast<int>(pushed.size());
}

namespace {

// The runtime's frame settings on a dialog: a title bar without system menu or close box for a
// window without a control menu (and a fixed size, as it has no frame to drag), and the middle of
// the screen for a centred one. The runtime names no default button, so Enter on a focused
// button clicks nothing in any dialog.
void ApplyFrame(const rt::ui::Window& window, QDialog& dialog) {
  for (auto* button : dialog.findChildren<QPushButton*>()) button->setAutoDefault(false);
  if (!window.control_menu()) {
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setFixedSize(dialog.size());
  }
  if (window.centered()) {
    QScreen* screen = dialog.parentWidget() != nullptr ? dialog.parentWidget()->screen()
                                                        : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
      QRect area = screen->availableGeometry();
      dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    }
  }
}

}  // namespace

void QtFrontend::PlaceOver(QWidget& dialog, rt::ui::Window* opener) {
  QWidget* over = frame_;
  if (opener != nullptr) {
    auto it = shown_.find(opener);
    if (it != shown_.end() && it->second.host) over = it->second.host;
  }
  if (over == nullptr) return;
  const QPoint centre = over->mapToGlobal(over->rect().center());
  dialog.move(centre - QPoint(dialog.width() / 2, dialog.height() / 2));
}

void QtFrontend::ShowWindow(rt::ui::Window& window) {
  auto it = shown_.find(&window);
  if (it != shown_.end() && it->second.host) {
    QWidget* host = it->second.host;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(host); sub != nullptr && frame_ != nullptr) {
      frame_->mdi()->setActiveSubWindow(sub);
    }
    host->show();
    host->raise();
    host->activateWindow();
    return;
  }
  auto* view = new WindowView(window);
  Shown shown;
  shown.view = view;
  shown.modal = window.modal();
  QWidget* parent = frame_ != nullptr ? static_cast<QWidget*>(frame_) : nullptr;
  if (window.modal() || window.popup()) {
    auto* dialog = new WindowDialog(*this, *view, parent);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    dialog->setWindowTitle(Q(window.title()));
    dialog->resize(view->ClientSize() + QSize(4, 4));
    QObject::connect(view, &WindowView::titleChanged, dialog, &QDialog::setWindowTitle);
    ApplyFrame(window, *dialog);
    if (window.popup()) PlaceOver(*dialog, window.opener());
    shown.host = dialog;
  } else if (frame_ != nullptr) {
    auto* sub = new WindowSubWindow(*this, *view);
    frame_->AddWindow(*sub, *view);
    shown.host = sub;
  } else {
    view->setWindowTitle(Q(window.title()));
    view->resize(view->ClientSize());
    QObject::connect(view, &WindowView::titleChanged, view, &QWidget::setWindowTitle);
    view->show();
    shown.host = view;
  }
  shown_[&window] = shown;
  if (!window.modal()) shown.host->show();
}

void QtFrontend::RunModal(rt::ui::Window& window) {
  auto it = shown_.find(&window);
  if (it == shown_.end()) {
    ShowWindow(window);
    it = shown_.find(&window);
  }
  auto* dialog = qobject_cast<QDialog*>(it->second.host.data());
  if (dialog == nullptr) return;
  // Closed inside its own open, or by a script before the run: nothing to run.
  if (!window.is_open()) return;
  dialog->setModal(true);
  dialog->exec();
}

void QtFrontend::CloseWindow(rt::ui::Window& window) {
  auto it = shown_.find(&window);
  if (it == shown_.end()) {
    ScheduleDestroyClosed();
    return;
  }
  Shown shown = it->second;
  shown_.erase(it);
  if (shown.view) shown.view->Detach();
  if (QWidget* host = shown.host) {
    if (auto* dialog = qobject_cast<QDialog*>(host)) {
      dialog->done(0);
    } else if (auto* sub = qobject_cast<QMdiSubWindow*>(host); sub != nullptr && frame_ != nullptr) {
      frame_->mdi()->removeSubWindow(sub);
    }
    host->hide();
    // Later: the widget whose signal closed the window may still be on the stack.
    host->deleteLater();
  }
  ScheduleDestroyClosed();
}

void QtFrontend::PopupMenu(rt::ui::Menu& menu, int, int) {
  QMenu popup(frame_ != nullptr ? static_cast<QWidget*>(frame_) : nullptr);
  auto* binding = new MenuBinding(menu, &popup);
  popup.exec(QCursor::pos());
  binding->Release();
}

void QtFrontend::ItemError(rt::ui::DataWindow& control, long, const std::string& column,
                           const std::string& text, rt::ui::ItemErrorKind kind) {
  QString label = Q(column);
  std::optional<std::string> date_form;
  if (control.HasView()) {
    int index = control.view().def().ColumnIndex(column);
    if (index >= 0) {
      const rt::ColumnDef& col = control.view().def().columns[static_cast<std::size_t>(index)];
      if (!col.label.empty()) label = Q(col.label);
      // A date that names no day is told as one that does not parse: the form the cell takes.
      if (kind == rt::ui::ItemErrorKind::MaskMismatch) date_form = DateFormMessage(col);
    }
  }
  QString message = date_form ? Q(*date_form) : label + QString::fromUtf8("：") + ItemErrorText(kind);
  if (answer_box) {
    answer_box("提示", S(message), rt::ui::Buttons::OK, 1);
    return;
  }
  QMessageBox::warning(frame_, QString::fromUtf8("提示"), message);
}

void QtFrontend::DatabaseError(rt::ui::DataWindow&, long code, const std::string& text) {
  QString message = QString::fromUtf8("数据库错误 (%1)：\n").arg(code) + Q(text);
  if (answer_box) {
    answer_box("数据库错误", S(message), rt::ui::Buttons::OK, 1);
    return;
  }
  QMessageBox::critical(frame_, QString::fromUtf8("数据库错误"), message);
}

bool QtFrontend::RequestClose(rt::ui::Window& window) {
  if (!window.is_open()) return true;
  rt::ui::Window* target = &window;
  if (window.HasEvent("ue_close")) {
    // The window's own close command asks about its unsaved changes.
    Dispatch([target] { target->TriggerEvent("ue_close"); });
  } else {
    Dispatch([target] {
      if (HasUnsaved(*target) &&
          rt::ui::MessageBox("提示", "数据已修改，是否放弃修改?", rt::ui::Icon::Question,
                             rt::ui::Buttons::YesNo, 2) != 1) {
        return;
      }
      rt::ui::Close(*target);
    });
  }
  return shown_.find(&window) == shown_.end();
}

bool QtFrontend::RequestCloseAll() {
  auto windows = rt::ui::WindowRegistry::Instance().OpenWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (!RequestClose(**it)) return false;
  }
  return true;
}

WindowView* QtFrontend::View(const rt::ui::Window& window) const {
  auto it = shown_.find(&window);
  return it == shown_.end() ? nullptr : it->second.view.data();
}

QWidget* QtFrontend::Host(const rt::ui::Window& window) const {
  auto it = shown_.find(&window);
  return it == shown_.end() ? nullptr : it->second.host.data();
}

}  // namespace desktop
