// host/functions/f_box.cpp: f_box, the host's information box.
//
// Shows `text` in a box titled "提示" with the information icon and one OK button, through the
// front end, and answers 1 once the clerk has closed it. Writes nothing, leaves sqlca untouched.
#include "host/functions/globals.hpp"
#include "platform/ui/frontend.hpp"

int f_box(const std::string& text) {
  rt::ui::MessageBox("提示", text, rt::ui::Icon::Information, rt::ui::Buttons::OK, 1);
  return 1;
}
