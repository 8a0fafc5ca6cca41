// platform/ui/registry.cpp: opening and closing windows by class name, and the message object's
// parameter and answer slots around them.
#include "platform/ui/registry.hpp"

#include <algorithm>

#include "platform/ui/frontend.hpp"
#include "platform/ui/message.hpp"

namespace rt::ui {

WindowRegistry& WindowRegistry::Instance() {
  static WindowRegistry registry;
  return registry;
}

void WindowRegistry::Register(const std::string& class_name, WindowFactory factory) {
  factories_[class_name] = std::move(factory);
}

bool WindowRegistry::IsRegistered(const std::string& class_name) const {
  return factories_.count(class_name) != 0;
}

Window* WindowRegistry::OpenImpl(const std::string& class_name, Window* opener,
                                 const std::function<void()>& put_parm,
                                 std::optional<std::string> key) {
  auto factory = factories_.find(class_name);
  if (factory == factories_.end()) return nullptr;
  // Cleared before every open, so an answer of an earlier dialog is never read as this one's.
  message().ClearParms();
  put_parm();
  // A sheet already open for the same key is brought forward rather than opened twice: one
  // notice window per clerk, one memo window per bill. Its open does not run again.
  if (key.has_value()) {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
      Window* existing = it->get();
      if (existing->class_name() == class_name && existing->open_ && !existing->modal() &&
          existing->opened_with_ == *key) {
        frontend().ShowWindow(*existing);
        return existing;
      }
    }
  }
  std::unique_ptr<Window> made = factory->second();
  if (!made) return nullptr;
  Window* window = made.get();
  window->opener_ = opener;
  window->opened_with_ = key.value_or("");
  window->open_ = true;
  open_.push_back(std::move(made));
  window->TriggerEvent("create");
  if (window->open_) window->TriggerEvent("open");
  // A window that closed inside its own open is neither shown nor run.
  if (!window->open_) return nullptr;
  frontend().ShowWindow(*window);
  if (window->modal() && window->open_) frontend().RunModal(*window);
  return window->open_ && !window->modal() ? window : nullptr;
}

Window* WindowRegistry::Open(const std::string& class_name, Window* opener) {
  return OpenImpl(class_name, opener, [] {}, std::string());
}

Window* WindowRegistry::OpenWithParm(const std::string& class_name, const std::string& parm,
                                     Window* opener) {
  return OpenImpl(class_name, opener, [&parm] { message().string_parm = parm; }, parm);
}

Window* WindowRegistry::OpenWithParm(const std::string& class_name, const char* parm,
                                     Window* opener) {
  return OpenWithParm(class_name, std::string(parm ? parm : ""), opener);
}

Window* WindowRegistry::OpenWithParm(const std::string& class_name, std::any record,
                                     Window* opener) {
  return OpenImpl(class_name, opener, [&record] { message().record_parm = std::move(record); },
                  std::nullopt);
}

int WindowRegistry::CloseImpl(Window& window, const std::function<void()>& put_answer) {
  if (!window.open_) return -1;
  auto it = std::find_if(open_.begin(), open_.end(),
                         [&window](const auto& w) { return w.get() == &window; });
  if (it == open_.end()) return -1;
  window.TriggerEvent("close");
  window.open_ = false;
  window.timer_interval_ = 0;
  // Moved before the front end is told, so FindOpen no longer reaches a closing window.
  std::unique_ptr<Window> owned = std::move(*it);
  open_.erase(it);
  closed_.push_back(std::move(owned));
  frontend().CloseWindow(window);
  window.TriggerEvent("destroy");
  // Set last: the close and destroy scripts run before the opener reads the answer, and an
  // answer is never left over from the parameter that came in.
  message().ClearParms();
  put_answer();
  return 1;
}

int WindowRegistry::Close(Window& window) {
  return CloseImpl(window, [] {});
}

int WindowRegistry::CloseWithReturn(Window& window, const std::string& answer) {
  return CloseImpl(window, [&answer] { message().string_parm = answer; });
}

int WindowRegistry::CloseWithReturn(Window& window, const char* answer) {
  return CloseWithReturn(window, std::string(answer ? answer : ""));
}

int WindowRegistry::CloseWithReturn(Window& window, std::any record) {
  return CloseImpl(window, [&record] { message().record_parm = std::move(record); });
}

Window* WindowRegistry::FindOpen(const std::string& class_name) const {
  for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
    if ((*it)->class_name() == class_name) return it->get();
  }
  return nullptr;
}

std::vector<Window*> WindowRegistry::OpenWindows() const {
  std::vector<Window*> windows;
  for (auto& w : open_) windows.push_back(w.get());
  return windows;
}

void WindowRegistry::DestroyClosed() {
  // Moved out first: a window's destructor may close or free others.
  auto closed = std::move(closed_);
  closed_.clear();
  closed.clear();
}

void WindowRegistry::CloseAll() {
  while (!open_.empty()) Close(*open_.back());
  DestroyClosed();
}

Window* Open(const std::string& class_name, Window* opener) {
  return WindowRegistry::Instance().Open(class_name, opener);
}
Window* OpenWithParm(const std::string& class_name, const std::string& parm, Window* opener) {
  return WindowRegistry::Instance().OpenWithParm(class_name, parm, opener);
}
Window* OpenWithParm(const std::string& class_name, const char* parm, Window* opener) {
  return WindowRegistry::Instance().OpenWithParm(class_name, parm, opener);
}
Window* OpenWithParm(const std::string& class_name, std::any record, Window* opener) {
  return WindowRegistry::Instance().OpenWithParm(class_name, std::move(record), opener);
}
int Close(Window& window) { return WindowRegistry::Instance().Close(window); }
int CloseWithReturn(Window& window, const std::string& answer) {
  return WindowRegistry::Instance().CloseWithReturn(window, answer);
}
int CloseWithReturn(Window& window, const char* answer) {
  return WindowRegistry::Instance().CloseWithReturn(window, answer);
}
int CloseWithReturn(Window& window, std::any record) {
  return WindowRegistry::Instance().CloseWithReturn(window, std::move(record));
}
Window* FindOpen(const std::string& class_name) {
  return WindowRegistry::Instance().FindOpen(class_name);
}

}  // namespace rt::ui
