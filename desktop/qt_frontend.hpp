// desktop/qt_frontend.hpp: the runtime's Frontend with Qt widgets.
//
// Message boxes are QMessageBox (title, text, icon, buttons, default button; the answer is the
// 1-based button). A shown window is a WindowView in a sub-window of the main frame, or in a
// QDialog when the window is modal; RunModal runs that dialog and returns once the runtime closed
// the window. CloseWindow lets the view go of the model and frees the widgets later; the model is
// freed by the registry once no script runs (dispatch.hpp). The clerk's close box asks the window
// (its ue_close when it has one, else "数据已修改，是否放弃修改?" over unsaved rows) before closing.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <QPointer>

#include "platform/ui/frontend.hpp"
#include "platform/ui/window.hpp"

class QWidget;
class QDialog;
class QMdiSubWindow;

namespace desktop {

class MainFrame;
class WindowView;

class QtFrontend : public rt::ui::Frontend {
 public:
  // Shows the wait cursor while a statement waits for another program's write lock, until the
  // command that waited gives the event loop back (or shows a box).
  explicit QtFrontend(MainFrame* frame = nullptr);
  ~QtFrontend() override;
  void SetFrame(MainFrame* frame) { frame_ = frame; }

  int MessageBox(const std::string& title, const std::string& text, rt::ui::Icon icon,
                 rt::ui::Buttons buttons, int default_button) override;
  void ShowWindow(rt::ui::Window& window) override;
  void RunModal(rt::ui::Window& window) override;
  void CloseWindow(rt::ui::Window& window) override;
  void PopupMenu(rt::ui::Menu& menu, int x, int y) override;
  void ItemError(rt::ui::DataWindow& control, long row, const std::string& column,
                 const std::string& text, rt::ui::ItemErrorKind kind) override;
  void DatabaseError(rt::ui::DataWindow& control, long code, const std::string& text) override;

  // The clerk asked to close the window (close box, the frame's end). True when it closed.
  bool RequestClose(rt::ui::Window& window);
  // Closes every open window as the clerk would, last opened first; false when one stayed.
  bool RequestCloseAll();

  WindowView* View(const rt::ui::Window& window) const;  // nullptr when not shown
  QWidget* Host(const rt::ui::Window& window) const;      // the sub-window or dialog

  // Tests and unattended runs answer message boxes here instead of showing them; the hook gets
  // the box and answers the button. Empty: boxes are shown.
  std::function<int(const std::string& title, const std::string& text, rt::ui::Buttons buttons,
                    int default_button)>
      answer_box;

 private:
  // Centres a popup's dialog over the window that opened it (the frame when none is shown).
  void PlaceOver(QWidget& dialog, rt::ui::Window* opener);
  struct Shown {
    QPointer<WindowView> view;
    QPointer<QWidget> host;   // QMdiSubWindow, QDialog or a top-level QWidget
    bool modal = false;
  };
  MainFrame* frame_;  // borrowed; may be null (windows are then top-level)
  std::map<const rt::ui::Window*, Shown> shown_;
};

}  // namespace desktop
