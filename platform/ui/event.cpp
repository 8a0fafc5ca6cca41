// platform/ui/event.cpp: the default event result and the readers of arguments given by name.
// A missing or mistyped argument of an event triggered by name reads as the fallback, so a
// script that passes too little gets a defined value instead of a crash.
#include "platform/ui/event.hpp"

#include <cstdint>

#include "platform/ui/message.hpp"

namespace rt::ui {

long Answer(const EventResult& result) { return result.value_or(message().return_value); }

long ArgLong(const EventArgs& args, std::size_t index, long fallback) {
  if (index >= args.size()) return fallback;
  const std::any& a = args[index];
  if (auto p = std::any_cast<long>(&a)) return *p;
  if (auto p = std::any_cast<int>(&a)) return *p;
  if (auto p = std::any_cast<int64_t>(&a)) return static_cast<long>(*p);
  if (auto p = std::any_cast<long long>(&a)) return static_cast<long>(*p);
  if (auto p = std::any_cast<unsigned long>(&a)) return static_cast<long>(*p);
  if (auto p = std::any_cast<bool>(&a)) return *p ? 1 : 0;
  return fallback;
}

std::string ArgString(const EventArgs& args, std::size_t index, const std::string& fallback) {
  if (index >= args.size()) return fallback;
  const std::any& a = args[index];
  if (auto p = std::any_cast<std::string>(&a)) return *p;
  if (auto p = std::any_cast<const char*>(&a)) return *p ? *p : "";
  if (auto p = std::any_cast<Dwo>(&a)) return p->name;
  return fallback;
}

Dwo ArgDwo(const EventArgs& args, std::size_t index) { return Dwo{ArgString(args, index)}; }

}  // namespace rt::ui
