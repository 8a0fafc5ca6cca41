// desktop/main_frame.hpp: the host's main frame: the menu m_main on a menu bar, an MDI area for
// the workflow windows, and a close that asks every open window first.
#pragma once

#include <QMainWindow>

#include "platform/ui/menu.hpp"

class QMdiArea;
class QMdiSubWindow;

namespace desktop {

class MenuBinding;
class QtFrontend;
class WindowView;

class MainFrame : public QMainWindow {
  Q_OBJECT
 public:
  MainFrame(QtFrontend& frontend, rt::ui::Menu& menu);
  ~MainFrame() override;

  QMdiArea* mdi() const { return mdi_; }
  MenuBinding* menu_binding() const { return menu_binding_; }
  // Puts a sub-window holding a window's view in the MDI area, at the window's position and size.
  void AddWindow(QMdiSubWindow& sub, WindowView& view);
  void ReleaseMenu();  // the menu is going away before the frame

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QtFrontend& frontend_;  // borrowed: the program's front end outlives the frame
  QMdiArea* mdi_;
  MenuBinding* menu_binding_;
};

}  // namespace desktop
