// outbound/space/line_space.cpp: CheckLineSpace, ChooseTypedSpace, LineMaterielCustomer.
#include "outbound/space/line_space.hpp"

#include <any>

#include "host/functions/globals.hpp"
#include "outbound/common/db_error.hpp"
#include "outbound/common/line_quantities.hpp"
#include "outbound/common/records.hpp"
#include "outbound/space/f_checkspace.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/registry.hpp"

namespace outbound {

// Passes at once when f_checkspace finds exactly one row; otherwise SQLCode decides which refusal
// the clerk sees.
long CheckLineSpace(rt::ui::DataWindow& lines, long row) {
  if (f_checkspace(lines.GetItem(row, "space_id"))) return 1;
  // Must be read before anything else runs on sqlca, because a later statement would replace the
  // code left by the count.
  if (sqlca.SQLCode == -1) {
    f_box(DatabaseErrorText());
    return 0;
  }
  return RefuseCell(lines, row, "space_id", "库位不正确!");
}

bool ChooseTypedSpace(rt::ui::Window& opener, rt::ui::DataWindow& lines, long row,
                      const std::string& data) {
  str_openparm lstr_parm;
  lstr_parm.s_data = data;
  // False lets the chooser answer from its own open when one space matches, so a sufficiently
  // exact entry is completed without a further click.
  lstr_parm.bln_dbclicked = false;
  rt::ui::OpenWithParm("w_selectspace", std::any(lstr_parm), &opener);
  // The chooser is modal, so its answer is there once the call returns; it is read at once because
  // the next window's parameter or answer would replace it.
  const std::string ls_space = rt::ui::message().string_parm;
  if (rt::ui::Trim(ls_space).empty()) return false;
  lines.SetItem(row, "space_id", rt::Value::FromString(ls_space));
  return true;
}

str_materiel_customer LineMaterielCustomer(rt::ui::DataWindow& head, rt::ui::DataWindow& lines,
                                           long row) {
  str_materiel_customer lstr_materiel;
  lstr_materiel.materiel = lines.GetItemString(row, "materiel_code");
  // GetItemString needs an existing row, hence the count first.
  lstr_materiel.customer = head.RowCount() >= 1 ? head.GetItemString(1, "accept_customer") : "";
  lstr_materiel.batch_no = lines.GetItemString(row, "batch_no");
  lstr_materiel.spec = lines.GetItemString(row, "spec");
  return lstr_materiel;
}

}  // namespace outbound
