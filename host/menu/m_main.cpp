// host/menu/m_main.cpp: the frame menu's items and their clicked scripts.
#include "host/menu/m_main.hpp"

#include "platform/ui/frontend.hpp"
#include "platform/ui/registry.hpp"

const m_main_menu::ItemWindow m_main_menu::kItems[6] = {
    {"m_出库通知", "w_outstock"},          {"m_出库准备", "w_prepare_outstock"},
    {"m_出库拣货", "w_picking_outstock"},  {"m_出库确认", "w_commit_outstock"},
    {"m_出库完成", "w_complete_outstock"}, {"m_出库查询", "w_query_outstock"},
};

namespace {

// Opens the window, or shows the one already open: a clerk gets one notice window, not two.
rt::ui::EventResult OpenOrRaise(const std::string& class_name) {
  if (rt::ui::Window* open = rt::ui::FindOpen(class_name)) {
    open->BringToFront();
    rt::ui::frontend().ShowWindow(*open);
    return 1;
  }
  if (!rt::ui::WindowRegistry::Instance().IsRegistered(class_name)) return -1;
  rt::ui::Open(class_name);
  return 1;
}

}  // namespace

m_main_menu::m_main_menu() : rt::ui::Menu("m_main") {
  rt::ui::MenuItem& outbound = Add("m_出库管理", "出库管理");
  for (const ItemWindow& entry : kItems) {
    std::string text = std::string(entry.item).substr(2);  // "m_出库通知" -> "出库通知"
    rt::ui::MenuItem& item = outbound.Add(entry.item, text);
    std::string window = entry.window;
    item.clicked = [window] { return OpenOrRaise(window); };
  }
  Refresh();
}

void m_main_menu::Refresh() {
  for (const ItemWindow& entry : kItems) {
    if (rt::ui::MenuItem* item = Item(entry.item)) {
      item->SetEnabled(rt::ui::WindowRegistry::Instance().IsRegistered(entry.window));
    }
  }
}

m_main_menu& m_main() {
  static m_main_menu menu;
  return menu;
}
