// platform/ui/headless.cpp: the tests' front end: scripted boxes and modal windows, the log, and
// the clerk's actions, each done through the same calls the desktop makes.
#include "platform/ui/headless.hpp"

#include <iostream>
#include <stdexcept>

#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/ui/menu.hpp"
#include "platform/ui/registry.hpp"
#include "platform/ui/tab.hpp"
#include "platform/ui/toolbar.hpp"
#include "platform/ui/window.hpp"

namespace rt::ui {

// The default hook throws std::logic_error, so a surprise stops the test at the call that caused
// it. A test may put in a hook that returns instead; the methods below are written to go on with a
// defined answer in that case.
HeadlessFrontend::HeadlessFrontend()
    : on_unexpected([](const std::string& what) { throw std::logic_error(what); }) {
  // The front end displaced here is put back by the destructor, so nested instances must be
  // destroyed in reverse order of construction.
  previous_ = SetFrontend(this);
}

HeadlessFrontend::~HeadlessFrontend() {
  if (!verified_) {
    try {
      Verify();
    } catch (const std::exception& e) {
      // A destructor must not throw; the fault still shows.
      std::cerr << "HeadlessFrontend: " << e.what() << "\n";
    }
  }
  SetFrontend(previous_);
}

// Logs before calling the hook, because a hook that throws would leave no entry behind. With an
// empty hook the fault is only logged.
void HeadlessFrontend::Unexpected(const std::string& what) {
  events_.push_back("unexpected " + what);
  if (on_unexpected) on_unexpected(what);
}

// Each expectation answers one box. The button is 1-based; 0 counts as no answer and falls through
// to answer_any. Adding one clears verified_, so the destructor checks again even after an earlier
// Verify.
void HeadlessFrontend::ExpectBox(const std::string& text_fragment, int button) {
  expected_.push_back(Expectation{text_fragment, button, false});
  verified_ = false;
}

// Holds one script per class name; registering the same name again replaces the earlier script.
void HeadlessFrontend::OnModal(const std::string& class_name,
                               std::function<void(Window&)> script) {
  modal_scripts_[class_name] = std::move(script);
}

bool HeadlessFrontend::Verify() {
  // Set before anything is reported: Unexpected may throw out of the loop, and the destructor must
  // not then run the check a second time.
  verified_ = true;
  bool all_met = true;
  for (auto& e : expected_) {
    if (!e.used) {
      all_met = false;
      e.used = true;  // reported once
      Unexpected("expected message box never shown: \"" + e.fragment + "\"");
    }
  }
  return all_met;
}

std::vector<std::string> HeadlessFrontend::BoxTexts() const {
  std::vector<std::string> texts;
  for (const Box& b : boxes_) texts.push_back(b.text);
  return texts;
}

// Clears only what was recorded. Expectations still waiting and modal scripts stay in force.
void HeadlessFrontend::ClearLog() {
  boxes_.clear();
  events_.clear();
}

// ---- Frontend ----

namespace {
// The highest valid answer for a button set, since answers are numbered from 1.
int ButtonCount(Buttons buttons) {
  switch (buttons) {
    case Buttons::OK: return 1;
    case Buttons::OKCancel:
    case Buttons::YesNo: return 2;
    case Buttons::YesNoCancel: return 3;
  }
  return 1;
}
}  // namespace

// Takes the first unused expectation, in the order registered, whose fragment occurs in the text.
// Two expectations for "Save" with buttons 1 and 2 therefore answer the first such box with 1 and
// the second with 2. An empty fragment matches any text, so it should be registered last.
int HeadlessFrontend::MessageBox(const std::string& title, const std::string& text, Icon icon,
                                 Buttons buttons, int default_button) {
  Box box{title, text, icon, buttons, default_button, 0};
  events_.push_back("box " + title + ": " + text);
  for (auto& e : expected_) {
    if (!e.used && text.find(e.fragment) != std::string::npos) {
      e.used = true;
      box.answer = e.button;
      break;
    }
  }
  // 0 marks a box nobody has answered yet; answer_any is asked only when no expectation supplied a
  // button.
  if (box.answer == 0 && answer_any) box.answer = answer_any(title, text, buttons);
  if (box.answer == 0) {
    // Answered with its default so a failure hook that returns lets the script go on.
    box.answer = default_button;
    // The box is recorded before the report, so BoxTexts still shows it when the hook throws.
    boxes_.push_back(box);
    Unexpected("unexpected message box \"" + title + "\": " + text);
    return box.answer;
  }
  // For YesNo the answers 1 and 2 pass, while 3 is reported.
  if (box.answer < 1 || box.answer > ButtonCount(buttons)) {
    boxes_.push_back(box);
    Unexpected("answer " + std::to_string(box.answer) + " is not a button of: " + text);
    return box.answer;
  }
  boxes_.push_back(box);
  return box.answer;
}

void HeadlessFrontend::ShowWindow(Window& window) {
  events_.push_back("show " + window.class_name());
}

// The script runs to its end inside this call and has to close the window itself; one still open
// afterwards is reported.
void HeadlessFrontend::RunModal(Window& window) {
  const std::string name = window.class_name();
  events_.push_back("modal " + name);
  auto it = modal_scripts_.find(name);
  if (it == modal_scripts_.end()) {
    Unexpected("modal window " + name + " opened with no script");
  } else {
    auto script = it->second;  // a copy: the script may register others
    script(window);
    if (window.is_open()) Unexpected("modal window " + name + " left open by its script");
  }
  // Nothing else would ever close it: the test's opener would wait for ever.
  if (window.is_open()) WindowRegistry::Instance().Close(window);
}

void HeadlessFrontend::CloseWindow(Window& window) {
  events_.push_back("close " + window.class_name());
}

void HeadlessFrontend::PopupMenu(Menu& menu, int, int) { events_.push_back("popup " + menu.name()); }

// Only a log line: a refused text uses up no expected box.
void HeadlessFrontend::ItemError(DataWindow& control, long row, const std::string& column,
                                 const std::string& text, ItemErrorKind) {
  events_.push_back("itemerror " + control.name() + " " + std::to_string(row) + " " + column +
                    ": " + text);
}

void HeadlessFrontend::DatabaseError(DataWindow& control, long, const std::string& text) {
  events_.push_back("dberror " + control.name() + ": " + text);
}

// ---- the clerk ----

bool HeadlessFrontend::Usable(Control& control, const char* action) {
  // Walks up through the parents, because a control inside a disabled or hidden container is out
  // of the clerk's reach too. The report adds the container's name in brackets when that is the
  // cause.
  for (Control* c = &control; c != nullptr; c = c->parent()) {
    if (!c->enabled() || !c->visible()) {
      Unexpected(std::string("cannot ") + action + " " + control.name() + ": " +
                 (c->enabled() ? "hidden" : "disabled") +
                 (c == &control ? "" : " (" + c->name() + ")"));
      return false;
    }
  }
  return true;
}

int HeadlessFrontend::Focus(Control& control) {
  if (!Usable(control, "focus")) return -1;
  return control.SetFocus();
}

// Protection is read for the given row, so one column can be open in one row and closed in
// another. Without a view, or with an unknown column, this answers true and leaves the refusal to
// the later steps of TypeInto.
bool HeadlessFrontend::CanTypeInto(DataWindow& control, long row, const std::string& column) {
  if (!control.HasView()) return true;
  const rt::ViewDef& def = control.view().def();
  int index = def.ColumnIndex(column);
  auto protect = control.view().CellProperty(row, column, "protect");
  return !(index >= 0 && (def.columns[static_cast<std::size_t>(index)].tab == 0 ||
                          (protect.has_value() && *protect != 0)));
}

// An entry counts by its display text or its code, the same two forms CheckText accepts when the
// edit is taken over.
bool HeadlessFrontend::Offers(DataWindow& control, const std::string& column,
                              const std::string& entry) {
  if (!control.HasView()) return false;
  int index = control.view().def().ColumnIndex(column);
  if (index < 0) return false;
  const rt::ColumnDef& col = control.view().def().columns[static_cast<std::size_t>(index)];
  bool listed = false;
  if (col.edit == rt::EditStyle::DropDownList) {
    for (const auto& [display, code] : col.codes) listed = listed || display == entry || code == entry;
  } else if (col.edit == rt::EditStyle::DropDownView && col.dddw) {
    if (rt::DataView* child = control.GetChild(column)) {
      for (long r = 1; r <= child->RowCount() && !listed; ++r) {
        listed = child->GetItemString(r, col.dddw->display) == entry ||
                 child->GetItemString(r, col.dddw->data) == entry;
      }
    }
  }
  return listed;
}

int HeadlessFrontend::TypeInto(DataWindow& control, long row, const std::string& column,
                               const std::string& text) {
  if (!Usable(control, "type into")) return -1;
  // A clerk cannot type into a read-only cell: no tab order, or protected for that row.
  if (!CanTypeInto(control, row, column)) {
    Unexpected("cannot type into " + control.name() + " row " + std::to_string(row) + " " +
               column + ": the cell is read-only");
    return -1;
  }
  control.InputClick(row, column);
  // InputType writes to whichever cell is current, so without this test the text could land in
  // another cell when the click did not move the focus.
  if (control.GetRow() != row || control.GetColumnName() != column) {
    Unexpected("cannot type into " + control.name() + " row " + std::to_string(row) + " " +
               column + ": the cell did not take the focus");
    return -1;
  }
  // Types one character at a time: "AB" raises editchanged with "A" and then with "AB". AcceptText
  // afterwards checks the whole text and raises itemchanged, and its 1 or -1 is the result.
  if (control.InputType(text) < 0) return -1;
  return control.AcceptText();  // leaving the cell
}

// The entry is typed as it stands; CheckText then turns a display text into its code. With display
// "Open" and code "1", choosing "Open" offers "1" to itemchanged. A missing view or unknown column
// answers -1 without a report.
int HeadlessFrontend::Choose(DataWindow& control, long row, const std::string& column,
                             const std::string& entry) {
  if (!control.HasView()) return -1;
  if (control.view().def().ColumnIndex(column) < 0) return -1;
  if (!Offers(control, column, entry)) {
    Unexpected("drop-down " + control.name() + "." + column + " offers no \"" + entry + "\"");
    return -1;
  }
  return TypeInto(control, row, column, entry);
}

void HeadlessFrontend::TypeInto(Control& edit, const std::string& text) {
  if (!Usable(edit, "type into")) return;
  // The desktop's field stops a clerk at the mask's digits and the range; so does this one.
  if (edit.kind() == ControlKind::EditMask && !static_cast<EditMask&>(edit).Takes(text)) {
    Unexpected("cannot type \"" + text + "\" into " + edit.name() + ": outside its mask or range");
    return;
  }
  edit.SetFocus();
  edit.SetText(text);
}

long HeadlessFrontend::Click(CommandButton& button) {
  if (!Usable(button, "click")) return -1;
  button.SetFocus();
  return button.Click();
}

long HeadlessFrontend::Click(RadioButton& button) {
  if (!Usable(button, "click")) return -1;
  button.SetFocus();
  return button.Click();
}

long HeadlessFrontend::ClickRow(DataWindow& control, long row, const std::string& column) {
  if (!Usable(control, "click")) return -1;
  return control.InputClick(row, column);
}

long HeadlessFrontend::DoubleClickRow(DataWindow& control, long row, const std::string& column) {
  if (!Usable(control, "double-click")) return -1;
  return control.InputDoubleClick(row, column);
}

long HeadlessFrontend::RightClickRow(DataWindow& control, long row, const std::string& column) {
  if (!Usable(control, "right-click")) return -1;
  return control.InputRightClick(row, column);
}

// Codes and flags are those of the key namespace: Control+S is 'S' with flag 2, and Shift with
// Control is 3.
long HeadlessFrontend::PressKey(DataWindow& control, int key_code, int key_flags) {
  if (!Usable(control, "press a key in")) return -1;
  return control.InputKey(key_code, key_flags);
}

long HeadlessFrontend::PressTool(Toolbar& toolbar, const std::string& tool) {
  if (!Usable(toolbar, "press a tool of")) return -1;
  ToolItem* t = toolbar.Tool(tool);
  // The null test comes first, since the tool is asked for its state only if the toolbar has it.
  if (t == nullptr || !t->enabled() || !t->visible()) {
    Unexpected("cannot press tool " + tool + ": " +
               (t == nullptr ? "no such tool" : t->enabled() ? "hidden" : "disabled"));
    return -1;
  }
  return toolbar.Press(tool);
}

long HeadlessFrontend::ChooseMenuItem(MenuItem& item) {
  // An item below a disabled or hidden menu cannot be reached, so the parents are checked as well.
  // The report names the chosen item even when a parent is the cause.
  for (MenuItem* i = &item; i != nullptr; i = i->parent()) {
    if (!i->enabled() || !i->visible()) {
      Unexpected("cannot choose menu item " + item.name() + ": " +
                 (i->enabled() ? "hidden" : "disabled"));
      return -1;
    }
  }
  return item.Choose();
}

int HeadlessFrontend::SelectTab(Tab& tab, int index) {
  if (!Usable(tab, "select a page of")) return -1;
  return tab.SelectTab(index);
}

int HeadlessFrontend::CloseByUser(Window& window) {
  if (!window.control_menu()) {
    Unexpected("cannot close " + window.class_name() + ": it has no close box");
    return -1;
  }
  return WindowRegistry::Instance().Close(window);
}

// Stands for one beat of the clock: each call raises at most one timer event. A closed window, or
// one whose interval is not above 0, is passed over without a report.
void HeadlessFrontend::Tick(Window& window) {
  if (window.is_open() && window.timer_interval() > 0) window.TriggerEvent("timer");
}

}  // namespace rt::ui
