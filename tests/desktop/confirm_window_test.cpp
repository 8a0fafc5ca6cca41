// tests/desktop/confirm_window_test.cpp: the confirmation window through its real widgets, on
// the demo data: opened from the menu, the bill that disagrees loaded from the list, refused,
// its plan brought in line by typing into the line cells, and confirmed.
#include <QAction>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "desktop/dw_grid.hpp"
#include "desktop/dw_table_model.hpp"
#include "desktop/menu_binding.hpp"
#include "desktop/window_view.hpp"
#include "desktop_fixture.hpp"
#include "outbound/confirm/w_commit_outstock.hpp"
#include "platform/ui/registry.hpp"

namespace {

class ConfirmWindowTest : public DesktopTest {
 protected:

  void ClickCell(desktop::DwGrid& grid, long row, const std::string& column) {
    rt::ui::DataWindow* dw = grid.dw();
    int def = dw->view().def().ColumnIndex(column);
    QModelIndex index =
        grid.model()->index(static_cast<int>(row - 1), grid.model()->ModelColumn(def));
    grid.table()->scrollTo(index);
    QTest::mouseClick(grid.table()->viewport(), Qt::LeftButton, {},
                      grid.table()->visualRect(index).center());
    Settle();
  }

  // Types into a line cell as the clerk does and leaves it with Return.
  void TypeCell(desktop::DwGrid& grid, long row, const std::string& column,
                const char* text) {
    ClickCell(grid, row, column);
    auto* editor = qobject_cast<QLineEdit*>(grid.OpenEditor());
    ASSERT_NE(editor, nullptr) << column;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
  }

  int Told(const std::string& text) const {
    int n = 0;
    for (const auto& box : boxes) n += box.text == text ? 1 : 0;
    return n;
  }
};

TEST_F(ConfirmWindowTest, TheBillThatDisagreesIsRefusedBroughtInLineAndConfirmed) {
  frame->resize(800, 600);  // a small screen: the window is larger than the frame's area
  Settle();
  QAction* item = frame->menu_binding()->Action("m_出库确认");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  Settle();
  auto* window = rt::ui::FindOpenAs<w_commit_outstock>("w_commit_outstock");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(Tool(*window, "btsave"), nullptr);
  EXPECT_FALSE(Tool(*window, "btsave")->isEnabled());

  long row = 0;
  for (long r = 1; r <= window->dw_list1->RowCount(); ++r) {
    if (window->dw_list1->GetItemString(r, "order_id") == "OR0301") row = r;
  }
  ASSERT_GT(row, 0) << "the demo's picked bill that disagrees";
  desktop::DwGrid* list = Grid(*window, *window->dw_list1);
  ASSERT_NE(list, nullptr);
  ClickCell(*list, row, "customer");
  window->tab_1->SelectTab(2);
  Settle();
  ASSERT_EQ(window->dw_head->GetItemString(1, "order_id"), "OR0301");
  const std::string billid = window->dw_head->GetItemString(1, "billid");

  scripted_answers = {1, 1};
  Tool(*window, "btconfirm")->trigger();
  Settle();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(Told("物料的计划数量必须同实际数量保持一致！"), 1) << "once over the two saves";
  EXPECT_TRUE(NotBlank(Picture(*window, "w_commit_outstock-refused")));

  desktop::DwGrid* lines = Grid(*window, *window->dw_detail);
  ASSERT_NE(lines, nullptr);
  TypeCell(*lines, 1, "amount_plan", "96");
  EXPECT_EQ(window->dw_detail->GetItemString(1, "weight_plan"), "0.96") << "follows the amount";
  TypeCell(*lines, 1, "volume_plan", "3.84");

  // The second line still weighs apart: refused once, with its planned weight in sight, though
  // the grid and the window were scrolled back to their left edges.
  QTableView* table = lines->table();
  table->horizontalScrollBar()->setValue(0);
  frontend.View(*window)->findChild<QScrollArea*>()->horizontalScrollBar()->setValue(0);
  Settle();
  boxes.clear();
  Tool(*window, "btconfirm")->trigger();
  Settle();
  EXPECT_EQ(Told("物料的计划重量必须同实际重量保持一致！"), 1);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(window->dw_detail->GetRow(), 2);
  const int weight = lines->model()->ModelColumn(window->dw_detail->view().def().ColumnIndex("weight_plan"));
  EXPECT_TRUE(InSight(*window, *table, lines->model()->index(1, weight)))
      << "the cell the check went to is in sight";
  EXPECT_TRUE(NotBlank(Picture(*window, "w_commit_outstock-weight-refused")));

  TypeCell(*lines, 2, "weight_plan", "4.12");

  boxes.clear();
  Tool(*window, "btconfirm")->trigger();
  Settle();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Scalar("SELECT status FROM b_outstock WHERE billid = '" + billid + "'"), "4");
  EXPECT_EQ(Scalar("SELECT lock_num || '/' || lock_weight FROM b_stock_sum "
                   "WHERE batchno = 'B2431'"),
            "96.0/3.84");
  EXPECT_TRUE(NotBlank(Picture(*window, "w_commit_outstock-confirmed")));
}

}  // namespace
