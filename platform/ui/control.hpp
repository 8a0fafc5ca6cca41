// platform/ui/control.hpp: the base of every window and control: name, kind, parent and children,
// geometry in layout units, text, font, colours, enabled, visible, tab and front-to-back order.
//
// Ownership: a parent owns its children by unique_ptr, in creation order; the parent pointer is
// borrowed. Models report, the front end shows: every property change is told to the observers
// (desktop repaints on it); nothing here decides how a control looks.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dataview/definition.hpp"
#include "platform/ui/event.hpp"

namespace rt::ui {

class Window;

enum class ControlKind {
  Window, Tab, TabPage, DataWindow, CommandButton, SingleLineEdit, EditMask, RadioButton,
  GroupBox, StaticText, Toolbar, Picture,
};
const char* KindName(ControlKind kind);

// What changed, for the front end. Content: rows, tools, pages or the current row changed.
enum class Change { Text, Geometry, Font, Color, Enabled, Visible, Order, Focus, State, Content };

class Control;

class ControlObserver {
 public:
  virtual ~ControlObserver() = default;
  virtual void ControlChanged(Control& control, Change change) = 0;
};

class Control {
 public:
  Control(ControlKind kind, std::string name);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& name() const { return name_; }
  ControlKind kind() const { return kind_; }
  Control* parent() const { return parent_; }  // borrowed; nullptr for a window
  // The window this control sits on (itself for a window); nullptr while not on one.
  Window* window();
  const std::vector<std::unique_ptr<Control>>& children() const { return children_; }

  // Creates a child of type T (constructed from `name` and `args`), appends it after the
  // children made before it, and answers it; the reference stays valid while this control lives.
  template <class T, class... A>
  T& Add(std::string name, A&&... args) {
    auto child = std::make_unique<T>(std::move(name), std::forward<A>(args)...);
    T& ref = *child;
    Adopt(std::move(child));
    return ref;
  }
  // Finds a descendant by name, depth first in creation order; nullptr when none.
  Control* Find(const std::string& name);

  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void Move(int x, int y);
  void Resize(int width, int height);
  void SetGeometry(int x, int y, int width, int height);
  void SetX(int x) { Move(x, y_); }
  void SetY(int y) { Move(x_, y); }

  const std::string& text() const { return text_; }
  virtual void SetText(const std::string& text);
  const rt::Font& font() const { return font_; }
  void SetFont(const rt::Font& font);
  // Colours as rgb() numbers; nullopt is the system's colour for the control.
  std::optional<long> text_color() const { return text_color_; }
  std::optional<long> background_color() const { return background_color_; }
  void SetTextColor(std::optional<long> color);
  void SetBackgroundColor(std::optional<long> color);

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool visible() const { return visible_; }
  void SetVisible(bool visible);
  int tab_order() const { return tab_order_; }  // 0: takes no focus by Tab
  void SetTabOrder(int order);
  // Front-to-back order among siblings: a larger number lies in front.
  int z_order() const { return z_order_; }
  void BringToFront();

  // Gives this control the focus of its window (raising losefocus/getfocus). -1 when the control
  // is on no window, disabled or hidden; 1 otherwise.
  int SetFocus();
  bool HasFocus();

  // Raises one of this control's events by name ("clicked", "itemchanged", ...) with its
  // arguments and answers its result; -1 for an event this kind does not have.
  virtual long TriggerEvent(const std::string& event, const EventArgs& args = {});

  void AddObserver(ControlObserver* observer);  // borrowed
  void RemoveObserver(ControlObserver* observer);

 protected:
  void Notify(Change change);
  void ClearChildren();  // frees the children, last created first
  // Focus hooks run by the window when the focus arrives or leaves; controls with getfocus and
  // losefocus events raise them here.
  virtual void OnGetFocus() {}
  virtual void OnLoseFocus() {}
  friend class Window;

 private:
  void Adopt(std::unique_ptr<Control> child);

  ControlKind kind_;
  std::string name_;
  Control* parent_ = nullptr;  // borrowed: the parent owns this control
  std::vector<std::unique_ptr<Control>> children_;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  std::string text_;
  rt::Font font_;
  std::optional<long> text_color_, background_color_;
  bool enabled_ = true, visible_ = true;
  int tab_order_ = 0;
  int z_order_ = 0;
  std::vector<ControlObserver*> observers_;  // borrowed
};

}  // namespace rt::ui
