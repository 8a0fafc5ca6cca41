// outbound/memo/w_weight_memo_outstock_open.cpp: the memo window's controls, its opening, the
// memo list and the loading of the memo in focus.
//
// Head and lines are always retrieved with the memo number AND the window's bill. The list keeps
// its focus on a memo added and not yet saved, and asks before a move drops unsaved edits.
#include "outbound/memo/w_weight_memo_outstock.hpp"

#include "platform/db/transaction.hpp"
#include "platform/dataview/data_view.hpp"
#include "platform/ui/frontend.hpp"
#include "platform/ui/message.hpp"

using rt::ui::EventResult;

// Only builds and wires the controls. Nothing is read from the database here, because the bill id
// arrives with open() and each retrieval needs it.
w_weight_memo_outstock::w_weight_memo_outstock() : w_dw_father_1dw("w_weight_memo_outstock") {
  SetTitle("出库码单");
  Resize(3945, 2564);
  dw_data->SetDataObject("d_weight_memo_outstock_detail");

  dw_head = &Add<rt::ui::DataWindow>("dw_head");
  dw_head->SetDataObject("d_weight_memo_outstock_head");
  dw_head->SetGeometry(631, 244, 3273, 568);
  dw_head->SetTabOrder(10);
  dw_list = &Add<rt::ui::DataWindow>("dw_list");
  dw_list->SetDataObject("d_weight_memo_id_outstock");
  dw_list->SetGeometry(0, 248, 608, 468);
  dw_list->SetTabOrder(20);
  rt::Font button_font;
  button_font.face = "宋体";
  button_font.size = -9;
  cb_add = &Add<rt::ui::CommandButton>("cb_add");
  cb_add->SetText("增加");
  cb_add->SetGeometry(9, 724, 297, 96);
  cb_add->SetFont(button_font);
  cb_add->SetTabOrder(30);
  cb_delete = &Add<rt::ui::CommandButton>("cb_delete");
  cb_delete->SetText("删除");
  cb_delete->SetGeometry(302, 724, 297, 96);
  cb_delete->SetFont(button_font);
  cb_delete->SetTabOrder(40);
  // Hidden, and no script of this window uses it.
  dw_import = &Add<rt::ui::DataWindow>("dw_import");
  dw_import->SetDataObject("d_weight_memo_instock_import");
  dw_import->SetGeometry(160, 1504, 1335, 460);
  dw_import->SetVisible(false);

  // The head ends at 244 + 568 = 812, so the lines start just below it; open() later stretches
  // them to the window's height.
  dw_data->SetGeometry(0, 844, 3904, 1436);

  dw_list->on.rowfocuschanged = [this](long row) { return dw_list_rowfocuschanged(row); };
  dw_list->on.rowfocuschanging = [this](long row, long newrow) {
    return dw_list_rowfocuschanging(row, newrow);
  };
  dw_head->on.itemchanged = [this](long row, rt::ui::Dwo dwo, const std::string& data) {
    return dw_head_itemchanged(row, dwo, data);
  };
  cb_add->on.clicked = [this] { return cb_add_clicked(); };
  cb_delete->on.clicked = [this] { return cb_delete_clicked(); };
}

rt::Value w_weight_memo_outstock::BillArg() const { return rt::Value::FromString(is_outstock_id); }

// The bill id must be taken from the message before any query below, since BillArg() builds its
// value from it on each call.
EventResult w_weight_memo_outstock::open() {
  w_dw_father_1dw::open();
  is_outstock_id = rt::ui::message().string_parm;

  // Stays null when the bill has no order; is_orderid is then left empty while the bill still
  // counts as found.
  rt::Value order_id = rt::Value::Null(rt::Type::String);
  const int found =
      sqlca.SelectInto("SELECT order_id FROM b_outstock WHERE billid = ?", {BillArg()}, {&order_id});
  // A bill id that names no bill gets no new memo (cb_add stays off); its memos, if any, show.
  ib_bill_found = found == 0 && !is_outstock_id.empty();
  if (ib_bill_found && !order_id.IsNull()) is_orderid = order_id.AsString();
  cb_add->SetEnabled(ib_bill_found);

  // The material choices depend on the bill alone, so this one load serves every memo shown later.
  if (rt::DataView* child = dw_data->GetChild("materiel_code")) {
    child->SetTransObject(sqlca);
    child->Retrieve({BillArg()});
  }

  dw_list->SetTransObject(sqlca);
  dw_list->Retrieve({BillArg()});
  long row = dw_list->GetRow();
  if (row > 0) LoadMemo(dw_list->GetItem(row, "memo_id"));

  SetY(300);
  dw_data->SetY(844);
  // Fills the window down to a margin of 180: at the constructor's height of 2564 this gives 2564
  // - 844 - 180 = 1540.
  dw_data->Resize(dw_data->width(), height() - dw_data->y() - 180);
  return {};
}

