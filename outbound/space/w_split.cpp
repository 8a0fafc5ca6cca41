// outbound/space/w_split.cpp: the split dialog's controls, its open and its three buttons.
//
// Every answer is a record made at the moment of answering; the record passed in is never
// handed back. The amount is checked before the weight, so a clerk with both out of range
// hears only about the amount.
#include "outbound/space/w_split.hpp"

#include "host/functions/globals.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/registry.hpp"
#include "platform/value/value.hpp"

using rt::ui::EventResult;

namespace {

// Runs a small modal dialog that turns the typed figures into one new str_split. open() stores the
// line's amount and weight as upper bounds and shows them as the starting values. The two
// accepting buttons read the fields through wf_typed and test them with wf_inside; the first
// refusal shows its message and leaves the dialog open with the typed text in place. A passing
// answer, like a cancel, leaves through wf_answer, which closes the window iwin points to, so
// open() must have run first.
const rt::Font kFont{"宋体", -10, 400, 134};

// The runtime's plain text of a decimal: no mask, no thousands separators.
std::string Plain(const rt::Decimal& d) { return rt::Value::FromDecimal(d).ToText(); }

}  // namespace

w_split::w_split() : rt::ui::Window("w_split") {
  SetTitle("拆分");
  SetModal(true);
  SetCentered(true);
  SetControlMenu(false);
  SetGeometry(0, 0, 1509, 424);

  cb_1 = &Add<rt::ui::CommandButton>("cb_1");
  cb_1->SetText("按数量、重量");
  cb_1->SetGeometry(151, 204, 416, 84);
  cb_1->SetTabOrder(40);
  em_weight = &Add<rt::ui::EditMask>("em_weight");
  em_weight->SetMask("###,###.0000", rt::ui::EditMask::MaskKind::Number);
  em_weight->SetGeometry(1033, 72, 402, 84);
  em_weight->SetTabOrder(20);
  st_2 = &Add<rt::ui::StaticText>("st_2");
  st_2->SetText("重量：");
  st_2->SetGeometry(818, 84, 187, 48);
  cb_cancel = &Add<rt::ui::CommandButton>("cb_cancel");
  cb_cancel->SetText("取消");
  cb_cancel->SetGeometry(1125, 204, 302, 84);
  cb_cancel->SetTabOrder(30);
  cb_split = &Add<rt::ui::CommandButton>("cb_split");
  cb_split->SetText("按数量比率");
  cb_split->SetGeometry(672, 204, 379, 84);
  cb_split->SetTabOrder(20);
  em_amount = &Add<rt::ui::EditMask>("em_amount");
  em_amount->SetMask("###,###,###.0000", rt::ui::EditMask::MaskKind::Number);
  em_amount->SetMinMax(rt::Decimal(), std::nullopt);
  em_amount->SetGeometry(302, 72, 402, 84);
  em_amount->SetTabOrder(10);
  st_1 = &Add<rt::ui::StaticText>("st_1");
  st_1->SetText("数量：");
  st_1->SetGeometry(78, 84, 187, 48);
  // This loop reaches only the controls added above it; one added further down would keep its
  // default font.
  for (const auto& control : children()) control->SetFont(kFont);

  cb_1->on.clicked = [this] { return cb_1_clicked(); };
  cb_split->on.clicked = [this] { return cb_split_clicked(); };
  cb_cancel->on.clicked = [this] { return cb_cancel_clicked(); };
}

EventResult w_split::open() {
  const auto* lstr_split = rt::ui::RecordAs<str_split>(rt::ui::message().record_parm);
  // Set before the record is tested, because the cancel answer below already goes through
  // wf_answer, which dereferences iwin.
  iwin = this;
  if (lstr_split == nullptr) {
    str_split cancel;
    cancel.bln_cancel = true;
    wf_answer(cancel);
    return {};
  }
  idec_amount = lstr_split->dec_amount;
  idec_weight = lstr_split->dec_weight;
  em_amount->SetText(Plain(idec_amount));
  // A line without a weight shows a blank field rather than 0, and wf_inside then takes any typed
  // weight above 0.
  em_weight->SetText(idec_weight ? Plain(*idec_weight) : std::string());
  em_amount->SetFocus();
  return {};
}

rt::Decimal w_split::wf_typed(const rt::ui::EditMask& field) {
  return field.Number().value_or(rt::Decimal());
}

bool w_split::wf_inside(const rt::Decimal& value, const std::optional<rt::Decimal>& bound,
                        const char* prefix, const char* what) {
  const bool above_zero = value.Compare(rt::Decimal()) > 0;
  // The missing bound is settled first; the code below dereferences it.
  if (!bound) {
    if (!above_zero) f_box(std::string(what) + "需大于 0！");
    return above_zero;
  }
  // Both ends are excluded: with a bound of 10, 9.9999 passes while 10 and 0 are refused, so a
  // split can't take the whole line. A bound of 0 refuses every value.
  if (value.Compare(*bound) >= 0 || !above_zero) {
    f_box(prefix + Plain(*bound) + "之间！");
    return false;
  }
  return true;
}

void w_split::wf_answer(const str_split& answer) { rt::ui::CloseWithReturn(*iwin, answer); }

EventResult w_split::cb_1_clicked() {
  rt::Decimal ldc_amount = wf_typed(*em_amount);
  rt::Decimal ldc_weight = wf_typed(*em_weight);
  if (!wf_inside(ldc_amount, idec_amount, "拆分数量需在 0 至 ", "拆分数量")) return {};
  if (!wf_inside(ldc_weight, idec_weight, "拆分重量需在 0 至 ", "拆分重量")) return {};
  str_split answer;
  answer.dec_amount = ldc_amount;
  answer.dec_weight = ldc_weight;
  wf_answer(answer);
  return {};
}

EventResult w_split::cb_split_clicked() {
  rt::Decimal ldc_amount = wf_typed(*em_amount);  // the weight follows from the ratio
  if (!wf_inside(ldc_amount, idec_amount, "拆分数量需在 0 至 ", "拆分数量")) return {};
  str_split answer;
  // A weight typed into em_weight is neither checked nor passed on here.
  answer.dec_amount = ldc_amount;
  wf_answer(answer);
  return {};
}

EventResult w_split::cb_cancel_clicked() {
  str_split answer;
  answer.bln_cancel = true;
  wf_answer(answer);
  return {};
}
