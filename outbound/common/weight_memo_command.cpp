// outbound/common/weight_memo_command.cpp: the weight-memo command shared by the bill windows.
//
// The line walk counts the lines again before every pass, as a save in the middle of it may
// change them; a save that succeeded leaves the lines unmodified, so the walk then runs through.
#include "outbound/common/weight_memo_command.hpp"

#include <string>

#include "host/frame/w_bill.hpp"
#include "host/functions/globals.hpp"
#include "platform/ui/frontend.hpp"
#include "platform/ui/registry.hpp"

namespace outbound {

void OpenWeightMemo(w_bill& window, MemoGuard guard) {
  rt::ui::DataWindow& dw_head = *window.dw_head;
  rt::ui::DataWindow& dw_detail = *window.dw_detail;
  if (dw_head.RowCount() < 1) return;
  if (guard == MemoGuard::SavedLines) {
    if (dw_detail.RowCount() < 1) {
      f_box("请先填写物料明细!");
      return;
    }
    for (long ll_row = 1; ll_row <= dw_detail.RowCount(); ++ll_row) {
      if (dw_detail.GetItemStatus(ll_row, "") == rt::RowStatus::NotModified) continue;
      int answer = rt::ui::MessageBox("提示", "数据没保存不能输入码单信息，要先保存吗?",
                                      rt::ui::Icon::Question, rt::ui::Buttons::YesNo, 2);
      if (answer != 1) return;
      window.TriggerEvent("ue_save");
      if (!window.ib_save_success) return;
    }
  }
  // The save of a new bill retrieves the list again and loads the saved bill back into the head.
  if (dw_head.RowCount() < 1) return;
  std::string ls_outstock_id = dw_head.GetItemString(1, "billid");
  rt::ui::OpenWithParm(kWeightMemoWindow, ls_outstock_id, &window);
}

}  // namespace outbound
