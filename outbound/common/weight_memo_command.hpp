// outbound/common/weight_memo_command.hpp: the "码单信息" command of the six bill windows.
//
// Every bill window's cb_weight_memo opens the weight-memo window with the bill id of its head
// (row 1 of dw_head) as a string parameter. The notice window first insists on lines and offers
// to save unsaved ones; the other five open the memo window for any bill shown. One function for
// all six, so the rule cannot drift between them.
#pragma once

class w_bill;

namespace outbound {

// The memo window's class name; until it is registered, opening it does nothing.
inline constexpr const char* kWeightMemoWindow = "w_weight_memo_outstock";

enum class MemoGuard {
  None,        // preparation, picking, confirmation, completion, query: open for any bill shown
  SavedLines,  // notice: "请先填写物料明细!" without lines; unsaved lines are saved first or stop
};

// The clicked script of cb_weight_memo. Nothing happens without a head row. With SavedLines:
// no line shows "请先填写物料明细!"; each line that is not unmodified asks
// "数据没保存不能输入码单信息，要先保存吗?" (yes/no, no the default); no ends the command, yes
// triggers the window's ue_save and ends it when ib_save_success stays false. Then opens the
// memo window with the head's billid (after any save) and ends.
void OpenWeightMemo(w_bill& window, MemoGuard guard);

}  // namespace outbound
