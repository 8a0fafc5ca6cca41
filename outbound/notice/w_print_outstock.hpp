// outbound/notice/w_print_outstock.hpp: w_print_outstock, the print preview of one outbound bill.
//
// Gives the host preview's dw_print the layout d_print_outstock, retrieves the bill whose id came
// as the string parameter, and turns the page to landscape (the "横向打印" choice is checked to
// match). Changes no data.
#pragma once

#include "host/frame/w_dw_print_preview.hpp"

class w_print_outstock : public w_dw_print_preview {
 public:
  w_print_outstock();
  rt::ui::EventResult open() override;
};