// Also raised after a memo is deleted. LoadMemo runs even when the list is empty, so the head and
// lines of the former memo do not stay on screen.
void w_weight_memo_outstock::ue_query() {
  w_dw_father_1dw::ue_query();
  dw_list->SetTransObject(sqlca);
  dw_list->Retrieve({BillArg()});
  rt::Value memo_id = rt::Value::FromString("");
  long row = dw_list->GetRow();
  if (row > 0) memo_id = dw_list->GetItem(row, "memo_id");
  LoadMemo(memo_id);
}

// When cb_add_clicked moves to its inserted row, this load comes first and the new head is
// inserted after it; the other order would let the load replace that head.
EventResult w_weight_memo_outstock::dw_list_rowfocuschanged(long currentrow) {
  if (currentrow < 1) {
    dw_head->Reset();
    dw_data->Reset();
    return {};
  }
  LoadMemo(dw_list->GetItem(currentrow, "memo_id"));
  return {};
}

// Returning 1 refuses the move and 0 lets it go on. A list row not yet stored keeps the focus
// without a question.
EventResult w_weight_memo_outstock::dw_list_rowfocuschanging(long currentrow, long newrow) {
  rt::RowStatus status = dw_list->GetItemStatus(currentrow, "");
  if (status == rt::RowStatus::New || status == rt::RowStatus::NewModified) {
    dw_list->SetRow(currentrow);
    dw_list->ScrollToRow(currentrow);
    return 1;
  }
  if (!ConfirmDiscardEdits()) return 1;
  return 0;
}

// Asks nothing before it replaces both views, so callers settle unsaved edits first. The
// protection comes last because it depends on the status of the row just retrieved.
void w_weight_memo_outstock::LoadMemo(const rt::Value& memo_id) {
  dw_head->SetTransObject(sqlca);
  dw_head->Retrieve({memo_id, BillArg()});
  dw_data->SetTransObject(sqlca);
  dw_data->Retrieve({memo_id, BillArg()});
  ProtectMemoNumber();
}

bool w_weight_memo_outstock::HasUnsavedMemoEdits() const {
  // Text still being typed is not yet in the row buffer, so the counts below would miss it.
  if (dw_head->HasPendingEdit() || dw_data->HasPendingEdit()) return true;
  if (dw_head->ModifiedCount() + dw_head->DeletedCount() > 0) return true;
  return dw_data->ModifiedCount() + dw_data->DeletedCount() > 0;
}

bool w_weight_memo_outstock::ConfirmDiscardEdits() {
  if (discard_confirmed_ || !HasUnsavedMemoEdits()) return true;
  // Button 2, No, is the default, so a bare Enter keeps the edits; only Yes returns 1.
  return rt::ui::MessageBox("提示", "码单数据已修改，是否放弃修改?", rt::ui::Icon::Question,
                            rt::ui::Buttons::YesNo, 2) == 1;
}

// Protection applies to the column and outlasts the row, so it is set again after each load and
// each new head: '1' for a stored memo, '0' for a new one or an empty head.
void w_weight_memo_outstock::ProtectMemoNumber() {
  bool stored = dw_head->RowCount() >= 1 &&
                (dw_head->GetItemStatus(1, "") == rt::RowStatus::NotModified ||
                 dw_head->GetItemStatus(1, "") == rt::RowStatus::DataModified);
  dw_head->Modify(std::string("memo_id.protect='") + (stored ? "1" : "0") + "'");
}
