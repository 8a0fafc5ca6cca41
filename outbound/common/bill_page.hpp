// outbound/common/bill_page.hpp: creating the extra controls most bill windows add to the
// frame: the hidden order views, the container list of uo_dw_father with its three buttons, and
// the weight-memo button.
//
// Each function adds one control (or the button trio) to the parent the caller names, with the
// geometry and tab order the caller gives, and answers it; the window keeps it in its own member
// named for its control (dw_outorder_head, dw_container, cb_add, cb_weight_memo, ...). What
// the frame already places (dw_list2, dw_head, dw_detail) is not placed again.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/dataview/definition.hpp"

class uo_dw_father;
namespace rt::ui {
class CommandButton;
class Control;
class DataWindow;
}  // namespace rt::ui

namespace outbound::page {

// A place in layout units; width and height 0 keep the control's own size.
struct Place {
  int x = 0, y = 0, width = 0, height = 0;
};

// The font of the bill windows' buttons.
rt::Font ButtonFont();

// A data view `name` over `dataobject`, invisible: the order views the order copy reads.
rt::ui::DataWindow& AddHiddenView(rt::ui::Control& parent, const std::string& name,
                                  const std::string& dataobject, Place place, int tab_order);

// The container list dw_container (uo_dw_father, vertical scroll bar) over `dataobject`.
uo_dw_father& AddContainerList(rt::ui::Control& page, const std::string& dataobject, Place place,
                               int tab_order);

struct ContainerButtons {
  rt::ui::CommandButton* cb_add = nullptr;   // "新增"
  rt::ui::CommandButton* cb_del = nullptr;   // "删除"
  rt::ui::CommandButton* cb_save = nullptr;  // "保存"
};
// The three container buttons, stacked at x with the tops and tab orders given in the order
// add, delete, save, each `width` x `height`, in ButtonFont(). The windows that only show their
// container numbers switch them off afterwards (they then have no action).
ContainerButtons AddContainerButtons(rt::ui::Control& page, int x, const int (&tops)[3],
                                     const int (&tab_orders)[3], int width, int height);

// The weight-memo button cb_weight_memo ("码单信息"), in ButtonFont().
rt::ui::CommandButton& AddMemoButton(rt::ui::Control& parent, Place place, int tab_order);

// Enables the added controls and brings each to the front of its parent, in the order given,
// so they lie over the frame's controls.
void BringToFront(std::initializer_list<rt::ui::Control*> added);

}  // namespace outbound::page
