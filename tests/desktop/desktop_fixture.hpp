// tests/desktop/desktop_fixture.hpp: DesktopTest, the fixture of the widget tests.
//
// A QApplication on the offscreen platform (made once for the whole run), and per test: an
// in-memory database with the schema and the demo data, the application object started on it
// with the module's windows and the demo's clerk1 logged in, the Qt front end with its main frame, and the Qt print service.
// Message boxes are answered by the fixture (the default button unless a test scripts one) and
// recorded, so nothing waits for a person.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QModelIndex>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include "desktop/main_frame.hpp"
#include "desktop/qt_frontend.hpp"
#include "desktop/qt_print_service.hpp"
#include "host/app/application.hpp"

class QTableView;

namespace desktop {
class ControlBinding;
class DwGrid;
class DwForm;
}

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Lets queued work run (the tables' resets, deferred deletes).
  static void Settle(int rounds = 5);
  // The presenter of a data-view control of an open window.
  desktop::DwGrid* Grid(rt::ui::Window& window, rt::ui::Control& dw);
  desktop::DwForm* Form(rt::ui::Window& window, rt::ui::Control& dw);
  // Opens the window of a menu item ("m_出库准备") as the clerk does; nullptr when it did not open.
  rt::ui::Window* OpenFromMenu(const char* item, const char* class_name);
  // A tool of the window's toolbar ("btsave", ...); nullptr when the window or tool is not shown.
  QAction* Tool(rt::ui::Window& window, const char* name);
  // Grabs the window's widget (sub-window or dialog) to <build dir>/desktop-<name>.png and
  // answers the picture.
  QImage Picture(rt::ui::Window& window, const std::string& name);
  // A clerk's double click at `pos` of `widget`: two presses and releases through the window
  // system, each delivered to the widget under the pointer at that moment (the second one into
  // an editor the first one opened), close enough to make a double click.
  static void DoubleClick(QWidget* widget, QPoint pos);
  // True when the clerk sees the whole cell: inside its table's viewport and inside the part of
  // the window its sub-window shows.
  bool InSight(rt::ui::Window& window, QTableView& table, const QModelIndex& index);
  // A one-value select over sqlca, as text ("" when no row).
  std::string Scalar(const std::string& sql);

  struct Box {
    std::string title, text;
  };
  std::vector<Box> boxes;          // every message box, in order
  std::vector<int> scripted_answers;  // answers for the next boxes, first first

  desktop::QtFrontend frontend;
  std::unique_ptr<host::Application> app;
  std::unique_ptr<desktop::MainFrame> frame;
  std::unique_ptr<desktop::QtPrintService> printing;
};

// True when the picture is not blank: more than one colour, and a good share of its pixels
// differ from the colour of its top-left corner (the background).
::testing::AssertionResult NotBlank(const QImage& image);
