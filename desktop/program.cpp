// desktop/program.cpp: starting the application under the Qt front end and ending it cleanly.
#include "desktop/program.hpp"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

#include "desktop/dispatch.hpp"
#include "desktop/login_dialog.hpp"
#include "desktop/main_frame.hpp"
#include "desktop/qt_frontend.hpp"
#include "desktop/qt_print_service.hpp"
#include "desktop/units.hpp"
#include "host/app/application.hpp"
#include "host/frame/print_service.hpp"
#include "host/login/set_password_command.hpp"
#include "outbound/register.hpp"
#include "platform/ui/registry.hpp"
#include "platform/ui/tab.hpp"

namespace desktop {

namespace {

// Runs the desktop program from its arguments to its exit code, with helpers for help text,
// password setting and the default database. RunProgram sets up fonts and language, starts the
// host application with its login, then builds the frame and print service and enters the event
// loop. Timers set before that loop open the requested window and take the screenshot. After the
// loop, windows are closed and shared pointers reset while the objects behind them still exist.
std::string OptionValue(const std::string& arg, const std::string& name) {
  std::string prefix = "--" + name + "=";
  // Only a match at the very start counts: for "open", "--open=w_x" gives "w_x". A different
  // option and an empty value both give "", so callers cannot tell them apart.
  return arg.rfind(prefix, 0) == 0 ? arg.substr(prefix.size()) : std::string();
}

rt::ui::Tab* FirstTab(rt::ui::Control& control) {
  // Searches depth first, so a tab nested inside an earlier child is found before a later sibling
  // that is itself a tab.
  for (const auto& child : control.children()) {
    if (child->kind() == rt::ui::ControlKind::Tab) return static_cast<rt::ui::Tab*>(child.get());
    if (rt::ui::Tab* found = FirstTab(*child)) return found;
  }
  return nullptr;
}

void OpenAtStart(const ProgramOptions& options) {
  Dispatch([&options] {
    rt::ui::Window* window = options.parm.empty()
                                 ? rt::ui::Open(options.open)
                                 : rt::ui::OpenWithParm(options.open, options.parm);
    // Tab pages are selected only for positive numbers; 0 leaves the page the window opened with.
    if (window != nullptr && options.select_tab > 0) {
      if (rt::ui::Tab* tab = FirstTab(*window)) tab->SelectTab(options.select_tab);
    }
  });
}

void SaveScreenshot(const std::string& path, QWidget& frame) {
  // A modal dialog is a top-level widget of its own and would not appear in a grab of the frame.
  QWidget* target = QApplication::activeModalWidget();
  if (target == nullptr) target = &frame;
  target->grab().save(Q(path), "PNG");
}

}  // namespace

ProgramOptions ParseProgramOptions(int argc, const char* const* argv) {
  ProgramOptions options;
  // Starts at 1 to skip the program name. When an option is repeated the last non-empty value
  // wins, and a select-tab value that is not a number becomes 0, which selects nothing.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (auto v = OptionValue(arg, "open"); !v.empty()) options.open = v;
    if (auto v = OptionValue(arg, "parm"); !v.empty()) options.parm = v;
    if (auto v = OptionValue(arg, "select-tab"); !v.empty()) options.select_tab = std::atoi(v.c_str());
    if (auto v = OptionValue(arg, "screenshot"); !v.empty()) options.screenshot = v;
  }
  return options;
}

bool WantsHelp(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help") return true;
  }
  return false;
}

bool WantsSetPassword(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    // Matches by prefix, so the option also counts without "=" and a user name.
    if (std::string(argv[i]).rfind("--set-password", 0) == 0) return true;
  }
  return false;
}

host::StartOptions DesktopStartOptions() {
  host::StartOptions start;
  start.default_database = DefaultDatabase();
  // These names must match the ones ParseProgramOptions reads, without the leading dashes.
  start.own_options = {"open", "parm", "select-tab", "screenshot"};
  return start;
}

int RunSetPassword(int argc, const char* const* argv) {
  // Uses the same start options as a normal run, so both fall back to the same default database.
  return host::RunSetPassword(host::LoadSettings("", argc, argv, DesktopStartOptions()),
                              STDIN_FILENO, STDERR_FILENO);
}

