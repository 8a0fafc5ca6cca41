// outbound/prepare/w_prepare_outstock_split.cpp: the lines' key event (Ctrl+S splits the current
// line through the split dialog), their right button, and wf_split_line, the one split both
// Ctrl+S and the split question of the space choice use.
//
// A split only edits the lines in the view; the save or the confirm stores them. The arithmetic
// is the shared one (outbound/common/line_split.hpp), which picking uses too.
#include <any>

#include "outbound/common/line_split.hpp"
#include "outbound/common/records.hpp"
#include "outbound/prepare/w_prepare_outstock.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/registry.hpp"

using rt::ui::EventResult;

namespace {

constexpr int kKeyS = 83;
constexpr int kControlOnly = 2;

}  // namespace

bool w_prepare_outstock::wf_split_line(long row, const rt::Decimal& amount,
                                       const rt::Value& weight, bool by_ratio) {
  // A weight of 0 asks the shared split for the amount ratio.
  const rt::Value weight_split = by_ratio ? rt::Value::FromDecimal(rt::Decimal::FromInt(0)) : weight;
  if (!outbound::SplitLine(*dw_detail, row, rt::Value::FromDecimal(amount), weight_split,
                           outbound::SplitColumns::Planned)) {
    return false;
  }
  wf_enable_save();
  return true;
}

EventResult w_prepare_outstock::dw_detail_key(int key, int keyflags) {
  w_bill::dw_detail_key(key, keyflags);
  if (keyflags != kControlOnly || key != kKeyS) return {};
  const long ll_row = dw_detail->GetRow();
  if (ll_row < 1 || ll_row > dw_detail->RowCount()) return {};
  // The split works on the line as the clerk sees it: a refused edit stops it.
  if (dw_detail->AcceptText() != 1) return {};

  const rt::Value ldc_amount = dw_detail->GetItem(ll_row, "amount_plan");
  if (ldc_amount.IsNull()) return {};  // nothing to share out
  const rt::Value ldc_weight = dw_detail->GetItem(ll_row, "weight_plan");
  str_split lstr_data;
  lstr_data.dec_amount = ldc_amount.AsDecimal();
  // An empty weight goes as no bound: the dialog takes any weight above 0.
  lstr_data.dec_weight = ldc_weight.IsNull() ? std::nullopt : std::optional(ldc_weight.AsDecimal());
  rt::ui::OpenWithParm("w_split", std::any(lstr_data));

  // A dialog closed without its buttons leaves no record: that is a cancel.
  const str_split* answer = rt::ui::RecordAs<str_split>(rt::ui::message().record_parm);
  if (answer == nullptr) return {};
  const rt::Decimal zero = rt::Decimal::FromInt(0);
  const rt::Decimal ldc_amount_split = answer->dec_amount;
  const rt::Decimal ldc_weight_split = answer->dec_weight.value_or(zero);
  if (ldc_amount_split <= zero || ldc_weight_split < zero) return {};
  const bool by_ratio = ldc_weight_split.IsZero();
  wf_split_line(ll_row, ldc_amount_split,
                by_ratio ? rt::Value::Null(rt::Type::Decimal)
                         : rt::Value::FromDecimal(ldc_weight_split),
                by_ratio);
  return {};
}

EventResult w_prepare_outstock::dw_detail_rbuttondown(int xpos, int ypos, long row,
                                                      rt::ui::Dwo dwo) {
  w_bill::dw_detail_rbuttondown(xpos, ypos, row, dwo);
  return {};  // no popup menu of its own
}
