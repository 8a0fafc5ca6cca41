// outbound/picking/w_picking_outstock_buttons.cpp: the window's two buttons, "码单信息" (the
// bill's weight memos) and "装卸人员" (the host's loading-staff window with the bill's actual
// totals), and the loading-staff parameter they are read into.
//
// Both do nothing without a head row, ask nothing and read nothing back. A bill without lines
// sends totals of 0: the totals band sums nothing to 0, read at row 1 of an empty view.
#include <string>

#include "host/functions/globals.hpp"
#include "outbound/common/weight_memo_command.hpp"
#include "outbound/picking/w_picking_outstock.hpp"
#include "platform/ui/registry.hpp"

using rt::ui::EventResult;

namespace {

// The text followed by blanks up to 10 characters; a longer text stays whole.
std::string Field10(const std::string& text) {
  std::size_t chars = 0;
  for (unsigned char ch : text) chars += (ch & 0xC0) != 0x80 ? 1 : 0;
  return chars >= 10 ? text : text + std::string(10 - chars, ' ');
}

}  // namespace

std::string w_picking_outstock::wf_loadman_parm(const std::string& weight,
                                                const std::string& volume,
                                                const std::string& billid) {
  return "H" + Field10(weight) + Field10(volume) + billid;
}

EventResult w_picking_outstock::cb_weight_memo_clicked() {
  outbound::OpenWeightMemo(*this, outbound::MemoGuard::None);
  return {};
}

EventResult w_picking_outstock::cb_loadman_clicked() {
  if (dw_head->RowCount() < 1) return {};
  const std::string ls_outstock_id = dw_head->GetItemString(1, "billid");
  // The totals as numbers in their default text (no grouping), not the band's display format.
  const std::string ls_weight = dw_detail->GetComputed("compute_weight", 1).ToText();
  const std::string ls_volume = dw_detail->GetComputed("compute_volume", 1).ToText();
  rt::ui::OpenWithParm("w_loadman", wf_loadman_parm(ls_weight, ls_volume, ls_outstock_id), this);
  return {};
}
