// outbound/space/w_selectspace.cpp: the space chooser's controls and scripts.
#include "outbound/space/w_selectspace.hpp"

#include <initializer_list>

#include "host/functions/globals.hpp"
#include "outbound/common/filter_text.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/registry.hpp"

using rt::ui::EventResult;

namespace {

const rt::Font kControlFont{"微软雅黑", -10, 400, 134};

}  // namespace

// Builds the controls from the outside in, since the page needs its tab and the list needs its
// page, and connects the events last, when every control they use exists.
w_selectspace::w_selectspace() : rt::ui::Window("w_selectspace") {
  SetTitle("仓位选择");
  SetModal(true);
  SetCentered(true);
  SetGeometry(0, 0, 2976, 1940);

  cb_close = &Add<rt::ui::CommandButton>("cb_close");
  cb_close->SetText("关 闭");
  cb_close->SetGeometry(2629, 1728, 315, 92);
  cb_close->SetTabOrder(40);
  cb_query = &Add<rt::ui::CommandButton>("cb_query");
  cb_query->SetText("查 询");
  cb_query->SetGeometry(2638, 24, 315, 92);
  cb_query->SetTabOrder(40);
  st_space = &Add<rt::ui::StaticText>("st_space");
  st_space->SetText("仓位:");
  st_space->SetGeometry(5, 40, 178, 56);
  sle_space = &Add<rt::ui::SingleLineEdit>("sle_space");
  sle_space->SetGeometry(183, 28, 498, 92);
  sle_space->SetTabOrder(30);
  tab_list = &Add<rt::ui::Tab>("tab_list");
  tab_list->SetGeometry(0, 140, 2949, 1560);
  tab_list->SetTabOrder(10);
  tabpage_list = &tab_list->AddPage("tabpage_list", "仓位选择");
  tabpage_list->SetGeometry(18, 112, 2912, 1432);
  dw_list = &tabpage_list->Add<rt::ui::DataWindow>("dw_list");
  dw_list->SetDataObject("dw_selectspace");
  dw_list->SetGeometry(0, 0, 2912, 1432);
  dw_list->SetTabOrder(20);
  dw_list->SetHScrollBar(true);
  dw_list->SetVScrollBar(true);
  for (rt::ui::Control* c : std::initializer_list<rt::ui::Control*>{
           cb_close, cb_query, st_space, sle_space, tab_list, tabpage_list}) {
    c->SetFont(kControlFont);
  }

  // The slots call virtual handlers through this, so a derived window's override is the one that
  // runs. Capturing this is sound because the window owns the controls holding the slots.
  cb_close->on.clicked = [this] { return cb_close_clicked(); };
  cb_query->on.clicked = [this] { return cb_query_clicked(); };
  dw_list->on.rowfocuschanged = [this](long r) { return dw_list_rowfocuschanged(r); };
  dw_list->on.doubleclicked = [this](int x, int y, long r, rt::ui::Dwo d) {
    return dw_list_doubleclicked(x, y, r, d);
  };
}

// Built from the search box as it stands at the call: A1 gives id like '%A1%', and O'1 gives id
// like '%O''1%'.
std::string w_selectspace::wf_condition() const {
  return outbound::filter::Contains("id", rt::Value::FromString(sle_space->text())).ToText();
}

// Shared by open and the query button. The search text must be in sle_space before the call,
// because the condition is read from there.
long w_selectspace::wf_fill_list() { return f_filter(dw_list, wf_condition()); }

EventResult w_selectspace::open() {
  const auto* lstr_data = rt::ui::RecordAs<str_openparm>(rt::ui::message().record_parm);
  // Set before the early return below, so the query button can still read the database when the
  // window was opened without a str_openparm.
  dw_list->SetTransObject(sqlca);
  if (lstr_data == nullptr) return {};
  // Kept in a local before the list is filled, so the pointer into the shared message is not
  // needed afterwards.
  const bool bln_dbclicked = lstr_data->bln_dbclicked;
  sle_space->SetText(lstr_data->s_data);
  long ll_rows = wf_fill_list();
  // With one match for typed text the window closes from its own open. Any other answer, such as 0
  // or 2, leaves it open for the clerk to search again or choose.
  if (ll_rows == 1 && !bln_dbclicked) {
    std::string ls_space_id = dw_list->GetItemString(1, "id");
    rt::ui::CloseWithReturn(*this, ls_space_id);
  }
  return {};
}

EventResult w_selectspace::cb_query_clicked() {
  wf_fill_list();  // even one match waits for a double-click
  return {};
}

EventResult w_selectspace::cb_close_clicked() {
  // Closes without handing over an id; ChooseTypedSpace then reads a blank answer and leaves the
  // line's typed text alone.
  rt::ui::Close(*this);
  return {};
}

EventResult w_selectspace::dw_list_rowfocuschanged(long currentrow) {
  // Row 0 stands for all rows, so this clears the old highlight and at most one row is marked
  // afterwards.
  dw_list->SelectRow(0, false);
  if (currentrow > 0) dw_list->SelectRow(currentrow, true);  // row 0 would select every row
  return {};
}

EventResult w_selectspace::dw_list_doubleclicked(int, int, long row, rt::ui::Dwo) {
  // A double-click outside the rows, on a heading for instance, arrives as row 0 and must not
  // close the window.
  if (row > 0) {
    std::string ls_space_id = dw_list->GetItemString(row, "id");
    rt::ui::CloseWithReturn(*this, ls_space_id);
  }
  return {};
}
