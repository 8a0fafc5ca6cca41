// outbound/picking/w_picking_outstock_commands.cpp: the frame commands picking answers its own
// way (add, the delete guard, next) and the bill-id function.
//
// Picking creates and deletes no bill: a bill comes in prepared and leaves by confirm or void.
// So add only binds head and lines, every delete is refused, and next hands over to the
// confirmation step once the clerk has not kept unsaved edits.
#include <optional>
#include <string>

#include "host/functions/globals.hpp"
#include "outbound/common/bill_id.hpp"
#include "outbound/common/bill_list.hpp"
#include "outbound/picking/w_picking_outstock.hpp"
#include "platform/db/transaction.hpp"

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
  // Closing drops what was typed: the clerk is asked first, as the close tool asks.
  outbound::GoToNextStep(*this, "m_出库确认", outbound::UnsavedEdits::Ask);
}

std::string w_picking_outstock::wf_get_outstock_id() {
  std::optional<std::string> id = outbound::NextOutstockId(sqlca, f_getdate().date);
  return id ? *id : "";
}
