// tests/desktop/keyboard_test.cpp: the bill windows without a mouse: the tools' keys (shown in
// their tooltips, each window's own), Control+S where a line grid binds it for the split and
// where it saves, and Tab leaving a bill list instead of walking into the next bill.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "desktop/dw_form.hpp"
#include "desktop/dw_grid.hpp"
#include "desktop/dw_table_model.hpp"
#include "desktop/window_view.hpp"
#include "desktop_fixture.hpp"
#include "outbound/notice/w_outstock.hpp"
#include "outbound/prepare/w_prepare_outstock.hpp"
#include "platform/ui/registry.hpp"

namespace {

class KeyboardTest : public DesktopTest {
 protected:
  // The key as the clerk presses it, to whatever holds the focus.
  static void Press(int key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    Settle();
  }
  // Puts the focus into a head field of the form.
  void FocusHead(rt::ui::Window& window, rt::ui::DataWindow& head, const char* column) {
    desktop::DwForm* form = Form(window, head);
    ASSERT_NE(form, nullptr);
    QWidget* field = form->Editor(column);
    ASSERT_NE(field, nullptr) << column;
    field->window()->activateWindow();  // back from a dialog
    field->setFocus(Qt::OtherFocusReason);
    Settle();
  }
};

TEST_F(KeyboardTest, ToolKeysAreShownAndWorkInTheNoticeAndTabLeavesTheList) {
  auto* window = dynamic_cast<w_outstock*>(OpenFromMenu("m_出库通知", "w_outstock"));
  ASSERT_NE(window, nullptr);
  const struct {
    const char *tool, *key;
  } keys[] = {{"btadd", "Ctrl+N"}, {"btsave", "Ctrl+S"}, {"btprint", "Ctrl+P"}, {"btquery", "F5"}};
  for (const auto& k : keys) {
    QAction* tool = Tool(*window, k.tool);
    ASSERT_NE(tool, nullptr) << k.tool;
    EXPECT_EQ(tool->shortcut().toString(), k.key) << k.tool;
    EXPECT_TRUE(tool->toolTip().contains(k.key)) << tool->toolTip().toStdString();
    auto* bar = frontend.View(*window)->findChild<QToolBar*>("ole_1");
    EXPECT_EQ(bar->widgetForAction(tool)->focusPolicy(), Qt::TabFocus) << "reachable by Tab";
  }

  // Tab in the bill list goes on to the next control; the list stays on its bill.
  ASSERT_GE(window->dw_list1->RowCount(), 2);
  desktop::DwGrid* list = Grid(*window, *window->dw_list1);
  ASSERT_NE(list, nullptr);
  list->table()->setFocus(Qt::OtherFocusReason);
  Settle();
  const long row = window->dw_list1->GetRow();
  const std::string shown = window->dw_head->GetItemString(1, "billid");
  for (int i = 0; i < 40; ++i) Press(Qt::Key_Tab);  // more than a row's cells
  EXPECT_EQ(window->dw_list1->GetRow(), row);
  EXPECT_EQ(window->dw_head->GetItemString(1, "billid"), shown);
  EXPECT_FALSE(list->table()->hasFocus());

  // Control+S in the head saves the bill shown.
  window->tab_1->SelectTab(2);
  Settle();
  window->dw_head->SetItem(1, "memo", rt::Value::FromString("键盘保存"));
  FocusHead(*window, *window->dw_head, "memo");
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(window->ib_save_success) << (boxes.empty() ? "" : boxes.back().text);
  EXPECT_EQ(Scalar("SELECT memo FROM b_outstock WHERE billid = '" + shown + "'"), "键盘保存");

  // Control+N adds a bill.
  Press(Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(window->dw_head->RowCount(), 1);
  EXPECT_EQ(window->dw_head->GetItemString(1, "billid"), "");
}

TEST_F(KeyboardTest, ControlSSplitsInThePreparationLinesAndSavesInTheHead) {
  auto* window = dynamic_cast<w_prepare_outstock*>(OpenFromMenu("m_出库准备", "w_prepare_outstock"));
  ASSERT_NE(window, nullptr);
  window->tab_1->SelectTab(2);
  Settle();
  ASSERT_GE(window->dw_detail->RowCount(), 1);
  const long lines_before = window->dw_detail->RowCount();
  desktop::DwGrid* lines = Grid(*window, *window->dw_detail);
  ASSERT_NE(lines, nullptr);
  lines->table()->setFocus(Qt::OtherFocusReason);
  Settle();

  int splits = 0;
  QTimer::singleShot(100, [&] {
    rt::ui::Window* split = rt::ui::FindOpen("w_split");
    if (split == nullptr) return;
    ++splits;
    auto* dialog = qobject_cast<QDialog*>(frontend.Host(*split));
    if (dialog != nullptr) QTest::mouseClick(dialog->findChild<QPushButton*>("cb_cancel"), Qt::LeftButton);
    if (split->is_open()) rt::ui::Close(*split);
  });
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(splits, 1) << "inside the lines Control+S is the split";
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  EXPECT_EQ(window->dw_detail->RowCount(), lines_before);

  // In the head the same key is the save tool's: the save runs (here its check refuses the
  // lines without a space, and says so).
  FocusHead(*window, *window->dw_head, "memo");
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(splits, 1);
  EXPECT_FALSE(boxes.empty()) << "the save's check spoke";
}

}  // namespace
