// platform/ui/registry.hpp: windows by class name: registering, opening with a parameter,
// closing with an answer, and reaching the open instance of a class.
//
// Opening: the message object's parameter slots are cleared, the parameter is put in, the window
// is made by its factory, create() and open() run, the front end shows it, and a modal window is
// run by the front end until it closes; Open returns after that. A window that closes inside its
// own open() is never shown or run. Opening a class whose (non-modal) window is already open shows
// that window again instead of making a second one. Closing: close() runs, the front end drops the window,
// destroy() runs, and the message object carries the answer (or, without one, empty slots).
// The registry owns every window; a closed window is freed by DestroyClosed(), called by the
// front end when no script runs, so a script may still finish after closing its own window.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/window.hpp"

namespace rt::ui {

using WindowFactory = std::function<std::unique_ptr<Window>()>;

class WindowRegistry {
 public:
  static WindowRegistry& Instance();

  void Register(const std::string& class_name, WindowFactory factory);
  template <class T>
  void Register(const std::string& class_name) {
    Register(class_name, [] { return std::make_unique<T>(); });
  }
  bool IsRegistered(const std::string& class_name) const;

  // The window, while it is still open when Open returns; nullptr when the class is unknown or
  // the window has already closed (every modal window, and one closed inside its own open).
  Window* Open(const std::string& class_name, Window* opener = nullptr);
  Window* OpenWithParm(const std::string& class_name, const std::string& parm,
                       Window* opener = nullptr);
  Window* OpenWithParm(const std::string& class_name, const char* parm, Window* opener = nullptr);
  Window* OpenWithParm(const std::string& class_name, std::any record, Window* opener = nullptr);

  // 1 closed; -1 when the window is not open (closing twice does nothing).
  int Close(Window& window);
  int CloseWithReturn(Window& window, const std::string& answer);
  int CloseWithReturn(Window& window, const char* answer);
  int CloseWithReturn(Window& window, std::any record);

  // The open window of that class opened last; nullptr when none is open.
  Window* FindOpen(const std::string& class_name) const;
  std::vector<Window*> OpenWindows() const;  // in the order opened

  void DestroyClosed();  // frees closed windows; only when no script is running
  // Closes every open window (last opened first, with their events) and frees them; tests'
  // teardown and the program's end. Registrations are kept.
  void CloseAll();

 private:
  // `key`: windows of a class are one per key; a second open with the same key brings the open
  // one forward (a menu sheet: key ""; a bill's memo window: the bill id). nullopt: always new.
  Window* OpenImpl(const std::string& class_name, Window* opener,
                   const std::function<void()>& put_parm, std::optional<std::string> key);
  int CloseImpl(Window& window, const std::function<void()>& put_answer);

  std::map<std::string, WindowFactory> factories_;
  std::vector<std::unique_ptr<Window>> open_;    // in the order opened
  std::vector<std::unique_ptr<Window>> closed_;  // closed, waiting for DestroyClosed
};

// The runtime's calls, on the one registry.
Window* Open(const std::string& class_name, Window* opener = nullptr);
Window* OpenWithParm(const std::string& class_name, const std::string& parm,
                     Window* opener = nullptr);
Window* OpenWithParm(const std::string& class_name, const char* parm, Window* opener = nullptr);
Window* OpenWithParm(const std::string& class_name, std::any record, Window* opener = nullptr);
int Close(Window& window);
int CloseWithReturn(Window& window, const std::string& answer);
int CloseWithReturn(Window& window, const char* answer);
int CloseWithReturn(Window& window, std::any record);
Window* FindOpen(const std::string& class_name);

// The open window of class T's name, as a T; nullptr when none is open or it is not a T.
template <class T>
T* FindOpenAs(const std::string& class_name) {
  return dynamic_cast<T*>(FindOpen(class_name));
}

}  // namespace rt::ui
