// platform/ui/toolbar.cpp: bands of tools; a pressed tool raises its window's event by name.
// The toolbar holds no handlers: each tool names a window event, and pressing it is that
// window's TriggerEvent, the one place names become calls.
#include "platform/ui/toolbar.hpp"

#include "platform/ui/window.hpp"

namespace rt::ui {

ToolItem::ToolItem(Toolbar& owner, std::string name, std::string caption, std::string event)
    : owner_(owner), name_(std::move(name)), caption_(std::move(caption)), event_(std::move(event)) {}

void ToolItem::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  owner_.ToolChanged();
}

void ToolItem::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  owner_.ToolChanged();
}

void ToolItem::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  owner_.ToolChanged();
}

Toolbar::Toolbar(std::string name) : Control(ControlKind::Toolbar, std::move(name)) {}

ToolItem& Toolbar::AddTool(const std::string& band, const std::string& name,
                           const std::string& caption, const std::string& event) {
  ToolBand* b = Band(band);
  if (b == nullptr) {
    bands_.push_back(std::make_unique<ToolBand>());
    b = bands_.back().get();
    b->name = band;
  }
  b->tools.push_back(std::make_unique<ToolItem>(*this, name, caption, event));
  ToolChanged();
  return *b->tools.back();
}

ToolBand* Toolbar::Band(const std::string& name) {
  for (auto& b : bands_) {
    if (b->name == name) return b.get();
  }
  return nullptr;
}

ToolItem* Toolbar::Tool(const std::string& name) {
  for (auto& b : bands_) {
    for (auto& t : b->tools) {
      if (t->name() == name) return t.get();
    }
  }
  return nullptr;
}

ToolItem* Toolbar::Tool(const std::string& band, const std::string& name) {
  ToolBand* b = Band(band);
  if (b == nullptr) return nullptr;
  for (auto& t : b->tools) {
    if (t->name() == name) return t.get();
  }
  return nullptr;
}

int Toolbar::SetToolEnabled(const std::string& name, bool enabled) {
  ToolItem* t = Tool(name);
  if (t == nullptr) return -1;
  t->SetEnabled(enabled);
  return 1;
}

long Toolbar::Press(const std::string& name) {
  ToolItem* t = Tool(name);
  Window* w = window();
  if (t == nullptr || w == nullptr || !t->enabled() || !t->visible() || !enabled()) return -1;
  // A copy: the event may rebuild the toolbar while it runs.
  std::string event = t->event();
  return w->TriggerEvent(event);
}

long Toolbar::TriggerEvent(const std::string& event, const EventArgs& args) {
  if (event == "clicked") return Press(ArgString(args, 0));
  return -1;
}

}  // namespace rt::ui
