// desktop/toolbar_binding.cpp: tools as actions of a tool bar.
#include "desktop/toolbar_binding.hpp"

#include <QAction>
#include <QToolBar>

#include "desktop/dispatch.hpp"
#include "desktop/units.hpp"

namespace desktop {

ToolbarBinding::ToolbarBinding(rt::ui::Toolbar& toolbar, QWidget* parent, WindowView& view)
    : ControlBinding(toolbar, new QToolBar(parent), view), bar_(static_cast<QToolBar*>(widget())) {
  bar_->setMovable(false);
  bar_->setFloatable(false);
  bar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

QAction* ToolbarBinding::Action(const std::string& tool) const {
  auto it = actions_.find(tool);
  return it == actions_.end() ? nullptr : it->second;
}

void ToolbarBinding::ApplyGeometry() {
  rt::ui::Control& c = *control();
  // A toolbar without a size of its own spans the top of its parent.
  if (c.width() <= 0 || c.height() <= 0) {
    QWidget* parent = bar_->parentWidget();
    bar_->setGeometry(0, 0, parent != nullptr ? parent->width() : 800, bar_->sizeHint().height());
    return;
  }
  ControlBinding::ApplyGeometry();
}

void ToolbarBinding::ApplyContent() {
  auto& toolbar = static_cast<rt::ui::Toolbar&>(*control());
  for (const auto& band : toolbar.bands()) {
    for (const auto& tool : band->tools) {
      QAction*& action = actions_[tool->name()];
      if (action == nullptr) {
        if (!bar_->actions().isEmpty() && band->tools.front() == tool) bar_->addSeparator();
        action = bar_->addAction(Q(tool->caption()));
        action->setObjectName(Q(tool->name()));
        QObject::connect(action, &QAction::triggered, this, [this, name = tool->name()] {
          if (applying_ || control() == nullptr) return;
          auto* bar = static_cast<rt::ui::Toolbar*>(control());
          Dispatch([bar, name] { bar->Press(name); });
        });
      }
      action->setText(Q(tool->caption()));
      action->setEnabled(tool->enabled());
      action->setVisible(tool->visible());
    }
  }
}

}  // namespace desktop
