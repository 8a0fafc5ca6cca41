// outbound/space/line_space.hpp: what the windows that give a bill line its storage space share:
// the save check's space test, the chooser for a typed space, and the stock chooser's parameter.
//
// Preparation and picking both let the clerk type a space (completed by w_selectspace) or
// double-click for the stock on spaces (w_space_select_outstock), and both refuse a line whose
// space names none. Each window keeps its own events and what it does with the answer.
#pragma once

#include <string>

#include "host/records/str_materiel_customer.hpp"

namespace rt::ui {
class DataWindow;
class Window;
}  // namespace rt::ui

namespace outbound {

// The save check's space test of `row` (f_checkspace of its space_id): a failed read tells
// DatabaseErrorText(), a space that names none tells "库位不正确!" with the focus on the cell;
// each refuses. 1 passes; 0 refused.
long CheckLineSpace(rt::ui::DataWindow& lines, long row);

// A space typed into `row` (dw_detail_itemchanged with the typed `data`, even empty: the chooser
// searches with it): opens w_selectspace over `opener` with a str_openparm (not double-clicked).
// When the clerk chose a space it is set into space_id and the answer is true; otherwise the
// typed text stays and the answer is false.
bool ChooseTypedSpace(rt::ui::Window& opener, rt::ui::DataWindow& lines, long row,
                      const std::string& data);

// The stock chooser's parameter for `row`: its material, the bill's consignee (accept_customer of
// head row 1, "" without a head row), its batch number and spec.
str_materiel_customer LineMaterielCustomer(rt::ui::DataWindow& head, rt::ui::DataWindow& lines,
                                           long row);

}  // namespace outbound
