// outbound/space/f_checkspace.cpp: the one count behind f_checkspace.
#include "outbound/space/f_checkspace.hpp"

#include "platform/db/transaction.hpp"

bool f_checkspace(const rt::Value& as_space) {
  rt::Value ll_count = rt::Value::FromLong(0);
  // SQLCode is not consulted: a failed select leaves ll_count at 0, which answers false.
  sqlca.SelectInto("SELECT COUNT(*) FROM c_space WHERE id = ?", {as_space}, {&ll_count});
  return !ll_count.IsNull() && ll_count.AsLong() == 1;
}

bool f_checkspace(const std::string& as_space) {
  return f_checkspace(rt::Value::FromString(as_space));
}
