// platform/ui/frontend.hpp: the one interface through which every message box, shown window,
// modal run, close and popup goes; desktop implements it with widgets, tests with headless.hpp.
//
// Models report, the front end shows: the runtime decides what happens and asks the front end only
// to show it or to ask the clerk. Without a front end installed every call fails loudly
// (std::logic_error), so a forgotten SetFrontend never passes silently.
#pragma once

#include <string>

namespace rt::ui {

class Window;
class Menu;
class DataWindow;

enum class Icon { None, Information, StopSign, Exclamation, Question };
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };

// Why AcceptText refused a text (itemerror answered 0).
enum class ItemErrorKind { NotANumber, MaskMismatch, NotInList, TooLong, NotAValue };

class Frontend {
 public:
  virtual ~Frontend() = default;

  // Asks the clerk; answers the number of the button chosen, 1-based in the order of `buttons`
  // (YesNo: 1 yes, 2 no). Texts may hold tabs and line breaks. default_button is 1-based.
  virtual int MessageBox(const std::string& title, const std::string& text, Icon icon,
                         Buttons buttons, int default_button) = 0;
  virtual void ShowWindow(Window& window) = 0;
  // Runs a modal window; returns once it has closed (the registry's Close ends the run).
  virtual void RunModal(Window& window) = 0;
  virtual void CloseWindow(Window& window) = 0;
  // Shows a popup menu at (x, y); the clerk's pick is the item's Choose().
  virtual void PopupMenu(Menu& menu, int x, int y) = 0;
  // A typed text was refused and its itemerror script answered 0: the front end may tell the
  // clerk (desktop: a message; headless: a log line, no box).
  virtual void ItemError(DataWindow& control, long row, const std::string& column,
                         const std::string& text, ItemErrorKind kind) = 0;
  // A retrieve or update failed and dberror answered 0: the front end may show the error text.
  virtual void DatabaseError(DataWindow& control, long code, const std::string& text) = 0;
};

// Installs a front end (borrowed) and answers the one installed before (nullptr: the failing
// default); SetFrontend(nullptr) goes back to the failing default.
Frontend* SetFrontend(Frontend* frontend);
Frontend& frontend();

// The runtime's message box: MessageBox("提示", "...", Icon::Question, Buttons::YesNo, 2).
int MessageBox(const std::string& title, const std::string& text, Icon icon = Icon::Information,
               Buttons buttons = Buttons::OK, int default_button = 1);

}  // namespace rt::ui
