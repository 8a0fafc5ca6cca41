// outbound/memo/w_weight_memo_outstock.hpp: w_weight_memo_outstock "出库码单", the weight and
// packing memos of one outbound bill: the memo list, the head of the memo in focus and its lines.
//
// The window serves the bill it was opened with for its whole life: every view is retrieved with
// that bill id as well as the memo number, so one bill's window never shows or changes another
// bill's memo of the same number. Each command ends its own transaction on sqlca; a step that
// fails, COMMIT included, is rolled back and reported, and the views keep what was not stored.
#pragma once

#include <string>

#include "host/frame/w_dw_father_1dw.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/value/value.hpp"

class w_weight_memo_outstock : public w_dw_father_1dw {
 public:
  w_weight_memo_outstock();

  // ---- own controls (borrowed: the window owns them) ----
  rt::ui::DataWindow* dw_head = nullptr;    // d_weight_memo_outstock_head; row 1 is the memo
  rt::ui::DataWindow* dw_list = nullptr;    // d_weight_memo_id_outstock; current row = the memo
  rt::ui::CommandButton* cb_add = nullptr;  // "增加": a new memo
  rt::ui::CommandButton* cb_delete = nullptr;  // "删除": delete the memo, releasing its lines
  rt::ui::DataWindow* dw_import = nullptr;  // invisible; no script uses it

  std::string is_outstock_id;  // the bill, from the opener's string parameter
  std::string is_orderid;      // the bill's outbound order, read at opening
  bool ib_bill_found = false;  // is_outstock_id names a stored bill: only then a new memo

  // ---- opening, memo list and loading (w_weight_memo_outstock_open.cpp) ----
  rt::ui::EventResult open() override;
  void ue_query() override;
  rt::ui::EventResult dw_list_rowfocuschanged(long currentrow);
  rt::ui::EventResult dw_list_rowfocuschanging(long currentrow, long newrow);

  // ---- new memo and fill-down (w_weight_memo_outstock_edit.cpp) ----
  rt::ui::EventResult cb_add_clicked();
  rt::ui::EventResult dw_head_itemchanged(long row, rt::ui::Dwo dwo, const std::string& data);
  rt::ui::EventResult dw_data_itemchanged(long row, rt::ui::Dwo dwo,
                                          const std::string& data) override;
  // The add command: opens the memo-line picker for the stored, unchanged memo in focus.
  void ue_add() override;

  // ---- save (w_weight_memo_outstock_save.cpp) ----
  long ue_save_before() override;
  void ue_save() override;

  // ---- release lines and delete (w_weight_memo_outstock_delete.cpp) ----
  void ue_delete() override;  // releases the current line
  rt::ui::EventResult cb_delete_clicked();

  // Retrieves head and lines of `memo_id` within this bill (both bound to sqlca first) and
  // protects the memo number of a stored memo. Also the picker's way to refresh this window.
  void LoadMemo(const rt::Value& memo_id);
  // The memo shown carries edits not stored yet (head, lines, or text being typed).
  bool HasUnsavedMemoEdits() const;
  // The close asks about the memo head too, not only the lines.
  bool HasUnsavedData() const override { return HasUnsavedMemoEdits(); }

 private:
  // Asks before unsaved edits of the memo are dropped; true to go on. No edits: true at once.
  bool ConfirmDiscardEdits();
  // The memo number of a stored memo is read-only: its lines carry it in memo_out.
  void ProtectMemoNumber();
  rt::Value BillArg() const;

  bool discard_confirmed_ = false;  // the clerk has already agreed to drop the edits
};
