// platform/ui/tab.cpp: the tab control: pages and the selected page.
// Pages are counted among the tab's children in creation order; a refused selection change
// leaves the page shown as it was.
#include "platform/ui/tab.hpp"

namespace rt::ui {

TabPage::TabPage(std::string name) : Control(ControlKind::TabPage, std::move(name)) {}

Tab::Tab(std::string name) : Control(ControlKind::Tab, std::move(name)) {}

TabPage& Tab::AddPage(std::string name, const std::string& caption) {
  TabPage& page = Add<TabPage>(std::move(name));
  page.SetText(caption);
  // Set directly, so the first page raises neither selection event; later pages find it nonzero
  // and leave the selection alone.
  if (selected_ == 0) selected_ = 1;
  return page;
}

int Tab::PageCount() const {
  int n = 0;
  for (auto& child : children()) n += child->kind() == ControlKind::TabPage ? 1 : 0;
  return n;
}

TabPage* Tab::Page(int index) {
  int n = 0;
  for (auto& child : children()) {
    // The kind test comes first so that ++n counts pages only: with children page, button, page,
    // Page(2) answers the third child.
    if (child->kind() == ControlKind::TabPage && ++n == index) {
      return static_cast<TabPage*>(child.get());
    }
  }
  return nullptr;
}

int Tab::SelectTab(int index) {
  if (index < 1 || index > PageCount()) return -1;
  if (index == selected_) return 1;
  int old = selected_;
  // selected_ still holds the old page while this script runs; an empty slot counts as consent.
  if (on.selectionchanging && Answer(on.selectionchanging(old, index)) != 0) return -1;
  selected_ = index;
  Notify(Change::State);
  // Raised after selected_ has moved, so the script reads the new page, and its answer can't undo
  // the change.
  if (on.selectionchanged) Answer(on.selectionchanged(old, index));
  return 1;
}

// Runs just the named script with the numbers passed in; selected_ stays put, even when
// selectionchanging answers 0.
long Tab::TriggerEvent(const std::string& event, const EventArgs& args) {
  if (event == "selectionchanged") {
    return Answer(on.selectionchanged ? on.selectionchanged(ArgLong(args, 0), ArgLong(args, 1))
                                      : EventResult{});
  }
  if (event == "selectionchanging") {
    return Answer(on.selectionchanging ? on.selectionchanging(ArgLong(args, 0), ArgLong(args, 1))
                                       : EventResult{});
  }
  return -1;
}

}  // namespace rt::ui
