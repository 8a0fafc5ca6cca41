// platform/ui/message.cpp: the one message object.
// One object for the whole program, as the scripts expect; the registry clears its slots
// around every open and close (registry.cpp).
#include "platform/ui/message.hpp"

namespace rt::ui {

void Message::ClearParms() {
  string_parm.clear();
  double_parm = 0;
  record_parm.reset();
}

Message& message() {
  static Message the_message;
  return the_message;
}

}  // namespace rt::ui
