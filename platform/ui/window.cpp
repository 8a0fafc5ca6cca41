// platform/ui/window.cpp: the window's events by name, its focus and its timer.
// The event table is filled by constructors (the window events here, user events by each
// window class); TriggerEvent looks names up nowhere else.
#include "platform/ui/window.hpp"

#include "platform/ui/message.hpp"

namespace rt::ui {

Window::Window(std::string class_name) : Control(ControlKind::Window, std::move(class_name)) {
  // The window events every window has; a derived window overrides the virtual, not the entry.
  RegisterEvent("create", [this] { return create(); });
  RegisterEvent("open", [this] { return open(); });
  RegisterEvent("close", [this] { return close(); });
  RegisterEvent("destroy", [this] { return destroy(); });
  RegisterEvent("timer", [this] { return timer(); });
  RegisterEvent("resize", [this](const EventArgs& a) {
    return resize(static_cast<int>(ArgLong(a, 0)), static_cast<int>(ArgLong(a, 1)),
                  static_cast<int>(ArgLong(a, 2)));
  });
}

Window::~Window() {
  focus_ = nullptr;
  ClearChildren();  // while this is still a Window: the controls tell it they go
}

void Window::Timer(double seconds) {
  timer_interval_ = seconds > 0 ? seconds : 0;
  Notify(Change::State);
}

int Window::SetFocus(Control& control) {
  if (control.window() != this || &control == this) return -1;
  if (!control.enabled() || !control.visible()) return -1;
  if (focus_ == &control) return 1;
  Control* old = focus_;
  focus_ = &control;
  if (old != nullptr) {
    old->OnLoseFocus();
    old->Notify(Change::Focus);
  }
  // losefocus may have moved the focus elsewhere; only the control still focused is told.
  if (focus_ == &control) {
    control.OnGetFocus();
    control.Notify(Change::Focus);
  }
  return 1;
}

void Window::ForgetControl(Control& control) {
  if (focus_ == &control) focus_ = nullptr;
}

void Window::SetHandler(const std::string& name, Handler handler) {
  events_[name] = std::move(handler);
}

bool Window::HasEvent(const std::string& name) const {
  if (events_.count(name) != 0) return true;
  auto dot = name.find('.');
  return dot != std::string::npos &&
         const_cast<Window*>(this)->Find(name.substr(0, dot)) != nullptr;
}

long Window::TriggerEvent(const std::string& name, const EventArgs& args) {
  auto it = events_.find(name);
  if (it != events_.end()) {
    // A copy: the handler may register events or close the window while it runs.
    Handler handler = it->second;
    return Answer(handler(args));
  }
  auto dot = name.find('.');
  if (dot == std::string::npos) return -1;
  Control* control = Find(name.substr(0, dot));
  if (control == nullptr) return -1;
  return control->TriggerEvent(name.substr(dot + 1), args);
}

}  // namespace rt::ui
