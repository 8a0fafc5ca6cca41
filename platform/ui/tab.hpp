// platform/ui/tab.hpp: the tab control and its pages.
//
// Pages are the tab's children, numbered from 1 in creation order; `selectedtab` is the number of
// the page shown (0 while the tab has none). Changing it raises selectionchanging (a nonzero
// answer refuses) and selectionchanged(old, new); setting the same page again raises nothing.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/control.hpp"

namespace rt::ui {

class TabPage : public Control {
 public:
  explicit TabPage(std::string name);
};

class Tab : public Control {
 public:
  explicit Tab(std::string name);

  // Adds a page with its caption (the page's text); the first page added becomes selected.
  TabPage& AddPage(std::string name, const std::string& caption);
  int PageCount() const;
  TabPage* Page(int index);  // 1-based; nullptr out of range

  int selectedtab() const { return selected_; }
  // 1 when the page is shown (also when it already was), -1 out of range or refused.
  int SelectTab(int index);

  struct Events {
    std::function<EventResult(int oldindex, int newindex)> selectionchanging;
    std::function<EventResult(int oldindex, int newindex)> selectionchanged;
  } on;
  long TriggerEvent(const std::string& event, const EventArgs& args = {}) override;

 private:
  int selected_ = 0;
};

}  // namespace rt::ui
