// tests/desktop/desktop_fixture.cpp: the offscreen application, the started program, pictures.
#include "desktop_fixture.hpp"

#include <cstdlib>
#include <set>

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include "desktop/dispatch.hpp"
#include "desktop/dw_binding.hpp"
#include "desktop/dw_form.hpp"
#include "desktop/dw_grid.hpp"
#include "desktop/menu_binding.hpp"
#include "desktop/program.hpp"
#include "desktop/window_view.hpp"
#include "host/db/database.hpp"
#include "host/frame/print_service.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/registry.hpp"

namespace {

// One QApplication for the whole run, on the offscreen platform unless one was chosen.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Qt picks its platform while the QApplication is constructed, so the variable has to be set
    // first; a value already in the environment is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication refers to argc and argv for its whole life, so these are static and outlive
    // this call.
    static int argc = 1;
    static char name[] = "test_desktop";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    desktop::SetUpFonts(*app_);
    desktop::SetUpLanguage(*app_);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

// GoogleTest takes ownership of the environment; the constant exists so that the registration runs
// during static initialisation, before the tests start.
const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

// The order matters: the box answers are in place before the login and the start, and the frame is
// built from the menu of an application that has started. A failed ASSERT ends the method early
// and skips the test body, but TearDown still runs on whatever was made.
void DesktopTest::SetUp() {
  // An exception inside a script is a test failure, not a box nobody answers.
  desktop::SetErrorReporter([](const char* what) { ADD_FAILURE() << "script threw: " << what; });
  frontend.answer_box = [this](const std::string& title, const std::string& text,
                               rt::ui::Buttons, int default_button) {
    boxes.push_back({title, text});
    // Answers are used up from the front: with {1, 1} the first two boxes get 1 and the third
    // falls back to its default button.
    if (!scripted_answers.empty()) {
      int answer = scripted_answers.front();
      scripted_answers.erase(scripted_answers.begin());
      return answer;
    }
    return default_button;
  };
  ASSERT_EQ(host::OpenDatabase(sqlca, ":memory:"), 0) << sqlca.SQLErrText;
  app = std::make_unique<host::Application>(frontend, desktop::ModuleWindows());
  // The demo's clerk1 with the demo password the README names, through the program's own login.
  app->SetLogin([](host::Credentials& asked) {
    asked.password = "clerk1-demo";
    return true;
  });
  ASSERT_EQ(app->StartConnected("clerk1"), 0);
  frame = std::make_unique<desktop::MainFrame>(frontend, app->menu());
  frontend.SetFrame(frame.get());
  printing = std::make_unique<desktop::QtPrintService>(frame.get());
  SetPrintService(printing.get());
  frame->show();
  Settle();
}

// Takes things down against the order of SetUp: the windows close while the frame, the front end
// and the database still exist, and the raw pointers to the frame and the print service are
// withdrawn before their objects go. Closing runs through Dispatch, so a script that throws on
// close reaches the error reporter and the rest of the teardown goes on.
void DesktopTest::TearDown() {
  desktop::Dispatch([] { rt::ui::WindowRegistry::Instance().CloseAll(); });
  Settle();
  // The frame is null when SetUp stopped at one of its ASSERTs.
  if (frame) frame->ReleaseMenu();
  SetPrintService(nullptr);
  frontend.SetFrame(nullptr);
  frame.reset();
  app.reset();  // disconnects sqlca
  Settle();
}

rt::ui::Window* DesktopTest::OpenFromMenu(const char* item, const char* class_name) {
  QAction* action = frame->menu_binding()->Action(item);
  if (action == nullptr || !action->isEnabled()) return nullptr;
  action->trigger();
  Settle();
  return rt::ui::FindOpen(class_name);
}

// Toolbar and action are both looked up by their Qt object names, so `name` has to match exactly.
QAction* DesktopTest::Tool(rt::ui::Window& window, const char* name) {
  desktop::WindowView* view = frontend.View(window);
  auto* bar = view != nullptr ? view->findChild<QToolBar*>("ole_1") : nullptr;
  return bar != nullptr ? bar->findChild<QAction*>(name) : nullptr;
}

void DesktopTest::Settle(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    // processEvents alone leaves deferred deletes queued when no event loop is running, so they
    // are sent explicitly. Several rounds are run because handling one event can post another; 20
    // is the limit in milliseconds for a round, not a wait.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

// Goes from the window's view to the control's binding and on to its presenter. The answer is null
// when the window has no view, the control is not a data view, or it is presented as a form, which
// Form finds the same way.
desktop::DwGrid* DesktopTest::Grid(rt::ui::Window& window, rt::ui::Control& dw) {
  desktop::WindowView* view = frontend.View(window);
  if (view == nullptr) return nullptr;
  auto* binding = dynamic_cast<desktop::DataWindowBinding*>(view->BindingOf(dw));
  return binding != nullptr ? qobject_cast<desktop::DwGrid*>(binding->presenter()) : nullptr;
}

desktop::DwForm* DesktopTest::Form(rt::ui::Window& window, rt::ui::Control& dw) {
  desktop::WindowView* view = frontend.View(window);
  if (view == nullptr) return nullptr;
  auto* binding = dynamic_cast<desktop::DataWindowBinding*>(view->BindingOf(dw));
  return binding != nullptr ? qobject_cast<desktop::DwForm*>(binding->presenter()) : nullptr;
}

QImage DesktopTest::Picture(rt::ui::Window& window, const std::string& name) {
  QWidget* host = frontend.Host(window);
  if (host == nullptr) return QImage();
  Settle();
  QImage image = host->grab().toImage();
  image.save(QString::fromStdString("desktop-" + name + ".png"), "PNG");
  return image;
}

void DesktopTest::DoubleClick(QWidget* widget, QPoint pos) {
  QWindow* window = widget->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  // The click goes to the native window rather than to `widget`, so Qt picks the receiver for each
  // press anew; the position therefore travels through global into window coordinates.
  QTest::mouseDClick(window, Qt::LeftButton, {}, window->mapFromGlobal(widget->mapToGlobal(pos)));
}

bool DesktopTest::InSight(rt::ui::Window& window, QTableView& table, const QModelIndex& index) {
  // Two viewports can hide a cell: the table's own and the scroll area around the window's
  // content. visualRect is in the table's viewport coordinates, so the second check compares both
  // rectangles in global ones. A cell that is cut off at an edge counts as not in sight.
  const QRect cell = table.visualRect(index);
  if (!cell.isValid() || !table.viewport()->rect().contains(cell)) return false;
  desktop::WindowView* view = frontend.View(window);
  auto* scroll = view != nullptr ? view->findChild<QScrollArea*>() : nullptr;
  if (scroll == nullptr) return false;
  const QRect seen(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
  return seen.contains(QRect(table.viewport()->mapToGlobal(cell.topLeft()), cell.size()));
}

std::string DesktopTest::Scalar(const std::string& sql) {
  rt::Value value = rt::Value::Null(rt::Type::String);
  // Any nonzero result gives "", so a test that expects some text fails when the row is not there.
  if (sqlca.SelectInto(sql, {}, {&value}) != 0) return "";
  return value.ToText();
}

::testing::AssertionResult NotBlank(const QImage& image) {
  if (image.isNull() || image.width() < 10 || image.height() < 10) {
    return ::testing::AssertionFailure() << "no picture";
  }
  QRgb background = image.pixel(0, 0);
  std::set<QRgb> colours;
  long differ = 0;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) {
      QRgb p = image.pixel(x, y);
      // Two colours are enough to pass, so the set stops growing at 64 and stays small on rich
      // pictures.
      if (colours.size() < 64) colours.insert(p);
      if (p != background) ++differ;
    }
  }
  // Counts what the loops visit, rounding up: a width of 5 samples x = 0, 2 and 4, which is (5 +
  // 1) / 2 = 3.
  long sampled = static_cast<long>((image.width() + 1) / 2) * ((image.height() + 1) / 2);
  if (colours.size() < 2) return ::testing::AssertionFailure() << "one colour only";
  // At least one sampled pixel in a hundred has to differ: an 800 by 600 picture gives 120000
  // samples and needs 1200.
  if (differ * 100 < sampled) {
    return ::testing::AssertionFailure() << "only " << differ << " of " << sampled
                                         << " sampled pixels differ from the background";
  }
  return ::testing::AssertionSuccess() << colours.size() << " colours";
}
