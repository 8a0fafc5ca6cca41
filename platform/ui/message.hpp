// platform/ui/message.hpp: the shared message object that carries a window's parameter in and
// its answer out, and the default result of events that end without a value.
//
// The registry clears the parameter/answer slots before every window opens and again when a window
// closes without an answer, so an opener never reads a stale answer; CloseWithReturn fills them.
// Records (str_openparm, str_split, ...) are plain structs of the module, carried in std::any.
#pragma once

#include <any>
#include <string>

namespace rt::ui {

struct Message {
  std::string string_parm;  // a string parameter in, a string answer out
  double double_parm = 0;   // carried for completeness; the module passes no number this way
  std::any record_parm;     // a record parameter in, a record answer out (empty: none)
  long return_value = 0;    // the default result of an event that ends without a value

  // Empties string_parm, double_parm and record_parm; return_value is kept.
  void ClearParms();
};

// The one message object of the program.
Message& message();

// True when `record` holds a T (a record that came): the runtime's "is a valid record".
template <class T>
bool IsValidRecord(const std::any& record) {
  return std::any_cast<T>(&record) != nullptr;
}

// The record held in `record`, or nullptr when it holds no T.
template <class T>
const T* RecordAs(const std::any& record) {
  return std::any_cast<T>(&record);
}

}  // namespace rt::ui
