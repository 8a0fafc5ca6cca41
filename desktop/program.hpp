// desktop/program.hpp: the desktop program's start and end around one Qt application: options,
// the application object (settings, database, windows, menu), the frame, the print service, and
// the hidden screenshot run used to look at a window without a person at the screen.
//
// Options beside the host's (--settings=, --database=, --user=, --set-password=, --help); any
// other argument refuses the start:
//   --open=<window class> [--parm=<text>] [--select-tab=<n>]   opens a window at start
//   --screenshot=<png>   with --open: waits for the window to settle, saves the frame (or the
//                        modal dialog in front) to the PNG and ends the program; while the login
//                        dialog (or the server's password dialog) is still up, that dialog is
//                        saved and the program ends there
#pragma once

#include <functional>
#include <string>

#include "host/settings.hpp"

class QApplication;

namespace desktop {

struct ProgramOptions {
  std::string open;        // a window class to open at start
  std::string parm;        // its string parameter
  int select_tab = 0;      // the page to show on the window's first tab control
  std::string screenshot;  // where to save the picture, then end
  int settle_ms = 500;
};

ProgramOptions ParseProgramOptions(int argc, const char* const* argv);

// --help among the arguments, and the text it prints.
bool WantsHelp(int argc, const char* const* argv);
std::string HelpText();

// --set-password=<user> among the arguments: the administrator sets that user's password on the
// terminal (host/login/set_password_command.hpp) and no window opens. RunSetPassword answers the
// exit code; it needs a QCoreApplication for the default database's folder.
bool WantsSetPassword(int argc, const char* const* argv);
int RunSetPassword(int argc, const char* const* argv);

// The start options of the desktop program: the default database and its own options.
host::StartOptions DesktopStartOptions();

// outbound-demo.db in the per-user data folder (made when missing); "" when there is none.
std::string DefaultDatabase();

// The module's window registration when the module library is linked, else nothing.
std::function<void()> ModuleWindows();

// The program's fonts: the CJK fallbacks and the runtime's default face for every widget.
void SetUpFonts(QApplication& app);
// Loads Qt's own translations into Chinese (the file dialog's and the print dialog's texts).
void SetUpLanguage(QApplication& app);

// Runs the program until the clerk closes the frame; answers the exit code.
int RunProgram(QApplication& app, int argc, const char* const* argv);

}  // namespace desktop
