// outbound/picking/w_picking_outstock_commands.cpp: the frame commands picking answers its own
// way (add, the delete guard, next) and the bill-id function.
//
// Picking creates and deletes no bill: a bill comes in prepared and leaves by confirm or void.
// So add only binds head and lines, every delete is refused, and next hands over to the
// confirmation step once the clerk has not kept unsaved edits.
#include <optional>
#include <string>

#include "host/functions/globals.hpp"
#include "host/menu/m_main.hpp"
#include "outbound/common/bill_id.hpp"
#include "outbound/picking/w_picking_outstock.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/registry.hpp"

using rt::ui::EventResult;

// Replaces the frame's add outright: no row, no bill, nothing retrieved.
void w_picking_outstock::ue_add() {
  dw_head->SetTransObject(sqlca);
  dw_detail->SetTransObject(sqlca);
}

EventResult w_picking_outstock::ue_delete_before() {
  w_bill::ue_delete_before();
  return 0;
}

void w_picking_outstock::ue_next() {
  w_bill::ue_next();
  rt::ui::MenuItem* outbound_menu = m_main().Item("m_出库管理");
  rt::ui::MenuItem* confirm = outbound_menu ? outbound_menu->Item("m_出库确认") : nullptr;
  if (confirm == nullptr || !confirm->enabled()) return;
  // Closing drops what was typed: the clerk is asked first, as the close tool asks.
  if (f_get_dw_status(dw_list2) != 0) return;
  confirm->TriggerEvent("clicked");
  rt::ui::Close(*this);
}

std::string w_picking_outstock::wf_get_outstock_id() {
  std::optional<std::string> id = outbound::NextOutstockId(sqlca, f_getdate().date);
  return id ? *id : "";
}
