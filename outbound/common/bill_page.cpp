// outbound/common/bill_page.cpp: the extra controls of the bill windows' detail page.
#include "outbound/common/bill_page.hpp"

#include "host/frame/uo_dw_father.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"

namespace outbound::page {

namespace {

// A size counts only when both parts are positive: {10, 20, 300, 0} just moves the control to 10,
// 20, and the width of 300 is dropped.
void Put(rt::ui::Control& control, Place place) {
  if (place.width > 0 && place.height > 0) {
    control.SetGeometry(place.x, place.y, place.width, place.height);
  } else {
    control.Move(place.x, place.y);
  }
}

}  // namespace

rt::Font ButtonFont() { return rt::Font{"宋体", -10, 400, 134}; }

rt::ui::DataWindow& AddHiddenView(rt::ui::Control& parent, const std::string& name,
                                  const std::string& dataobject, Place place, int tab_order) {
  auto& view = parent.Add<rt::ui::DataWindow>(name);
  view.SetDataObject(dataobject);
  Put(view, place);
  view.SetTabOrder(tab_order);
  view.SetVisible(false);
  return view;
}

uo_dw_father& AddContainerList(rt::ui::Control& page, const std::string& dataobject, Place place,
                               int tab_order) {
  auto& list = page.Add<uo_dw_father>("dw_container");
  list.SetDataObject(dataobject);
  Put(list, place);
  list.SetTabOrder(tab_order);
  list.SetVScrollBar(true);
  return list;
}

// The array references accept exactly three entries. Entry i belongs to row i of the table below,
// so that table must stay in the order add, delete, save.
ContainerButtons AddContainerButtons(rt::ui::Control& page, int x, const int (&tops)[3],
                                     const int (&tab_orders)[3], int width, int height) {
  ContainerButtons buttons;
  // Each row holds the address of a pointer in `buttons`, which lets one loop create a button and
  // fill its member. These addresses point into the local struct and are used only before it is
  // returned.
  const struct {
    rt::ui::CommandButton** member;
    const char *name, *text;
  } trio[] = {
      {&buttons.cb_add, "cb_add", "新增"},
      {&buttons.cb_del, "cb_del", "删除"},
      {&buttons.cb_save, "cb_save", "保存"},
  };
  for (int i = 0; i < 3; ++i) {
    auto& button = page.Add<rt::ui::CommandButton>(trio[i].name);
    button.SetText(trio[i].text);
    // Set directly rather than through Put, so a width or height of 0 is passed on as a size here
    // and does not keep the control's own.
    button.SetGeometry(x, tops[i], width, height);
    button.SetTabOrder(tab_orders[i]);
    button.SetFont(ButtonFont());
    *trio[i].member = &button;
  }
  return buttons;
}

rt::ui::CommandButton& AddMemoButton(rt::ui::Control& parent, Place place, int tab_order) {
  auto& button = parent.Add<rt::ui::CommandButton>("cb_weight_memo");
  button.SetText("码单信息");
  Put(button, place);
  button.SetTabOrder(tab_order);
  button.SetFont(ButtonFont());
  return button;
}

// Each control goes to the front in turn, so where two overlap the later one in the list lies on
// top. Since this enables every control it is given, a button that should stay off has to be
// disabled after this call. The pointers are used unchecked and must not be null.
void BringToFront(std::initializer_list<rt::ui::Control*> added) {
  for (rt::ui::Control* control : added) {
    control->SetEnabled(true);
    control->BringToFront();
  }
}

}  // namespace outbound::page
