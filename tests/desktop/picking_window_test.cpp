// tests/desktop/picking_window_test.cpp: the picking window through its real widgets, on the
// demo data: opened from the menu, C003's prepared bill loaded, its rice line split by Control+S
// in the lines grid (which saves nothing), and a screenshot (desktop-w_picking_outstock.png).
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "desktop/dw_grid.hpp"
#include "desktop/dw_table_model.hpp"
#include "desktop/menu_binding.hpp"
#include "desktop_fixture.hpp"
#include "outbound/picking/w_picking_outstock.hpp"
#include "platform/ui/registry.hpp"

namespace {

using PickingWindowTest = DesktopTest;

TEST_F(PickingWindowTest, ControlSInTheLinesSplitsThroughTheDialogAndSavesNothing) {
  QAction* item = frame->menu_binding()->Action("m_出库拣货");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  Settle();
  auto* window = rt::ui::FindOpenAs<w_picking_outstock>("w_picking_outstock");
  ASSERT_NE(window, nullptr);
  long row = 0;
  for (long r = 1; r <= window->dw_list1->RowCount(); ++r) {
    if (window->dw_list1->GetItemString(r, "order_id") == "OR0201") row = r;
  }
  ASSERT_GT(row, 0) << "the demo's prepared bill of C003";
  window->dw_list2->SetRow(row);
  window->tab_1->SelectTab(2);
  Settle();
  ASSERT_EQ(window->dw_head->GetItemString(1, "customer"), "C003");
  ASSERT_EQ(window->dw_detail->GetItemString(1, "materiel_code"), "M010");
  EXPECT_TRUE(NotBlank(Picture(*window, "w_picking_outstock")));

  desktop::DwGrid* lines = Grid(*window, *window->dw_detail);
  ASSERT_NE(lines, nullptr);
  int def = window->dw_detail->view().def().ColumnIndex("memo");
  QModelIndex cell = lines->model()->index(0, lines->model()->ModelColumn(def));
  QTest::mouseClick(lines->table()->viewport(), Qt::LeftButton, {},
                    lines->table()->visualRect(cell).center());
  Settle();
  bool dialog_seen = false;
  QTimer::singleShot(100, [&] {
    rt::ui::Window* split = rt::ui::FindOpen("w_split");
    if (split == nullptr) return;
    dialog_seen = true;
    auto* dialog = qobject_cast<QDialog*>(frontend.Host(*split));
    auto* amount = dialog != nullptr ? dialog->findChild<QLineEdit*>("em_amount") : nullptr;
    if (amount != nullptr) {
      amount->setFocus();
      amount->selectAll();
      QTest::keyClicks(amount, "30");
      QTest::mouseClick(dialog->findChild<QPushButton*>("cb_split"), Qt::LeftButton);
    }
    if (split->is_open()) rt::ui::Close(*split);
  });
  QTest::keyClick(lines->table(), Qt::Key_S, Qt::ControlModifier);
  Settle();
  EXPECT_TRUE(dialog_seen);
  ASSERT_EQ(window->dw_detail->RowCount(), 3);
  EXPECT_EQ(window->dw_detail->GetItem(2, "amount_plan").AsDecimal(), rt::Decimal::FromInt(30));
  EXPECT_EQ(window->dw_detail->GetItem(1, "amount_plan").AsDecimal(), rt::Decimal::FromInt(50));
  // Nothing was stored: Control+S is no save shortcut here.
  EXPECT_FALSE(window->ib_save_success);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM b_outstock_detail d JOIN b_outstock b ON "
                   "b.billid = d.outstock_id WHERE b.order_id = 'OR0201'"),
            "2");
}

}  // namespace
