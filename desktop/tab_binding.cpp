// desktop/tab_binding.cpp: tab control and pages.
#include "desktop/tab_binding.hpp"

#include <QTabBar>
#include <QTabWidget>

#include "desktop/dispatch.hpp"
#include "desktop/units.hpp"

namespace desktop {

TabBinding::TabBinding(rt::ui::Tab& tab, QWidget* parent, WindowView& view)
    : ControlBinding(tab, new QTabWidget(parent), view), tabs_(static_cast<QTabWidget*>(widget())) {
  // currentChanged also fires for changes made in code, the first addTab included. Such changes
  // must run with applying_ set, or they would reach the model as the clerk's choice.
  QObject::connect(tabs_, &QTabWidget::currentChanged, this, &TabBinding::OnCurrentChanged);
}

void TabBinding::AdoptChild(ControlBinding& child) {
  auto* page = dynamic_cast<TabPageBinding*>(&child);
  if (page == nullptr) return;  // a control placed on the tab itself keeps its own geometry
  Applying guard(applying_);
  page->SetTab(this);
  pages_.push_back(page);
  tabs_->addTab(page->widget(), Q(page->control()->text()));
}

void TabBinding::PageChanged(ControlBinding& page) {
  Applying guard(applying_);
  int index = tabs_->indexOf(page.widget());
  // A page that isn't in the widget yet gives index -1; AdoptChild reads its caption when it
  // joins.
  if (index < 0 || page.control() == nullptr) return;
  tabs_->setTabText(index, Q(page.control()->text()));
  // Hiding the current tab makes Qt move to another one, and the guard above keeps that move from
  // the model. A hidden tab keeps its index.
  tabs_->setTabVisible(index, page.control()->visible());
}

void TabBinding::ApplyState() {
  auto& tab = static_cast<rt::ui::Tab&>(*control());
  int selected = tab.selectedtab();
  // The model counts from 1: with three pages, 2 shows pages_[1]. A number outside 1 to 3 leaves
  // the shown page alone.
  if (selected >= 1 && selected <= static_cast<int>(pages_.size())) {
    tabs_->setCurrentWidget(pages_[static_cast<std::size_t>(selected - 1)]->widget());
  }
}

void TabBinding::OnCurrentChanged(int index) {
  if (applying_ || control() == nullptr || index < 0) return;
  QWidget* shown = tabs_->widget(index);
  int wanted = 0;
  // The number comes from the page's place in pages_, found by its widget: a match at i = 2
  // selects tab 3.
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i]->widget() == shown) wanted = static_cast<int>(i) + 1;
  }
  if (wanted == 0) return;
  auto* tab = static_cast<rt::ui::Tab*>(control());
  Dispatch([tab, wanted] { tab->SelectTab(wanted); });
  if (control() == nullptr) return;
  Applying guard(applying_);
  ApplyState();  // a refused change shows the model's page again
}

TabPageBinding::TabPageBinding(rt::ui::TabPage& page, QWidget* parent, WindowView& view)
    : ControlBinding(page, new QWidget(parent), view) {}

void TabPageBinding::ApplyText() {
  if (tab_ != nullptr) tab_->PageChanged(*this);
}

// QTabWidget itself shows and hides the page widgets as tabs change, so visibility is applied to
// the tab and not to the page.
void TabPageBinding::ApplyVisible() {
  if (tab_ != nullptr) tab_->PageChanged(*this);
}

}  // namespace desktop
