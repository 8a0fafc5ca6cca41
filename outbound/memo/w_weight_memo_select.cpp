// outbound/memo/w_weight_memo_select.cpp: the memo-line picker: listing the free lines, and the
// confirm that attaches the ticked ones and stores their count in the memo head.
//
// Each line is found by detail_id and its bill and memo as read, so a line someone attached
// since the list was read fails the update instead of being taken over. Lines and count are one
// transaction; on any failure it is rolled back, the list keeps its ticks, the memo window shows
// again what is stored, and the clerk is told.
#include "outbound/memo/w_weight_memo_select.hpp"

#include <string>

#include "host/frame/commit_views.hpp"
#include "host/frame/scoped_write.hpp"
#include "host/functions/globals.hpp"
#include "outbound/memo/w_weight_memo_outstock.hpp"
#include "platform/db/transaction.hpp"
#include "platform/dataview/data_view.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/registry.hpp"
#include "platform/value/decimal.hpp"

using rt::ui::EventResult;

w_weight_memo_select::w_weight_memo_select() : rt::ui::Window("w_weight_memo_select") {
  SetTitle("选择码单");
  SetModal(true);
  SetGeometry(0, 0, 3200, 1600);
  dw_select = &Add<rt::ui::DataWindow>("dw_select");
  dw_select->SetDataObject("d_weight_memo_select");
  dw_select->SetGeometry(0, 0, 3180, 1360);
  dw_select->SetTabOrder(10);
  cb_ok = &Add<rt::ui::CommandButton>("cb_ok");
  cb_ok->SetText("确定");
  cb_ok->SetGeometry(1000, 1400, 400, 100);
  cb_ok->SetTabOrder(20);
  cb_cacel = &Add<rt::ui::CommandButton>("cb_cacel");
  cb_cacel->SetText("取消");
  cb_cacel->SetGeometry(1800, 1400, 400, 100);
  cb_cacel->SetTabOrder(30);
  cb_ok->on.clicked = [this] { return cb_ok_clicked(); };
  cb_cacel->on.clicked = [this] { return cb_cacel_clicked(); };
}

EventResult w_weight_memo_select::open() {
  if (const auto* record = rt::ui::RecordAs<str_out_memo_info>(rt::ui::message().record_parm)) {
    istr_om = *record;
  }
  iw_memo_ = dynamic_cast<w_weight_memo_outstock*>(opener());
  dw_select->SetTransObject(sqlca);
  dw_select->Retrieve({rt::Value::FromString(istr_om.outstock_id)});
  return {};
}

EventResult w_weight_memo_select::cb_cacel_clicked() {
  rt::ui::Close(*this);
  return {};
}

long w_weight_memo_select::MarkTickedLines() {
  long ll_rowcount = dw_select->RowCount();
  long marked = 0;
  for (long ll_row = 1; ll_row <= ll_rowcount; ++ll_row) {
    if (dw_select->GetItemString(ll_row, "c_check") == "1") {
      dw_select->SetItem(ll_row, "outstock_id", rt::Value::FromString(istr_om.outstock_id));
      dw_select->SetItem(ll_row, "memo_out", rt::Value::FromString(istr_om.memo_out));
      ++marked;
    } else if (dw_select->GetItemStatus(ll_row, "") == rt::RowStatus::DataModified) {
      // Cleared since a failed confirm: not written.
      dw_select->SetItemStatus(ll_row, "", rt::BufferKind::Primary, rt::RowStatus::NotModified);
    }
  }
  return marked;
}

EventResult w_weight_memo_select::cb_ok_clicked() {
  if (dw_select->RowCount() < 1) {
    rt::ui::Close(*this);
    return {};
  }
  if (iw_memo_ == nullptr || !iw_memo_->is_open() || iw_memo_->dw_head->RowCount() < 1) {
    f_box("选择有误！");  // no memo to count into: nothing is written
    return {};
  }
  host::ScopedWrite write;  // what follows is one transaction; its boxes wait for its end
  dw_select->AcceptText();
  MarkTickedLines();
  // The picked rows take their stored state only with the COMMIT below; a failed store is told
  // with the picker's own words, not the database's text.
  if (host::StoreView(*dw_select, true) != 1) {
    write.Rollback();
    f_box("选择有误！");
    return {};
  }

  rt::ui::DataWindow& memo_lines = *iw_memo_->dw_data;
  rt::ui::DataWindow& memo_head = *iw_memo_->dw_head;
  rt::Value memo_id = rt::Value::FromString(istr_om.memo_out);
  rt::Value bill = rt::Value::FromString(istr_om.outstock_id);
  memo_lines.SetTransObject(sqlca);
  // The count is of the lines now attached, read in the same transaction: a failed read must
  // not store a count of none.
  if (!write.Read(memo_lines, {memo_id, bill})) {
    iw_memo_->LoadMemo(memo_id);
    f_box("码单保存失败!");
    return {};
  }
  long count = memo_lines.RowCount();
  memo_head.SetItem(1, "amount_total", rt::Value::FromDecimal(rt::Decimal::FromInt(count)));

  if (host::CommitViews({&memo_head}, {.accept_text = true}).committed) {
    dw_select->ResetUpdate();
    rt::ui::Close(*this);
    return {};
  }
  iw_memo_->LoadMemo(memo_id);  // shows again the lines and count as stored
  f_box("码单保存失败!");
  return {};
}
