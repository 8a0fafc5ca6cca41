// host/menu/m_main.hpp: m_main, the frame menu, with the outbound-management submenu m_出库管理.
//
// Each item opens its workflow window by class name through the window registry, or brings the
// open one forward. An item whose window class is not registered (its module part is not built)
// is disabled, so a next command that tests `enabled` does nothing. Call m_main().Refresh()
// after registering windows; the application object does.
#pragma once

#include "platform/ui/menu.hpp"

class m_main_menu : public rt::ui::Menu {
 public:
  m_main_menu();
  // Enables exactly the items whose window class is registered.
  void Refresh();

  struct ItemWindow {
    const char* item;
    const char* window;
  };
  // 出库通知 w_outstock, 出库准备 w_prepare_outstock, 出库拣货 w_picking_outstock,
  // 出库确认 w_commit_outstock, 出库完成 w_complete_outstock, 出库查询 w_query_outstock.
  static const ItemWindow kItems[6];
};

// The one frame menu of the program.
m_main_menu& m_main();