std::string HelpText() {
  return "outbound-desktop: the outbound stock module on its database\n\n"
         "Options:\n" +
         host::SettingsHelp() +
         "  --open=<window>        opens a window at start (with --parm=<text>, --select-tab=<n>)\n"
         "  --screenshot=<png>     with --open: saves a picture of the window, then ends\n\n"
         "Without --database= and without database in the settings file, the program uses\n"
         "outbound-demo.db in the per-user data folder, created with demo data on first start.\n";
}

std::string DefaultDatabase() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // mkpath also succeeds when the folder already exists; an empty result means there is no usable
  // folder.
  if (folder.isEmpty() || !QDir().mkpath(folder)) return std::string();
  return S(QDir(folder).filePath(QStringLiteral("outbound-demo.db")));
}

std::function<void()> ModuleWindows() {
  return [] { RegisterOutboundWindows(); };
}

void SetUpFonts(QApplication& app) {
  InstallFontSubstitutions();
  rt::Font face;  // the runtime's default face, at the size the windows mostly use
  // A negative size is in points, as PageFont also reads it, so this is 9 points.
  face.size = -9;
  app.setFont(ToQFont(face));
}

void SetUpLanguage(QApplication& app) {
  // Qt's own texts (file dialog, print dialog, standard buttons) in the program's language.
  auto* translator = new QTranslator(&app);
  // Qt does not take ownership of an installed translator, so it is parented to the application to
  // live as long as it is needed; one that failed to load is deleted at once.
  if (translator->load(QStringLiteral("qtbase_zh_CN"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

int RunProgram(QApplication& app, int argc, const char* const* argv) {
  SetUpFonts(app);
  SetUpLanguage(app);
  ProgramOptions options = ParseProgramOptions(argc, argv);
  // Declared outside the block so that it outlives the application object and the frame, which are
  // both given a reference to it.
  QtFrontend frontend;
  int rc = 0;
  {
    host::Application application(frontend, ModuleWindows());
    application.SetLogin(LoginDialogPrompt());
    application.SetPasswordPrompt(ServerPasswordPrompt());
    // With nobody at the screen the login (or the server's password) is what shows: a
    // screenshot run pictures that dialog and ends there. It never logs in; once someone has, the window's picture follows.
    bool login_pictured = false;
    int started;
    {
      // The timer's context object: it dies when Start returns, which cancels a timer that has not
      // fired yet, so the login picture cannot be taken later over another window.
      QObject login_shot;
      if (!options.screenshot.empty()) {
        // Armed before Start, because the call does not return while a login dialog is up; the
        // dialog's own event loop fires the timer.
        QTimer::singleShot(options.settle_ms, &login_shot, [&options, &login_pictured] {
          QWidget* login = QApplication::activeModalWidget();
          if (login == nullptr || (login->objectName() != QStringLiteral("login") &&
                                   login->objectName() != QStringLiteral("server_password"))) {
            return;
          }
          login->grab().save(Q(options.screenshot), "PNG");
          login_pictured = true;
          login->close();
        });
      }
      started = application.Start("", argc, argv, DesktopStartOptions());
    }
    // A start that ended because the login was pictured and closed counts as success; any other
    // failed start answers 1.
    if (started != 0) return login_pictured ? 0 : 1;
    MainFrame frame(frontend, application.menu());
    // Set only after Start, so dialogs shown during the start have no frame as parent.
    frontend.SetFrame(&frame);
    QtPrintService printing(&frame);
    PrintService* previous_printing = SetPrintService(&printing);
    frame.show();

    if (!options.open.empty()) {
      if (!options.screenshot.empty()) {
        // Set before the window opens: a modal window's run is a loop of its own.
        QTimer::singleShot(options.settle_ms, &frame, [&options, &frame] {
          SaveScreenshot(options.screenshot, frame);
          // Ends nested loops too, so a modal window still open does not hold up the exit.
          QCoreApplication::exit(0);
        });
      }
      // With zero delay this runs once app.exec() turns, after the frame has been shown.
      QTimer::singleShot(0, &frame, [&options] { OpenAtStart(options); });
    }
    rc = app.exec();

    // Every window closes while its widgets and the front end still exist.
    Dispatch([] { rt::ui::WindowRegistry::Instance().CloseAll(); });
    frame.ReleaseMenu();
    // printing is a local object, so the global service must point elsewhere before the block
    // ends. Locals are destroyed in reverse order, which takes the frame down before the
    // application that owns its menu.
    SetPrintService(previous_printing);
    frontend.SetFrame(nullptr);
  }
  return rc;
}

}  // namespace desktop
