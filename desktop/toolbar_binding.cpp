// desktop/toolbar_binding.cpp: tools as actions of a tool bar.
#include "desktop/toolbar_binding.hpp"

#include <map>

#include <QAction>
#include <QKeySequence>
#include <QToolBar>

#include "desktop/dispatch.hpp"
#include "desktop/units.hpp"
#include "desktop/window_view.hpp"

namespace desktop {

namespace {

// The keys of the frame's tools, as desktop programs have them. A key a data view binds itself
// (Control+S splitting a line) is that control's while the focus is in it (dw_grid.cpp).
QKeySequence ToolKeys(const std::string& tool) {
  static const std::map<std::string, QKeySequence> keys = {
      {"btadd", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {"btdelete", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
      {"btsave", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"btquery", QKeySequence(Qt::Key_F5)},
      {"btnext", QKeySequence(Qt::ALT | Qt::Key_N)},
      {"btconfirm", QKeySequence(Qt::CTRL | Qt::Key_Return)},
      {"btblankout", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)},
      {"btprint", QKeySequence(Qt::CTRL | Qt::Key_P)},
      {"btclose", QKeySequence(Qt::CTRL | Qt::Key_W)},
  };
  auto it = keys.find(tool);
  return it == keys.end() ? QKeySequence() : it->second;
}

}  // namespace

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
        // The key works wherever the focus is in this window, and only there (two bill windows
        // open side by side each keep their own).
        const QKeySequence keys = ToolKeys(tool->name());
        if (!keys.isEmpty()) {
          action->setShortcut(keys);
          action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
          view().addAction(action);
        }
        // Reachable by Tab too, and pressed with the space bar; a click leaves the focus where
        // the clerk was typing.
        if (QWidget* button = bar_->widgetForAction(action)) button->setFocusPolicy(Qt::TabFocus);
      }
      action->setText(Q(tool->caption()));
      const QString keys = action->shortcut().toString(QKeySequence::NativeText);
      action->setToolTip(keys.isEmpty() ? Q(tool->caption()) : Q(tool->caption()) + " (" + keys + ")");
      action->setEnabled(tool->enabled());
      action->setVisible(tool->visible());
    }
  }
}

}  // namespace desktop
