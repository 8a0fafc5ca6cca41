// outbound/prepare/w_prepare_outstock_space.cpp: giving a line its storage space, by typing (the
// space chooser completes the typed part) or by double-clicking the space cell and choosing stock
// on the floor plan, with the split question when that stock cannot cover the line.
//
// The stock test compares like with like: the line's amount with the chosen row's free amount,
// and, by the material's fee unit, its weight (charged by weight) or volume (otherwise) with the
// row's free weight-or-volume; an empty plan quantity leaves the amount to decide alone. Both
// ways only edit the line in the view; the save check later refuses a space that names none.
#include <any>
#include <string>

#include "host/functions/globals.hpp"
#include "outbound/common/fee_unit.hpp"
#include "outbound/common/records.hpp"
#include "outbound/prepare/w_prepare_outstock.hpp"
#include "outbound/space/line_space.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"
#include "platform/ui/frontend.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/registry.hpp"

using rt::ui::EventResult;

namespace {

constexpr long kReplaceText = 2;  // itemchanged: the typed text gives way to the value set

// The figure as the question shows it: the decimal's own text, without a format.
std::string Figure(const rt::Decimal& value) { return value.Normalized().ToString(); }

// `plan` > `free`; an empty plan never is.
bool Exceeds(const rt::Value& plan, const rt::Decimal& free) {
  return !plan.IsNull() && plan.AsDecimal() > free;
}

}  // namespace

EventResult w_prepare_outstock::dw_detail_itemchanged(long row, rt::ui::Dwo dwo,
                                                      const std::string& data) {
  w_bill::dw_detail_itemchanged(row, dwo, data);
  if (dwo.name != "space_id") return {};
  // No choice: the typed text stays.
  if (!outbound::ChooseTypedSpace(*this, *dw_detail, row, data)) return {};
  return kReplaceText;
}

EventResult w_prepare_outstock::dw_detail_doubleclicked(int xpos, int ypos, long row,
                                                        rt::ui::Dwo dwo) {
  w_bill::dw_detail_doubleclicked(xpos, ypos, row, dwo);
  if (row < 1 || row > dw_detail->RowCount()) return {};
  if (dwo.name != "space_id") return {};

  const str_materiel_customer str_1 = outbound::LineMaterielCustomer(*dw_head, *dw_detail, row);
  rt::ui::OpenWithParm("w_space_select_outstock", std::any(str_1));
  const str_out_materiel_info* chosen =
      rt::ui::RecordAs<str_out_materiel_info>(rt::ui::message().record_parm);
  if (chosen == nullptr) return {};  // closed without a choice
  const str_out_materiel_info lstr_outinfo = *chosen;

  // Stock nobody can take, or counted in another unit, would give the line a plan it cannot
  // lock (or a split dividing by nothing): refused, the line as it was.
  const rt::Decimal a = lstr_outinfo.free_amount;
  const rt::Decimal w = lstr_outinfo.free_weight;
  if (a <= rt::Decimal::FromInt(0)) {
    f_box("所选仓位没有可用库存,不能选择!");
    return {};
  }
  const std::string line_unit = rt::ui::Trim(dw_detail->GetItemString(row, "unit_id"));
  if (!line_unit.empty() && rt::ui::Trim(lstr_outinfo.unit_id) != line_unit) {
    f_box("所选库存的单位与明细的单位不同,不能选择!");
    return {};
  }

  // The fee unit decides which plan quantity w stands for; read before the test.
  const rt::Value ls_fee_unit = outbound::FeeUnitOf(rt::Value::FromString(str_1.materiel));
  if (sqlca.SQLCode == -1) {
    const std::string error = sqlca.SQLErrText;
    f_box("读取物料计费单位失败! error:" + error);
    return {};
  }
  const bool by_weight = outbound::IsChargedByWeight(ls_fee_unit);
  const rt::Value A = dw_detail->GetItem(row, "amount_plan");
  const rt::Value quantity = dw_detail->GetItem(row, by_weight ? "weight_plan" : "volume_plan");
  // Short in amount, and in weight-or-volume unless that is empty.
  const bool short_stock = Exceeds(A, a) && (quantity.IsNull() || Exceeds(quantity, w));

  auto take_space = [&] {
    dw_detail->SetItem(row, "space_id", rt::Value::FromString(lstr_outinfo.space_id));
    dw_detail->SetItem(row, "spec", rt::Value::FromString(lstr_outinfo.spec));
    dw_detail->SetItem(row, "batch_no", rt::Value::FromString(lstr_outinfo.batchno));
    wf_enable_save();
  };
  if (!short_stock) {
    take_space();
    return {};
  }

  const long ll_result = rt::ui::MessageBox(
      "重要提示",
      "所选仓位数量为：" + Figure(a) + "，重量为：" + Figure(w) +
          "不够出库计划数量,是否需拆分？\t\t\t\t\t\t\t\t\t\n"
          "(是)选择该仓位，按比率拆分明细 \t\t\t\t\t\t\t\t\t\n"
          "(否)选择仓位，不拆分，修改计划数 \t\t\t\t\t\t\t\t\t\n"
          "(取消)不选择仓位，不拆分",
      rt::ui::Icon::Question, rt::ui::Buttons::YesNoCancel, 1);
  if (ll_result == 1) {
    // The rest of the line, with its former space, goes to a new line below it.
    if (!wf_split_line(row, A.AsDecimal() - a, rt::Value::Null(rt::Type::Decimal), true)) return {};
    take_space();
  } else if (ll_result == 2) {
    dw_detail->SetItem(row, "amount_plan", rt::Value::FromDecimal(a));
    dw_detail->SetItem(row, by_weight ? "weight_plan" : "volume_plan", rt::Value::FromDecimal(w));
    take_space();
  }
  return {};
}
