// tests/desktop/grid_scroll_test.cpp: a grid given new rows shows them from its first column,
// even where the current cell is an editable column far to the right (the picking lines open on
// the actual amount; the material, spec and batch stay in sight).
#include <QAction>
#include <QScrollBar>
#include <QTableView>

#include "desktop/dw_grid.hpp"
#include "desktop/dw_table_model.hpp"
#include "desktop/menu_binding.hpp"
#include "desktop_fixture.hpp"
#include "outbound/picking/w_picking_outstock.hpp"
#include "platform/ui/registry.hpp"

namespace {

using GridScrollTest = DesktopTest;

TEST_F(GridScrollTest, LoadedLinesShowFromTheFirstColumn) {
  QAction* item = frame->menu_binding()->Action("m_出库拣货");
  ASSERT_NE(item, nullptr);
  item->trigger();
  Settle();
  auto* window = rt::ui::FindOpenAs<w_picking_outstock>("w_picking_outstock");
  ASSERT_NE(window, nullptr);
  ASSERT_GE(window->dw_list1->RowCount(), 1);
  window->dw_list2->SetRow(1);
  window->tab_1->SelectTab(2);
  Settle();
  ASSERT_GE(window->dw_detail->RowCount(), 1);

  desktop::DwGrid* lines = Grid(*window, *window->dw_detail);
  ASSERT_NE(lines, nullptr);
  QTableView* table = lines->table();
  EXPECT_EQ(table->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(table->columnAt(0), 0) << "the first column is in sight";
}

}  // namespace
