// host/frame/uo_dw_father.hpp: uo_dw_father, the host's data-view control class (dw_container,
// dw_select_space are made of it).
//
// Adds one behaviour to a data-view control: a failed retrieve or update is shown to the clerk
// with the database's own text, through f_box, and answered 1 so the front end does not show it a
// second time. Its other events are the plain control's, for windows to fill.
#pragma once

#include <string>

#include "platform/ui/data_window.hpp"

class uo_dw_father : public rt::ui::DataWindow {
 public:
  explicit uo_dw_father(std::string name) : rt::ui::DataWindow(std::move(name)) {}

  rt::ui::EventResult dberror(long sqldbcode, const std::string& sqlerrtext) override;
};
