// outbound/space/w_space_select_outstock.cpp: the stock chooser's controls and its opening.
#include "outbound/space/w_space_select_outstock.hpp"

#include <initializer_list>
#include <string>

#include "platform/db/transaction.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/registry.hpp"

using rt::ui::EventResult;

namespace {

const rt::Font kFont{"宋体", -10, 400, 134};

// Text colour of the space, the record count and the section, and the record count's cell:
// both counts include the row itself, so these always show red on cyan for a listed row.
const char* const kColorText =
    "c_space_id.color='0\tif(have_same_materiel > 0, rgb(255,0,0), rgb(0,0,0))' "
    "batch_amount.color='0\tif(have_same_materiel > 0, rgb(255,0,0), rgb(0,0,0))' "
    "c_section_id.color='0\tif(have_same_materiel > 0, rgb(255,0,0), rgb(0,0,0))' "
    "batch_amount.background.color='0\tif(batch_amount > 0, rgb(128,255,255), rgb(255,255,225))'";

}  // namespace

w_space_select_outstock::w_space_select_outstock()
    : w_warehouse_graphics_father("w_space_select_outstock") {
  SetGeometry(0, 0, 4046, 2680);
  CreateControls();
  dw_select_space->on.clicked = [this](int x, int y, long row, rt::ui::Dwo dwo) {
    return dw_select_space_clicked(x, y, row, dwo);
  };
  cb_1->on.clicked = [this] { return cb_1_clicked(); };
}

void w_space_select_outstock::CreateControls() {
  dw_select_space = &Add<uo_dw_father>("dw_select_space");
  dw_select_space->SetDataObject("d_space_select_outstock");
  dw_select_space->SetGeometry(987, 1812, 2299, 620);
  dw_select_space->SetHScrollBar(true);
  dw_select_space->SetVScrollBar(true);
  dw_select_space->Modify(kColorText);
  const struct {
    rt::ui::RadioButton** button;
    const char* name;
    const char* text;
    int y;
  } options[] = {
      {&rb_1, "rb_1", "先进先出", 1860},   {&rb_2, "rb_2", "保质期优先", 1952},
      {&rb_3, "rb_3", "生产日期优先", 2040}, {&rb_4, "rb_4", "其他策略。。", 2212},
      {&rb_5, "rb_5", "先进后出", 2124},
  };
  for (const auto& option : options) {
    *option.button = &Add<rt::ui::RadioButton>(option.name);
    (*option.button)->SetText(option.text);
    (*option.button)->SetGeometry(3378, option.y, 453, 64);
    (*option.button)->SetFont(kFont);
  }
  rb_1->SetChecked(true);
  gb_3 = &Add<rt::ui::GroupBox>("gb_3");
  gb_3->SetText("筛选信息");
  gb_3->SetGeometry(951, 1756, 2377, 716);
  gb_3->SetFont(kFont);
  gb_4 = &Add<rt::ui::GroupBox>("gb_4");
  gb_4->SetText("出库策略选择");
  gb_4->SetGeometry(3342, 1756, 521, 716);
  gb_4->SetFont(kFont);
  // The list and the options lie in front of the group boxes that frame them.
  for (rt::ui::Control* c :
       std::initializer_list<rt::ui::Control*>{dw_select_space, rb_1, rb_2, rb_3, rb_5, rb_4}) {
    c->BringToFront();
  }
}

EventResult w_space_select_outstock::open() {
  w_warehouse_graphics_father::open();
  const auto* lstr_parm = rt::ui::RecordAs<str_materiel_customer>(rt::ui::message().record_parm);
  if (lstr_parm == nullptr) {
    rt::ui::Close(*this);  // no question: no answer
    return {};
  }
  is_materiel = lstr_parm->materiel;
  is_customer = lstr_parm->customer;
  const std::string ls_batch_no = lstr_parm->batch_no;
  const std::string ls_spec = lstr_parm->spec;
  dw_select_space->SetTransObject(sqlca);
  dw_select_space->Retrieve({rt::Value::FromString(is_materiel), rt::Value::FromString(is_customer),
                             rt::Value::FromString(ls_batch_no), rt::Value::FromString(ls_spec)});
  if (dw_select_space->RowCount() > 0) {
    is_warehouse_id = dw_select_space->GetItemString(1, "c_section_warehouse");
  } else {
    // A failed select leaves the warehouse as it was; an empty c_warehouse gives no id.
    rt::Value ls_min = rt::Value::FromString(is_warehouse_id);
    (void)sqlca.SelectInto("SELECT MIN(id) FROM c_warehouse", {}, {&ls_min});
    is_warehouse_id = ls_min.ToText();
  }
  wf_draw_warehouse(is_warehouse_id);
  return {};
}
