// outbound/common/records.hpp: the parameter records the module's windows pass each other
// through the message object (carried in std::any; see platform/ui/message.hpp).
//
// Plain structs: a window that receives one checks IsValidRecord<T> before reading it. Each
// subsystem keeps its records in a marked block of its own.
#pragma once

#include <optional>
#include <string>

#include "platform/value/decimal.hpp"

// The bill reference handed to the memo picker: the bill id and the memo id.
struct str_out_memo_info {
  std::string outstock_id;
  std::string memo_out;
};

// ---- begin space: the space chooser, the split dialog and the stock-on-space chooser ----

// Parameter of w_selectspace: the text typed into a line's space cell. s_where and s_other are
// carried for the openers and read by no one. The answer is the chosen space id as a string.
struct str_openparm {
  std::string s_data;
  std::string s_where;
  bool bln_dbclicked = false;  // opened by a double-click: a single match is not answered at once
  std::string s_other;
};

// In: the line's planned amount and weight. Out: the amount and weight to split off (weight 0:
// share weight and volume in the ratio of the amounts), or bln_cancel with everything 0.
// dec_volume is carried and never set. A line without a planned weight passes an empty
// dec_weight: no bound, so any weight above 0 may be split off; an answer always holds one.
struct str_split {
  rt::Decimal dec_amount;
  std::optional<rt::Decimal> dec_weight = rt::Decimal();
  rt::Decimal dec_volume;
  bool bln_cancel = false;
};

// The stock row chosen in w_space_select_outstock. weight is the volume for goods not charged
// by weight. free_amount and free_weight are the row's stock not yet locked (on hand less
// locked), for the caller's shortage test; the list does not show them.
struct str_out_materiel_info {
  std::string space_id;
  std::string spec;
  std::string batchno;
  std::string unit_id;
  rt::Decimal amount;
  rt::Decimal weight;
  rt::Decimal free_amount;
  rt::Decimal free_weight;
};

// ---- end space ----
