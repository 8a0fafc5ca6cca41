// host/functions/f_get_dw_status.cpp: f_get_dw_status(list), asked before a bill list loads the
// bill of its new current row.
//
// Looks at the data-view controls dw_head and dw_detail of the window that holds `list`: a
// modified or new-and-modified row, a pending deletion or a text still being typed is an unsaved
// change. None: 0 (load). Some: asks "数据已修改，是否放弃修改?" (title "提示", yes/no, no
// the default): yes 0 (the caller's retrieve drops them), no 1, and the list is moved back to the
// row of the bill the head shows (matched on billid), so list and head agree again. That move
// raises the list's row events once more; while it runs this function answers 1 without asking.
// A null list answers 0. Reads only; sqlca is untouched.
#include "host/functions/globals.hpp"
#include "platform/ui/convert.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/ui/frontend.hpp"
#include "platform/ui/window.hpp"

namespace {

// Set while the list is moved back to the bill shown; see the head comment.
bool moving_back = false;

bool HasUnsaved(rt::ui::Control* control) {
  auto* dw = dynamic_cast<rt::ui::DataWindow*>(control);
  if (dw == nullptr || !dw->HasView()) return false;
  return dw->ModifiedCount() + dw->DeletedCount() > 0 || dw->HasPendingEdit();
}

void MoveBackToShownBill(rt::ui::DataWindow& list, rt::ui::DataWindow* head) {
  if (head == nullptr || !head->HasView() || head->RowCount() < 1) return;
  if (list.view().def().ColumnIndex("billid") < 0 || head->view().def().ColumnIndex("billid") < 0) {
    return;
  }
  std::string shown = rt::ui::Trim(head->GetItemString(1, "billid"));
  if (shown.empty()) return;  // a bill never stored has no row in the list
  for (long row = 1; list.HasRow(row); ++row) {
    if (rt::ui::Trim(list.GetItemString(row, "billid")) == shown) {
      if (row != list.GetRow()) {
        moving_back = true;
        list.SetRow(row);
        moving_back = false;
      }
      return;
    }
  }
}

}  // namespace

int f_get_dw_status(rt::ui::DataWindow* list) {
  if (list == nullptr) return 0;
  if (moving_back) return 1;
  rt::ui::Window* window = list->window();
  if (window == nullptr) return 0;
  rt::ui::Control* head = window->Find("dw_head");
  rt::ui::Control* detail = window->Find("dw_detail");
  if (!HasUnsaved(head) && !HasUnsaved(detail)) return 0;
  int answer = rt::ui::MessageBox("提示", "数据已修改，是否放弃修改?", rt::ui::Icon::Question,
                                  rt::ui::Buttons::YesNo, 2);
  if (answer == 1) return 0;
  MoveBackToShownBill(*list, dynamic_cast<rt::ui::DataWindow*>(head));
  return 1;
}

int f_get_dw_status(rt::ui::DataWindow& list) { return f_get_dw_status(&list); }
