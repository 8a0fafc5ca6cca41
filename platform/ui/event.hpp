// platform/ui/event.hpp: what every event carries and answers: results, arguments, column objects.
//
// A handler answers EventResult: a value when its script ends with a return, nullopt when it
// ends without one; Answer() then hands back the shared message object's return value, which is
// the runtime's default event result. Events triggered by name take their arguments as EventArgs,
// read back with the Arg* helpers (a missing or mistyped argument reads as the default given).
#pragma once

#include <any>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace rt::ui {

using EventResult = std::optional<long>;
using EventArgs = std::vector<std::any>;

// The result an event hands its caller: the handler's value, or message().return_value.
long Answer(const EventResult& result);

// The object under the pointer or being edited: a column, a text, a computed field; "" for the
// data view's background (outside any object).
struct Dwo {
  std::string name;
  bool operator==(const Dwo&) const = default;
};

// Argument readers for events triggered by name. Numbers accept int, long, int64_t and bool;
// texts accept std::string, const char* and Dwo (its name); a Dwo also accepts a text.
long ArgLong(const EventArgs& args, std::size_t index, long fallback = 0);
std::string ArgString(const EventArgs& args, std::size_t index, const std::string& fallback = "");
Dwo ArgDwo(const EventArgs& args, std::size_t index);

// Key codes of the key events: letters and digits are their upper-case ASCII codes ('S' for
// Control+S); the named keys below. Key flags: 1 Shift, 2 Control, added together.
namespace key {
inline constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kEscape = 27, kSpace = 32;
inline constexpr int kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36;
inline constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kInsert = 45, kDelete = 46;
inline constexpr int kF1 = 112;  // kF1 + n - 1 for Fn
inline constexpr int kShift = 1, kControl = 2;  // key flags
}  // namespace key

}  // namespace rt::ui
