// platform/ui/menu.cpp: menu items, their scripts, and popup menus through the front end.
// Scripts run an item's clicked whatever its state; only the clerk's Choose checks enabled
// and visible, of the item and of every menu above it.
#include "platform/ui/menu.hpp"

#include <algorithm>

#include "platform/ui/frontend.hpp"

namespace rt::ui {

MenuItem::MenuItem(std::string name, std::string text)
    : name_(std::move(name)), text_(std::move(text)) {}

MenuItem::~MenuItem() = default;

void MenuItem::SetText(const std::string& text) {
  text_ = text;
  Notify(*this);
}

void MenuItem::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Notify(*this);
}

void MenuItem::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Notify(*this);
}

MenuItem& MenuItem::Add(std::string name, std::string text) {
  items_.push_back(std::make_unique<MenuItem>(std::move(name), std::move(text)));
  items_.back()->parent_ = this;
  Notify(*this);
  return *items_.back();
}

MenuItem* MenuItem::Item(const std::string& name) {
  for (auto& item : items_) {
    if (item->name_ == name) return item.get();
    if (MenuItem* found = item->Item(name)) return found;
  }
  return nullptr;
}

long MenuItem::TriggerClicked() {
  // A copy: the script may replace the item's script while it runs.
  auto script = clicked;
  return Answer(script ? script() : EventResult{});
}

long MenuItem::Choose() {
  for (MenuItem* i = this; i != nullptr; i = i->parent_) {
    if (!i->enabled_ || !i->visible_) return -1;
  }
  return TriggerClicked();
}

long MenuItem::TriggerEvent(const std::string& event) {
  return event == "clicked" ? TriggerClicked() : -1;
}

void MenuItem::AddObserver(MenuObserver* observer) {
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void MenuItem::RemoveObserver(MenuObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void MenuItem::Notify(MenuItem& changed) {
  // Observers of an item hear about its whole subtree, so a front end watches only the root.
  for (MenuItem* i = this; i != nullptr; i = i->parent_) {
    auto observers = i->observers_;
    for (MenuObserver* o : observers) o->MenuChanged(changed);
  }
}

Menu::Menu(std::string name) : MenuItem(std::move(name), "") {}

void Menu::PopMenu(int x, int y) { frontend().PopupMenu(*this, x, y); }

}  // namespace rt::ui
