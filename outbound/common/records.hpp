// outbound/common/records.hpp: the parameter records the module's windows pass each other
// through the message object (carried in std::any; see platform/ui/message.hpp).
//
// Plain structs: a window that receives one checks IsValidRecord<T> before reading it. The
// records of the space chooser and the split dialog join this file when their windows are built.
#pragma once

#include <string>

// The bill reference handed to the memo picker: the bill id and the memo id.
struct str_out_memo_info {
  std::string outstock_id;
  std::string memo_out;
};
