// outbound/prepare/w_prepare_outstock_split.cpp: the lines' key event (Ctrl+S splits the current
// line through the split dialog), their right button, and wf_split_line, the one split both
// Ctrl+S and the split question of the space choice use.
//
// A split only edits the lines in the view; the save or the confirm stores them. The copy's
// weight and volume are rounded half-up to the columns' four places before the source keeps the
// remainder, so the two stored lines add up exactly to the line before the split.
#include <any>

#include "outbound/common/records.hpp"
#include "outbound/prepare/w_prepare_outstock.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/registry.hpp"

using rt::ui::EventResult;

namespace {

constexpr int kKeyS = 83;
constexpr int kControlOnly = 2;
constexpr int kPlaces = 4;  // the plan columns are decimal(4)

// `part` of `whole` in the ratio `share` / `total`, product first, rounded to the column's
// places; a null `whole` stays null. `total` is above 0 (the caller makes sure).
rt::Value Share(const rt::Value& whole, const rt::Decimal& share, const rt::Decimal& total) {
  if (whole.IsNull()) return whole;
  std::optional<rt::Decimal> part = (whole.AsDecimal() * share).Divide(total);
  if (!part) return rt::Value::Null(rt::Type::Decimal);
  return rt::Value::FromDecimal(part->RoundToScale(kPlaces));
}

// `whole` less `part`; null when either is null.
rt::Value Less(const rt::Value& whole, const rt::Value& part) {
  if (whole.IsNull() || part.IsNull()) return rt::Value::Null(rt::Type::Decimal);
  return rt::Value::FromDecimal(whole.AsDecimal() - part.AsDecimal());
}

}  // namespace

bool w_prepare_outstock::wf_split_line(long row, const rt::Decimal& amount,
                                       const rt::Value& weight, bool by_ratio) {
  const rt::Value line_amount = dw_detail->GetItem(row, "amount_plan");
  // Dividing by a line amount of 0 or less would leave a line at 0 or below: no split.
  if (line_amount.IsNull() || line_amount.AsDecimal() <= rt::Decimal::FromInt(0)) return false;
  const rt::Decimal total = line_amount.AsDecimal();
  const rt::Value line_weight = dw_detail->GetItem(row, "weight_plan");
  const rt::Value line_volume = dw_detail->GetItem(row, "volume_plan");

  const long copy = dw_detail->RowsCopy(row, row + 1);
  if (copy != row + 1) return false;  // nothing written: no value may land on another line

  const rt::Value copy_amount = rt::Value::FromDecimal(amount);
  const rt::Value copy_weight =
      by_ratio ? Share(line_weight, amount, total)
               : (weight.IsNull() ? weight
                                  : rt::Value::FromDecimal(weight.AsDecimal().RoundToScale(kPlaces)));
  const rt::Value copy_volume = Share(line_volume, amount, total);
  dw_detail->SetItem(copy, "amount_plan", copy_amount);
  dw_detail->SetItem(copy, "weight_plan", copy_weight);
  dw_detail->SetItem(copy, "volume_plan", copy_volume);

  dw_detail->SetItem(row, "amount_plan", Less(line_amount, copy_amount));
  dw_detail->SetItem(row, "weight_plan", Less(line_weight, copy_weight));
  dw_detail->SetItem(row, "volume_plan", Less(line_volume, copy_volume));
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
  // An empty weight has no bound to give: 0 leaves the split by ratio as the only way.
  lstr_data.dec_weight = ldc_weight.IsNull() ? rt::Decimal::FromInt(0) : ldc_weight.AsDecimal();
  rt::ui::OpenWithParm("w_split", std::any(lstr_data));

  // A dialog closed without its buttons leaves no record: that is a cancel.
  const str_split* answer = rt::ui::RecordAs<str_split>(rt::ui::message().record_parm);
  if (answer == nullptr) return {};
  const rt::Decimal zero = rt::Decimal::FromInt(0);
  const rt::Decimal ldc_amount_split = answer->dec_amount;
  const rt::Decimal ldc_weight_split = answer->dec_weight;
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
