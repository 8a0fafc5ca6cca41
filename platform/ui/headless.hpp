// platform/ui/headless.hpp: the front end of the tests: scripted answers to message boxes,
// scripts run inside modal windows, a log of everything shown, and the clerk's actions.
//
// It fails loudly: a message box nobody expected, a modal window with no script, a modal script
// that leaves its window open, a click on a disabled control and an expectation never met all go
// to on_unexpected (default: throw std::logic_error; a test may route it to its own failure).
// Constructing one installs it as the front end; destroying it puts back the one before.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/frontend.hpp"

namespace rt::ui {

class Control;
class MenuItem;
class Tab;
class Toolbar;
class CommandButton;
class RadioButton;

class HeadlessFrontend : public Frontend {
 public:
  HeadlessFrontend();
  ~HeadlessFrontend() override;  // reports unmet expectations (never throws)
  HeadlessFrontend(const HeadlessFrontend&) = delete;
  HeadlessFrontend& operator=(const HeadlessFrontend&) = delete;

  std::function<void(const std::string&)> on_unexpected;

  // ---- scripted answers ----
  // The next box whose text contains `text_fragment` answers `button` (1-based). Expectations
  // are used once each, the earliest matching one first.
  void ExpectBox(const std::string& text_fragment, int button);
  // Runs `script` inside every modal window of that class; it must close the window.
  void OnModal(const std::string& class_name, std::function<void(Window&)> script);
  // When set, a box that no expectation matches is answered by this (a button number) instead of
  // being unexpected: for a clerk driven by chance, who answers whatever comes up.
  std::function<int(const std::string& title, const std::string& text, Buttons buttons)>
      answer_any;
  // Reports every expectation not met; answers true when all were.
  bool Verify();

  // ---- the log ----
  struct Box {
    std::string title, text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::OK;
    int default_button = 1;
    int answer = 0;
  };
  const std::vector<Box>& boxes() const { return boxes_; }
  std::vector<std::string> BoxTexts() const;
  // Everything in order: "box <title>: <text>", "show <class>", "modal <class>",
  // "close <class>", "popup <menu>", "itemerror <control> <row> <column>: <text>",
  // "dberror <control>: <text>".
  const std::vector<std::string>& events() const { return events_; }
  void ClearLog();

  // ---- the clerk ----
  // Focus a control (its window's SetFocus); -1 refused.
  int Focus(Control& control);
  // Clicks the cell, types `text` key by key (editchanged per key) and leaves the cell, which
  // accepts the edit: AcceptText's answer (1 placed or dropped, -1 refused).
  int TypeInto(DataWindow& control, long row, const std::string& column, const std::string& text);
  // What a clerk sees before acting: whether the cell takes typing (a tab order, not protected
  // for that row), and whether the column's drop-down offers `entry` (display text or code).
  static bool CanTypeInto(DataWindow& control, long row, const std::string& column);
  static bool Offers(DataWindow& control, const std::string& column, const std::string& entry);
  // Chooses a drop-down entry by its display text (or its code) and leaves the cell; -1 when the
  // column's list has no such entry, or AcceptText's answer.
  int Choose(DataWindow& control, long row, const std::string& column, const std::string& entry);
  // Types into an edit or edit mask (replacing its text); a number that an edit mask's digits or
  // range would not let the clerk type is refused (on_unexpected), the text left as it was.
  void TypeInto(Control& edit, const std::string& text);
  // Clicks: refused (on_unexpected, -1) on a disabled or hidden control. A row click raises
  // clicked and, when it answers 0, moves to the row (and column, when one is given).
  long Click(CommandButton& button);
  long Click(RadioButton& button);
  long ClickRow(DataWindow& control, long row, const std::string& column = "");
  long DoubleClickRow(DataWindow& control, long row, const std::string& column = "");
  long RightClickRow(DataWindow& control, long row, const std::string& column = "");
  long PressKey(DataWindow& control, int key_code, int key_flags = 0);
  long PressTool(Toolbar& toolbar, const std::string& tool);
  long ChooseMenuItem(MenuItem& item);
  int SelectTab(Tab& tab, int index);
  // The close box: the registry's Close; refused (on_unexpected, -1) without a control menu.
  int CloseByUser(Window& window);
  void Tick(Window& window);                      // one timer interval elapses

  // ---- Frontend ----
  int MessageBox(const std::string& title, const std::string& text, Icon icon, Buttons buttons,
                 int default_button) override;
  void ShowWindow(Window& window) override;
  void RunModal(Window& window) override;
  void CloseWindow(Window& window) override;
  void PopupMenu(Menu& menu, int x, int y) override;
  void ItemError(DataWindow& control, long row, const std::string& column,
                 const std::string& text, ItemErrorKind kind) override;
  void DatabaseError(DataWindow& control, long code, const std::string& text) override;

 private:
  void Unexpected(const std::string& what);
  bool Usable(Control& control, const char* action);

  struct Expectation {
    std::string fragment;
    int button = 1;
    bool used = false;
  };
  std::vector<Expectation> expected_;
  std::map<std::string, std::function<void(Window&)>> modal_scripts_;
  std::vector<Box> boxes_;
  std::vector<std::string> events_;
  Frontend* previous_ = nullptr;  // borrowed: put back on destruction
  bool verified_ = false;
};

}  // namespace rt::ui
