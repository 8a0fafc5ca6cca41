// host/records/str_materiel_customer.hpp: the record the module hands the stock-on-space chooser.
//
// Four strings: the line's material, the bill's consignee, the line's batch number and spec.
// Carried through the message object's record slot (std::any); plain data, no behaviour.
#pragma once

#include <string>

struct str_materiel_customer {
  std::string materiel;
  std::string customer;
  std::string batch_no;
  std::string spec;
};
