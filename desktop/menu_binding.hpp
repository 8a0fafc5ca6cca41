// desktop/menu_binding.hpp: a runtime menu as Qt menus: the frame's menu bar from m_main, and
// popup menus (m_split) shown at the pointer.
//
// Every item becomes one action, wired once to the item's Choose() (the clerk's pick, refused by
// the model for a disabled or hidden item); text, enabled and visible follow MenuObserver notices.
#pragma once

#include <map>

#include <QObject>

#include "platform/ui/menu.hpp"

class QMenu;
class QMenuBar;
class QAction;

namespace desktop {

class MenuBinding : public QObject, private rt::ui::MenuObserver {
  Q_OBJECT
 public:
  // Fills `bar` with the menu's top items (each a drop-down of its children). The menu is
  // borrowed and must outlive this binding, or be let go with Release().
  MenuBinding(rt::ui::Menu& menu, QMenuBar* bar);
  // Fills `popup` with the menu's items, for a popup.
  MenuBinding(rt::ui::Menu& menu, QMenu* popup);
  ~MenuBinding() override;
  void Release();

  QAction* Action(const std::string& item_name) const;  // nullptr when none

 private:
  void AddItems(rt::ui::MenuItem& parent, QMenu* into);
  QAction* MakeAction(rt::ui::MenuItem& item, QMenu* into);
  void MenuChanged(rt::ui::MenuItem& item) override;
  void Apply(rt::ui::MenuItem& item);

  rt::ui::Menu* menu_;  // borrowed; nullptr once released
  std::map<rt::ui::MenuItem*, QAction*> actions_;
};

}  // namespace desktop
