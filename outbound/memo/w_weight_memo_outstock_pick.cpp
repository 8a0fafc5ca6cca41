// outbound/memo/w_weight_memo_outstock_pick.cpp: the memo window's add command, which opens the
// memo-line picker for the memo in focus.
//
// Only a stored, unchanged memo is offered: the picker stores into the memo head and reloads the
// lines, which would otherwise drop or overwrite what the clerk has not saved yet.
#include <any>
#include <string>

#include "host/functions/globals.hpp"
#include "outbound/common/records.hpp"
#include "outbound/memo/w_weight_memo_outstock.hpp"
#include "platform/dataview/data_view.hpp"
#include "platform/ui/registry.hpp"

void w_weight_memo_outstock::ue_add() {
  if (dw_head->RowCount() < 1) {
    f_box("请先增加码单主表再挑码单!");
    return;
  }
  if (dw_head->GetItemStatus(1, "") != rt::RowStatus::NotModified || HasUnsavedMemoEdits()) {
    f_box("请先保存数据，再挑码单！");
    return;
  }
  str_out_memo_info lstr_om;
  lstr_om.outstock_id = is_outstock_id;
  lstr_om.memo_out = dw_head->GetItemString(1, "memo_id");
  rt::ui::OpenWithParm("w_weight_memo_select", std::any(lstr_om), this);
}
