// outbound/common/order_copy.hpp: CopyOrder, copying an outbound order into the bill head and
// its lines (and container numbers) with the column maps each window passes.
//
// Nothing is stored here: the bill's former lines (and container rows) become pending deletions
// that the window's next save writes together with the new rows, so closing without saving
// leaves a stored bill as it was. An order without a head row changes nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/event.hpp"
#include "platform/value/value.hpp"

class w_bill;
namespace rt::ui {
class DataWindow;
}

namespace outbound {

// One copied column: the bill's column takes the order's.
struct CopiedColumn {
  const char* bill;
  const char* order;
};

// The hidden order views of a window (borrowed): head on the detail page (d_outorder_head),
// lines on the window (d_outorder_detail), containers (d_outorder_container) where it has one.
struct OrderViews {
  rt::ui::DataWindow* head = nullptr;
  rt::ui::DataWindow* detail = nullptr;
  rt::ui::DataWindow* container = nullptr;
};

struct OrderCopyMap {
  std::vector<CopiedColumn> head;   // dw_head row 1 <- order head row 1
  std::vector<CopiedColumn> lines;  // each new line <- its order line
};

// The map of every bill window after the notice: the order's customer, truck_type, pick_man
// (into pick_man2) and pick_corp into the head; material, batch, unit and the planned amount,
// weight and volume into each line. The notice copies more (its own map).
extern const OrderCopyMap kStepOrderCopyMap;

// Binds the order views to sqlca and retrieves them with `order_id` (the containers only when
// both `order.container` and `containers` are given), all before changing anything. A retrieve
// that fails, or no order head row: false, nothing of the bill changed. Otherwise sets the head columns of the map, deletes every line of dw_detail
// (stored ones wait in the delete buffer), appends one line per order line with the line map;
// with containers, deletes the bill's container rows and inserts the order's containerid and
// ctype. true. Reads nothing else, asks nothing, filters nothing.
bool CopyOrder(w_bill& window, const rt::Value& order_id, const OrderViews& order,
               const OrderCopyMap& map, rt::ui::DataWindow* containers = nullptr);

// The order copy of the completion and query heads (dw_head itemchanged on order_id, `data` the
// new order id), with kStepOrderCopyMap. A bill whose stored status holds locks or booked-out stock ("2",
// "3", "4", "9") is refused with a message, since these windows' saves move no lock, and so is
// one whose status cannot be read; an order id without an order head changes nothing. Both
// answer 2 (the head keeps its former order id). Otherwise the former lines become pending
// deletions stored by the same save; answers no value (the new id is accepted).
rt::ui::EventResult CopyOrderIntoShownBill(w_bill& window, const std::string& data,
                                           const OrderViews& order);

}  // namespace outbound
