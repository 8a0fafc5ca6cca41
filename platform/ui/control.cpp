// platform/ui/control.cpp: the control tree and the common properties, each change told to the
// observers.
#include "platform/ui/control.hpp"

#include <algorithm>

#include "platform/ui/window.hpp"

namespace rt::ui {

// Controls form a tree in which parents own their children and parent pointers lead back up to the
// window, which handles the focus. Setters store the new value first and then call Notify, so an
// observer that reads the control sees the new state. Some setters return early when nothing
// changes, while others, such as SetFont and SetGeometry, notify on every call. Destruction runs
// from the children upward, while the path to the window still exists.
const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Window: return "window";
    case ControlKind::Tab: return "tab";
    case ControlKind::TabPage: return "tabpage";
    case ControlKind::DataWindow: return "datawindow";
    case ControlKind::CommandButton: return "commandbutton";
    case ControlKind::SingleLineEdit: return "singlelineedit";
    case ControlKind::EditMask: return "editmask";
    case ControlKind::RadioButton: return "radiobutton";
    case ControlKind::GroupBox: return "groupbox";
    case ControlKind::StaticText: return "statictext";
    case ControlKind::Toolbar: return "toolbar";
    case ControlKind::Picture: return "picture";
  }
  return "control";
}

Control::Control(ControlKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}

Control::~Control() {
  ClearChildren();  // while this is still whole: the children walk up through it
  // A window clears its children in its own destructor (while it is still a Window), so the
  // walk up below never reaches a half-destroyed window.
  if (kind_ != ControlKind::Window) {
    if (Window* w = window()) w->ForgetControl(*this);
  }
}

Window* Control::window() {
  for (Control* c = this; c != nullptr; c = c->parent_) {
    // The cast relies on kind_ alone, so only a real Window may be constructed with
    // ControlKind::Window.
    if (c->kind_ == ControlKind::Window) return static_cast<Window*>(c);
  }
  return nullptr;
}

void Control::Adopt(std::unique_ptr<Control> child) {
  child->parent_ = this;
  // Numbered before the append, so the first child gets 1 and the third gets 3.
  child->z_order_ = static_cast<int>(children_.size()) + 1;
  children_.push_back(std::move(child));
  Notify(Change::Content);
}

void Control::ClearChildren() {
  // Last created first, so a control never outlives one it may point at.
  while (!children_.empty()) children_.pop_back();
}

// Searches a child's whole subtree before its next sibling and returns the first match when names
// repeat. The control itself is not tested.
Control* Control::Find(const std::string& name) {
  for (auto& child : children_) {
    if (child->name_ == name) return child.get();
    if (Control* found = child->Find(name)) return found;
  }
  return nullptr;
}

void Control::Move(int x, int y) {
  if (x == x_ && y == y_) return;
  x_ = x;
  y_ = y;
  Notify(Change::Geometry);
}

void Control::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  Notify(Change::Geometry);
}

// Sets all four values before one notification, where Move followed by Resize could send two.
void Control::SetGeometry(int x, int y, int width, int height) {
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  Notify(Change::Geometry);
}

void Control::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Notify(Change::Text);
}

void Control::SetFont(const rt::Font& font) {
  font_ = font;
  Notify(Change::Font);
}

void Control::SetTextColor(std::optional<long> color) {
  text_color_ = color;
  Notify(Change::Color);
}

void Control::SetBackgroundColor(std::optional<long> color) {
  background_color_ = color;
  Notify(Change::Color);
}

void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Notify(Change::Enabled);
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Notify(Change::Visible);
}

void Control::SetTabOrder(int order) {
  tab_order_ = order;
  Notify(Change::Order);
}

void Control::BringToFront() {
  if (parent_ == nullptr) return;
  int top = 0;
  for (auto& sibling : parent_->children_) {
    if (sibling.get() != this) top = std::max(top, sibling->z_order_);
  }
  // Already alone in front, so observers hear nothing. With siblings at 1, 2 and 3, bringing the
  // first forward gives it 4; the others keep their numbers, so gaps are normal.
  if (z_order_ > top) return;
  z_order_ = top + 1;
  Notify(Change::Order);
}

int Control::SetFocus() {
  Window* w = window();
  if (w == nullptr) return -1;
  return w->SetFocus(*this);
}

bool Control::HasFocus() {
  Window* w = window();
  return w != nullptr && w->GetFocus() == this;
}

// The base has no events of its own; kinds that have some override this.
long Control::TriggerEvent(const std::string&, const EventArgs&) { return -1; }

// Adding the same observer twice has no effect, so it is told once per change and one
// RemoveObserver is enough.
void Control::AddObserver(ControlObserver* observer) {
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void Control::RemoveObserver(ControlObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Control::Notify(Change change) {
  // A copy: an observer may remove itself while being told.
  auto observers = observers_;
  // An observer removed during this loop is still called if its turn has not come, so it must stay
  // alive until the loop ends.
  for (ControlObserver* o : observers) o->ControlChanged(*this, change);
}

}  // namespace rt::ui
