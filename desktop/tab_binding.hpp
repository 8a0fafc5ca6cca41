// desktop/tab_binding.hpp: the tab control as a QTabWidget, its pages as the widget's pages.
//
// `selectedtab` runs both ways: the model's page is shown, and the clerk's choice of a page is the
// model's SelectTab, which may refuse (selectionchanging); a refused choice puts the shown page
// back. A page's caption is its text; a hidden page loses its tab.
#pragma once

#include <vector>

#include "desktop/control_binding.hpp"
#include "platform/ui/tab.hpp"

class QTabWidget;

namespace desktop {

class TabBinding : public ControlBinding {
 public:
  TabBinding(rt::ui::Tab& tab, QWidget* parent, WindowView& view);
  void AdoptChild(ControlBinding& child) override;
  void PageChanged(ControlBinding& page);

 protected:
  void ApplyState() override;

 private:
  void OnCurrentChanged(int index);
  QTabWidget* tabs_;
  std::vector<ControlBinding*> pages_;  // in the model's order; Qt children of tabs_
};

class TabPageBinding : public ControlBinding {
 public:
  TabPageBinding(rt::ui::TabPage& page, QWidget* parent, WindowView& view);
  QWidget* ChildContainer() override { return widget(); }
  bool PlacedByModel() const override { return false; }
  void SetTab(TabBinding* tab) { tab_ = tab; }

 protected:
  void ApplyText() override;
  void ApplyVisible() override;
  void ApplyFocus() override {}

 private:
  TabBinding* tab_ = nullptr;  // borrowed: the tab that holds this page
};

}  // namespace desktop
