// outbound/common/bill_list.hpp: what every bill window does with its bill lists: the colour
// rule, loading the listed bill into the detail page, and the next step.
//
// Plain functions on the frame (w_bill) and its controls; each window calls them from its own
// events (dw_list1_retrieveend, dw_list2_rowfocuschanged, ue_next) after the frame's script.
#pragma once

#include <string>

class w_bill;
namespace rt::ui {
class DataWindow;
}

namespace outbound {

// The colour text of all bill lists: billid light red once the order's validity has run out
// (relativedate(order_time, valid_period) < today()), light yellow otherwise. Blanks kept exactly.
extern const char* const kListColorText;

// Gives kListColorText to dw_list1 and to dw_list2 (each control takes it on its own). Call it
// from dw_list1_retrieveend.
void ColourBillLists(w_bill& window);

// Loads the bill of dw_list2's row `currentrow` (from dw_list2_rowfocuschanged): nothing when
// the frame's unsaved-changes question (f_get_dw_status(dw_list2)) answers no, or the row is
// outside the list. Otherwise retrieves dw_head and dw_detail with the row's billid and, when
// `containers` is given, that view too (bound to sqlca; emptied first when
// `empty_containers_first`, so a failed retrieve shows none of another bill's numbers).
// true when it loaded.
bool LoadListedBill(w_bill& window, long currentrow, rt::ui::DataWindow* containers = nullptr,
                    bool empty_containers_first = false);

// Retrieves dw_list1 again (its retrieveend colours both lists) while the detail page keeps
// the bill it shows: LoadListedBill of this window loads nothing meanwhile. For the commands
// that leave the head on the bill they worked on (a completion, a reversal). The retrieve's
// result.
long RefreshListKeepingBill(w_bill& window);

// A click on dw_list2's row `row` (its clicked event, or dw_list1's after the frame's) that is
// already the current row, while the head shows another bill (as RefreshListKeepingBill leaves
// it), loads the row's bill as LoadListedBill does; moving to another row loads it anyway.
// Answers 0, so the click goes on.
long LoadClickedBill(w_bill& window, long row, rt::ui::DataWindow* containers = nullptr,
                     bool empty_containers_first = false);

// What the next command does with edits not yet saved when it closes the window.
enum class UnsavedEdits {
  Drop,  // closes without asking
  Ask,   // asks first, as the close tool does (f_get_dw_status(dw_list2)); a no stays
};

// The next command (ue_next, after the frame's): when m_出库管理's item `menu_item`
// ("m_出库准备", ...) exists and is enabled, and with UnsavedEdits::Ask the clerk lets unsaved
// edits go, triggers its clicked event and closes `window`; otherwise does nothing more and
// shows nothing of its own.
void GoToNextStep(w_bill& window, const std::string& menu_item,
                  UnsavedEdits unsaved = UnsavedEdits::Drop);

}  // namespace outbound
