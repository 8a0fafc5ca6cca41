// desktop/menu_binding.cpp: runtime menu items as Qt actions.
#include "desktop/menu_binding.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "desktop/dispatch.hpp"
#include "desktop/units.hpp"

namespace desktop {

// Mirrors a runtime menu as Qt menus and carries clicks back to the runtime. Both constructors
// build the actions through AddItems, which records each item with its action in actions_, and
// start observing only after that. From then on a change to an item arrives in MenuChanged and
// goes through Apply to its action, while a click goes through Dispatch to the item's Choose().
MenuBinding::MenuBinding(rt::ui::Menu& menu, QMenuBar* bar) : QObject(bar), menu_(&menu) {
  for (const auto& top : menu.items()) {
    auto* sub = new QMenu(Q(top->text()), bar);
    QAction* action = sub->menuAction();
    action->setObjectName(Q(top->name()));
    actions_[top.get()] = action;
    bar->addMenu(sub);
    AddItems(*top, sub);
    Apply(*top);
  }
  menu.AddObserver(this);
}

MenuBinding::MenuBinding(rt::ui::Menu& menu, QMenu* popup) : QObject(popup), menu_(&menu) {
  AddItems(menu, popup);
  menu.AddObserver(this);
}

MenuBinding::~MenuBinding() { Release(); }

// Clearing menu_ makes a second call harmless, such as the destructor's after an explicit Release,
// and turns later clicks into no-ops.
void MenuBinding::Release() {
  if (menu_ != nullptr) menu_->RemoveObserver(this);
  menu_ = nullptr;
}

void MenuBinding::AddItems(rt::ui::MenuItem& parent, QMenu* into) {
  for (const auto& item : parent.items()) {
    // Tested once, while building: only a childless item is wired to Choose(), and one with
    // children just opens its submenu.
    if (item->items().empty()) {
      MakeAction(*item, into);
    } else {
      QMenu* sub = into->addMenu(Q(item->text()));
      sub->menuAction()->setObjectName(Q(item->name()));
      actions_[item.get()] = sub->menuAction();
      AddItems(*item, sub);
    }
    Apply(*item);
  }
}

QAction* MenuBinding::MakeAction(rt::ui::MenuItem& item, QMenu* into) {
  QAction* action = into->addAction(Q(item.text()));
  action->setObjectName(Q(item.name()));
  actions_[&item] = action;
  rt::ui::MenuItem* target = &item;
  connect(action, &QAction::triggered, this, [this, target] {
    if (menu_ == nullptr) return;
    Dispatch([target] { target->Choose(); });
  });
  return action;
}

QAction* MenuBinding::Action(const std::string& item_name) const {
  for (const auto& [item, action] : actions_) {
    if (item->name() == item_name) return action;
  }
  return nullptr;
}

void MenuBinding::Apply(rt::ui::MenuItem& item) {
  auto it = actions_.find(&item);
  // The map holds only items present when the menus were built, so a notice about another one is
  // ignored.
  if (it == actions_.end()) return;
  it->second->setText(Q(item.text()));
  it->second->setEnabled(item.enabled());
  it->second->setVisible(item.visible());
}

void MenuBinding::MenuChanged(rt::ui::MenuItem& item) { Apply(item); }

}  // namespace desktop
