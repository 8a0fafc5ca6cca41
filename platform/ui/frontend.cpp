// platform/ui/frontend.cpp: the installed front end, and the default that refuses every call.
// The default front end throws on every call that would show something: a program or test
// that forgot SetFrontend fails at the first box instead of passing it silently.
#include "platform/ui/frontend.hpp"

#include <stdexcept>

#include "platform/ui/window.hpp"

namespace rt::ui {

namespace {

// Stands in while no front end is installed: a box or a window with nobody to show it is a bug
// in the program's or the test's set-up, never something to pass over.
class NoFrontend : public Frontend {
 public:
  int MessageBox(const std::string& title, const std::string& text, Icon, Buttons, int) override {
    Fail("message box \"" + title + "\": " + text);
  }
  void ShowWindow(Window& w) override { Fail("show " + w.class_name()); }
  void RunModal(Window& w) override { Fail("modal " + w.class_name()); }
  void CloseWindow(Window&) override {}  // closing needs nobody; CloseAll at the end relies on it
  void PopupMenu(Menu&, int, int) override { Fail("popup menu"); }
  void ItemError(DataWindow&, long, const std::string&, const std::string& text,
                 ItemErrorKind) override {
    Fail("item error: " + text);
  }
  void DatabaseError(DataWindow&, long, const std::string& text) override {
    Fail("database error: " + text);
  }

 private:
  [[noreturn]] static void Fail(const std::string& what) {
    throw std::logic_error("no front end installed for " + what);
  }
};

NoFrontend no_frontend;
Frontend* installed = nullptr;  // borrowed

}  // namespace

Frontend* SetFrontend(Frontend* frontend) {
  Frontend* before = installed;
  installed = frontend;
  return before;
}

Frontend& frontend() { return installed != nullptr ? *installed : no_frontend; }

int MessageBox(const std::string& title, const std::string& text, Icon icon, Buttons buttons,
               int default_button) {
  return frontend().MessageBox(title, text, icon, buttons, default_button);
}

}  // namespace rt::ui
