// desktop/toolbar_binding.hpp: the hosted toolbar `ole_1` as a QToolBar.
//
// One action per tool, wired once; pressing it is Toolbar::Press(name), which reaches the window
// event by name. Caption, enabled and visible are read back from the model on every change notice.
#pragma once

#include <map>
#include <string>

#include "desktop/control_binding.hpp"
#include "platform/ui/toolbar.hpp"

class QToolBar;
class QAction;

namespace desktop {

class ToolbarBinding : public ControlBinding {
 public:
  ToolbarBinding(rt::ui::Toolbar& toolbar, QWidget* parent, WindowView& view);
  QAction* Action(const std::string& tool) const;  // nullptr when there is none

 protected:
  void ApplyGeometry() override;
  void ApplyContent() override;
  void ApplyFocus() override {}

 private:
  QToolBar* bar_;
  std::map<std::string, QAction*> actions_;
};

}  // namespace desktop
