// host/frame/held_messages.cpp: the holding front end behind HeldMessages.
//
// The outermost scope puts a small front end in front of the installed one; it passes every
// call through except an OK box met while sqlca has a transaction open (or after one was held),
// which it queues. Releasing puts the former front end back first, then shows the queue on it.
#include "host/frame/held_messages.hpp"

#include "host/frame/forwarding_frontend.hpp"
#include "platform/db/transaction.hpp"

namespace host {

namespace {

class HoldingFrontend : public ForwardingFrontend {
 public:
  // An OK box, or a control's database-error box (`control` set).
  struct Box {
    std::string title, text;
    rt::ui::Icon icon;
    int default_button;
    rt::ui::DataWindow* control = nullptr;  // borrowed: windows are freed only once idle
    long code = 0;
  };

  std::vector<Box> held;
  bool once = false;               // Repeats::ShownOnce
  std::vector<std::string> told;   // texts of the OK boxes shown or held in the scope

  int MessageBox(const std::string& title, const std::string& text, rt::ui::Icon icon,
                 rt::ui::Buttons buttons, int default_button) override {
    if (buttons == rt::ui::Buttons::OK && once) {
      for (const auto& t : told) {
        if (t == text) return 1;
      }
      told.push_back(text);
    }
    if (buttons == rt::ui::Buttons::OK && (!held.empty() || sqlca.InTransaction())) {
      held.push_back({title, text, icon, default_button});
      return 1;
    }
    return inner().MessageBox(title, text, icon, buttons, default_button);
  }
  // A database error is a box too: held like an OK box, in its place among them.
  void DatabaseError(rt::ui::DataWindow& control, long code, const std::string& text) override {
    if (!held.empty() || sqlca.InTransaction()) {
      held.push_back({"", text, rt::ui::Icon::StopSign, 1, &control, code});
      return;
    }
    inner().DatabaseError(control, code, text);
  }
};

HoldingFrontend holding;
rt::ui::Frontend* installed_before = nullptr;  // borrowed; nullptr: the failing default
int depth = 0;                                 // active scopes

}  // namespace

HeldMessages::HeldMessages(Repeats repeats) {
  if (depth++ == 0) {
    holding.held.clear();
    holding.told.clear();
    holding.once = repeats == Repeats::ShownOnce;
    holding.set_inner(&rt::ui::frontend());  // the front end installed before the scope
    installed_before = rt::ui::SetFrontend(&holding);
  }
}

HeldMessages::~HeldMessages() { Release(); }

void HeldMessages::Release() {
  if (released_) return;
  released_ = true;
  if (--depth > 0) return;
  rt::ui::SetFrontend(installed_before);
  std::vector<HoldingFrontend::Box> boxes;
  boxes.swap(holding.held);
  for (const auto& box : boxes) {
    if (box.control != nullptr) {
      rt::ui::frontend().DatabaseError(*box.control, box.code, box.text);
    } else {
      rt::ui::MessageBox(box.title, box.text, box.icon, rt::ui::Buttons::OK, box.default_button);
    }
  }
}

bool HeldMessages::Active() { return depth > 0; }

}  // namespace host
