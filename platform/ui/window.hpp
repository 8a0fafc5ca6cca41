// platform/ui/window.hpp: the window: class name, title, tag, geometry, its controls, its events,
// the focus, the timer, and the one table that turns event names into calls.
//
// A window class (w_bill, w_outstock) creates its controls in its constructor as named members
// (`dw_head = &tabpage_2->Add<DataWindow>("dw_head");`, borrowed pointers: the parent owns them),
// the ancestor's first, as C++ builds bases first. Events are virtual members; user events are
// registered by name once, in the constructor that declares them:
//     RegisterEvent("ue_save", [this] { ue_save(); });
// so an override in a derived class is what a TriggerEvent reaches. Windows are opened and closed
// through the registry (registry.hpp), which owns them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/ui/control.hpp"
#include "platform/ui/event.hpp"

namespace rt::ui {

class Window : public Control {
 public:
  explicit Window(std::string class_name);
  ~Window() override;

  const std::string& class_name() const { return name(); }
  const std::string& title() const { return text(); }
  void SetTitle(const std::string& title) { SetText(title); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  // A modal window's Open returns only once it has closed. Set by the window's constructor.
  bool modal() const { return modal_; }
  void SetModal(bool modal) { modal_ = modal; }
  // The frame: with the control menu (default) the title bar carries the system menu and the
  // close box; without it the window closes only through its own scripts. A centred window
  // opens in the middle of the screen. Set by the window's constructor; the front end honours
  // them.
  bool control_menu() const { return control_menu_; }
  void SetControlMenu(bool on) { control_menu_ = on; }
  bool centered() const { return centered_; }
  void SetCentered(bool on) { centered_ = on; }
  // A popup: a framed window of its own over its opener, not a sheet inside the frame, so the
  // sheets keep their state (a maximised one stays maximised). Not modal: its opener goes on.
  bool popup() const { return popup_; }
  void SetPopup(bool on) { popup_ = on; }
  Window* opener() const { return opener_; }  // borrowed: the parent given to Open; may be null
  bool is_open() const { return open_; }

  // ---- events (default: no script, the message object's return value answers) ----
  virtual EventResult create() { return {}; }   // after construction, before open
  virtual EventResult open() { return {}; }
  virtual EventResult close() { return {}; }
  virtual EventResult destroy() { return {}; }  // after close, before the window is freed
  virtual EventResult resize(int sizetype, int newwidth, int newheight) { return {}; }
  virtual EventResult timer() { return {}; }

  // Starts the window's timer with that interval, or stops it with 0. The front end raises
  // timer() every interval while the window is open (headless: Tick()).
  void Timer(double seconds);
  double timer_interval() const { return timer_interval_; }

  // ---- focus: one control of the window has it ----
  // Moves the focus (losefocus on the old control, getfocus on the new one). -1 when the control
  // is not on this window, disabled or hidden.
  int SetFocus(Control& control);
  Control* GetFocus() const { return focus_; }  // borrowed; nullptr when none
  void ForgetControl(Control& control);          // a control being destroyed drops the focus

  // ---- events by name ----
  // Registers the handler of an event name; a later registration of the same name replaces it.
  // F is callable with () or with (const EventArgs&), returning void, bool, an integer or
  // EventResult (void: the event ends without a value).
  template <class F>
  void RegisterEvent(const std::string& name, F handler);
  bool HasEvent(const std::string& name) const;
  // Runs the event synchronously and answers its result (Answer()). Names: a registered name
  // ("ue_save", "open", ...), or "control.event" ("dw_head.itemchanged", "cb_save.clicked"),
  // which the named control raises with `args`. An unknown name answers -1 and runs nothing.
  long TriggerEvent(const std::string& name, const EventArgs& args = {}) override;

 private:
  using Handler = std::function<EventResult(const EventArgs&)>;
  void SetHandler(const std::string& name, Handler handler);
  friend class WindowRegistry;

  std::string tag_;
  bool modal_ = false;
  bool control_menu_ = true;
  bool centered_ = false;
  bool popup_ = false;
  bool open_ = false;
  Window* opener_ = nullptr;        // borrowed
  std::string opened_with_;         // the string parameter it was opened with ("" none)
  Control* focus_ = nullptr;        // borrowed: one of this window's controls
  double timer_interval_ = 0;
  std::map<std::string, Handler> events_;
};

namespace detail {
template <class R>
EventResult ToResult(R&& r) {
  using T = std::decay_t<R>;
  if constexpr (std::is_same_v<T, EventResult>) {
    return r;
  } else {
    static_assert(std::is_integral_v<T>, "an event answers void, bool, an integer or EventResult");
    return static_cast<long>(r);
  }
}
}  // namespace detail

template <class F>
void Window::RegisterEvent(const std::string& name, F handler) {
  SetHandler(name, [h = std::move(handler)](const EventArgs& args) mutable -> EventResult {
    if constexpr (std::is_invocable_v<F&, const EventArgs&>) {
      if constexpr (std::is_void_v<std::invoke_result_t<F&, const EventArgs&>>) {
        h(args);
        return std::nullopt;
      } else {
        return detail::ToResult(h(args));
      }
    } else {
      if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
        h();
        return std::nullopt;
      } else {
        return detail::ToResult(h());
      }
    }
  });
}

}  // namespace rt::ui
