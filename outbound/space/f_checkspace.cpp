// outbound/space/f_checkspace.cpp: the one count behind f_checkspace.
#include "outbound/space/f_checkspace.hpp"

#include "platform/db/transaction.hpp"

bool f_checkspace(const rt::Value& as_space) {
  rt::Value ll_count = rt::Value::FromLong(0);
  // A failed select answers false with SQLCode -1, which the caller tells from an unknown space.
  if (sqlca.SelectInto("SELECT COUNT(*) FROM c_space WHERE id = ?", {as_space}, {&ll_count}) != 0) {
    return false;
  }
  return !ll_count.IsNull() && ll_count.AsLong() == 1;
}

bool f_checkspace(const std::string& as_space) {
  return f_checkspace(rt::Value::FromString(as_space));
}
