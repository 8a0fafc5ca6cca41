// platform/ui/menu.hpp: menus: the frame menu (`m_main`) with its submenus and items, and popup
// menus (`m_split`).
//
// A menu is the root item of a tree of items, each owning its children by unique_ptr. An item's
// `clicked` slot holds its script; TriggerClicked() runs it whatever the item's state (scripts
// test `enabled` themselves), while Choose(), the clerk's pick, refuses a disabled or hidden item.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/event.hpp"

namespace rt::ui {

class MenuItem;

class MenuObserver {
 public:
  virtual ~MenuObserver() = default;
  virtual void MenuChanged(MenuItem& item) = 0;
};

class MenuItem {
 public:
  MenuItem(std::string name, std::string text);
  virtual ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  const std::string& name() const { return name_; }
  const std::string& text() const { return text_; }
  bool enabled() const { return enabled_; }
  bool visible() const { return visible_; }
  void SetText(const std::string& text);
  void SetEnabled(bool enabled);
  void SetVisible(bool visible);
  MenuItem* parent() const { return parent_; }  // borrowed
  const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }

  // Appends a child item; answers it.
  MenuItem& Add(std::string name, std::string text);
  // A descendant by name, depth first ("m_出库准备" under "m_出库管理"); nullptr when none.
  MenuItem* Item(const std::string& name);

  std::function<EventResult()> clicked;  // the item's script; empty: nothing runs
  long TriggerClicked();                 // runs the script; Answer() of its result
  long Choose();                         // the clerk's pick: -1 when disabled or hidden
  // "clicked" only; -1 for any other name.
  long TriggerEvent(const std::string& event);

  void AddObserver(MenuObserver* observer);  // borrowed; told about this item and its children
  void RemoveObserver(MenuObserver* observer);

 private:
  void Notify(MenuItem& changed);

  std::string name_, text_;
  bool enabled_ = true, visible_ = true;
  MenuItem* parent_ = nullptr;  // borrowed: the parent owns this item
  std::vector<std::unique_ptr<MenuItem>> items_;
  std::vector<MenuObserver*> observers_;  // borrowed
};

class Menu : public MenuItem {
 public:
  explicit Menu(std::string name);
  // Shows the menu as a popup at (x, y) through the front end, which lets the clerk choose.
  void PopMenu(int x, int y);
};

}  // namespace rt::ui
