// host/frame/forwarding_frontend.hpp: ForwardingFrontend, a front end put in front of another
// that passes every call on to it; a wrapper overrides only the calls it treats its own way.
//
// The held messages of a command and the tests' watches on what is shown all wrap the installed
// front end this way, so a call added to rt::ui::Frontend is passed on in one place.
#pragma once

#include <string>

#include "platform/ui/frontend.hpp"

namespace host {

class ForwardingFrontend : public rt::ui::Frontend {
 public:
  // `inner` is borrowed; it must be set (here or by set_inner) before the first call.
  explicit ForwardingFrontend(rt::ui::Frontend* inner = nullptr) : inner_(inner) {}

  void set_inner(rt::ui::Frontend* inner) { inner_ = inner; }
  rt::ui::Frontend& inner() { return *inner_; }

  int MessageBox(const std::string& title, const std::string& text, rt::ui::Icon icon,
                 rt::ui::Buttons buttons, int default_button) override {
    return inner_->MessageBox(title, text, icon, buttons, default_button);
  }
  void ShowWindow(rt::ui::Window& window) override { inner_->ShowWindow(window); }
  void RunModal(rt::ui::Window& window) override { inner_->RunModal(window); }
  void CloseWindow(rt::ui::Window& window) override { inner_->CloseWindow(window); }
  void PopupMenu(rt::ui::Menu& menu, int x, int y) override { inner_->PopupMenu(menu, x, y); }
  void ItemError(rt::ui::DataWindow& control, long row, const std::string& column,
                 const std::string& text, rt::ui::ItemErrorKind kind) override {
    inner_->ItemError(control, row, column, text, kind);
  }
  void DatabaseError(rt::ui::DataWindow& control, long code, const std::string& text) override {
    inner_->DatabaseError(control, code, text);
  }

 private:
  rt::ui::Frontend* inner_;  // borrowed: the front end wrapped
};

}  // namespace host
