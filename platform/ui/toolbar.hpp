// platform/ui/toolbar.hpp: the hosted toolbar control (`ole_1`): bands of named tools, each with
// caption, enabled and visible, each raising its window's event by name when pressed.
//
// The window gives each tool its event when it adds it ("btsave" -> "ue_save"); pressing the tool
// is TriggerEvent of that name on the toolbar's window, so tools reach windows the one way names
// become calls. Script access: `ole_1->Tool("btprint")->SetEnabled(false)`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/control.hpp"

namespace rt::ui {

class Toolbar;

class ToolItem {
 public:
  ToolItem(Toolbar& owner, std::string name, std::string caption, std::string event);
  const std::string& name() const { return name_; }
  const std::string& caption() const { return caption_; }
  const std::string& event() const { return event_; }  // the window event it raises
  bool enabled() const { return enabled_; }
  bool visible() const { return visible_; }
  void SetCaption(const std::string& caption);
  void SetEnabled(bool enabled);
  void SetVisible(bool visible);

 private:
  Toolbar& owner_;  // borrowed: the toolbar owns its tools
  std::string name_, caption_, event_;
  bool enabled_ = true, visible_ = true;
};

struct ToolBand {
  std::string name;
  std::vector<std::unique_ptr<ToolItem>> tools;  // in the order shown
};

class Toolbar : public Control {
 public:
  explicit Toolbar(std::string name);

  // Adds a tool at the end of the band (made when missing); answers it.
  ToolItem& AddTool(const std::string& band, const std::string& name, const std::string& caption,
                    const std::string& event);
  const std::vector<std::unique_ptr<ToolBand>>& bands() const { return bands_; }
  ToolBand* Band(const std::string& name);
  // A tool by name in any band; nullptr when there is none.
  ToolItem* Tool(const std::string& name);
  ToolItem* Tool(const std::string& band, const std::string& name);
  // 1 set; -1 for an unknown tool.
  int SetToolEnabled(const std::string& name, bool enabled);

  // Raises the tool's event on the toolbar's window and answers its result; -1 for an unknown,
  // disabled or hidden tool (nothing runs) or a toolbar on no window.
  long Press(const std::string& name);
  long TriggerEvent(const std::string& event, const EventArgs& args = {}) override;  // "clicked"(name)

 private:
  friend class ToolItem;
  void ToolChanged() { Notify(Change::Content); }
  std::vector<std::unique_ptr<ToolBand>> bands_;
};

}  // namespace rt::ui
