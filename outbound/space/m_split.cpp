// outbound/space/m_split.cpp: the split popup menu's one item.
#include "outbound/space/m_split.hpp"

m_split::m_split() : rt::ui::Menu("m_split") {
  // Its clicked script is empty: no slot is set, so choosing it runs nothing.
  m_拆分 = &Add("m_拆分", "拆分");
}
