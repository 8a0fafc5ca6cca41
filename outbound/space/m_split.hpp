// outbound/space/m_split.hpp: m_split, the split popup menu with its one item "拆分".
//
// No window opens it, and choosing its item does nothing: its clicked script is empty.
#pragma once

#include "platform/ui/menu.hpp"

class m_split : public rt::ui::Menu {
 public:
  m_split();

  rt::ui::MenuItem* m_拆分 = nullptr;  // borrowed: the menu owns it
};
