// tests/desktop/window_geometry_test.cpp: where the bill windows open and what a clerk's resize
// does: a sub-window wholly inside the frame, a maximised window's lists and grids stretched
// (and the picking window's buttons placed by its resize), the loading-staff window a framed
// dialog over its opener, and the line grids opening on their first columns.
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "desktop/dw_grid.hpp"
#include "desktop/main_frame.hpp"
#include "desktop_fixture.hpp"
#include "host/frame/w_bill.hpp"
#include "outbound/picking/w_picking_outstock.hpp"
#include "outbound/query/w_query_outstock.hpp"
#include "platform/ui/registry.hpp"

namespace {

using WindowGeometryTest = DesktopTest;

// Opens bill windows from the menu and compares the geometry held by the window objects with that
// of the Qt widgets hosting them. The tests set the frame's size before opening a window, or take
// measurements before maximising it, so that the effect of each change can be told apart from the
// starting layout. Window objects and Qt widgets are measured separately, and only the sizes of
// one kind are compared with each other.
TEST_F(WindowGeometryTest, TheQueryOpensWhollyInsideTheFrame) {
  frame->resize(1024, 740);
  Settle();
  rt::ui::Window* window = OpenFromMenu("m_出库查询", "w_query_outstock");
  ASSERT_NE(window, nullptr);
  auto* sub = qobject_cast<QMdiSubWindow*>(frontend.Host(*window));
  ASSERT_NE(sub, nullptr);
  const QRect area = frame->mdi()->viewport()->rect();
  EXPECT_TRUE(area.contains(sub->geometry()))
      << sub->geometry().x() << "," << sub->geometry().y() << " " << sub->width() << "x"
      << sub->height() << " in " << area.width() << "x" << area.height();
  Picture(*window, "w_query_outstock-in-frame");
}

TEST_F(WindowGeometryTest, AMaximisedWindowStretchesItsListsAndTheLoadingStaffOpenOverIt) {
  // The frame is made large enough that maximising the window gives it room to grow.
  frame->resize(1800, 1100);
  Settle();
  auto* window = dynamic_cast<w_picking_outstock*>(OpenFromMenu("m_出库拣货", "w_picking_outstock"));
  ASSERT_NE(window, nullptr);
  // The sizes before maximising; the checks below compare growth, not absolute values.
  const int width = window->width(), list = window->dw_list1->width();
  const int lines = window->dw_detail->width(), tall = window->dw_detail->height();
  auto* sub = qobject_cast<QMdiSubWindow*>(frontend.Host(*window));
  ASSERT_NE(sub, nullptr);
  sub->showMaximized();
  Settle();
  ASSERT_TRUE(sub->isMaximized());
  // Without real growth the equalities below would hold trivially with grown at 0, so this one is
  // fatal.
  ASSERT_GT(window->width(), width) << "the window takes the room";
  const int grown = window->width() - width;
  EXPECT_EQ(window->dw_list1->width(), list + grown);
  EXPECT_EQ(window->dw_detail->width(), lines + grown);
  EXPECT_GT(window->dw_detail->height(), tall);
  // The window's own resize keeps its two buttons at its right edge.
  EXPECT_EQ(window->cb_weight_memo->x(), window->width() - 40 - window->cb_weight_memo->width());
  // The offsets chain from the right edge. For a window 4000 wide and a memo button 400 wide, the
  // memo button starts at 3560 and this one at 3080.
  EXPECT_EQ(window->cb_loadman->x(), window->cb_weight_memo->x() - 480);
  desktop::DwGrid* grid = Grid(*window, *window->dw_list1);
  ASSERT_NE(grid, nullptr);
  // Three quarters leaves room for margins and borders while still failing if the grid kept its
  // original width.
  EXPECT_GT(grid->width(), sub->width() * 3 / 4) << "the list fills the maximised window";
  Picture(*window, "w_picking_outstock-maximised");

  // 装卸人员: a framed dialog over the picking window, which stays maximised.
  window->tab_1->SelectTab(2);
  Settle();
  auto* button = frontend.Host(*window)->findChild<QPushButton*>("cb_loadman");
  ASSERT_NE(button, nullptr);
  // The dialog is not modal, so the click returns while it is open and it can be examined
  // directly, with no timer.
  QTest::mouseClick(button, Qt::LeftButton);
  Settle();
  rt::ui::Window* staff = rt::ui::FindOpen("w_loadman");
  ASSERT_NE(staff, nullptr);
  auto* dialog = qobject_cast<QDialog*>(frontend.Host(*staff));
  ASSERT_NE(dialog, nullptr) << "a dialog of its own, not a sheet of the frame";
  EXPECT_TRUE(dialog->isWindow());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_TRUE(sub->isMaximized()) << "its opener keeps its state";
  // The dialog is a top-level window with screen coordinates, so the sub-window's rectangle is
  // mapped to the screen before the two are compared.
  const QRect over(sub->mapToGlobal(QPoint(0, 0)), sub->size());
  EXPECT_TRUE(over.contains(dialog->geometry().center()));
  Picture(*staff, "w_loadman-over-picking");
  rt::ui::Close(*staff);
  Settle();
}

TEST_F(WindowGeometryTest, LineGridsOpenOnTheirFirstColumns) {
  for (const auto& [item, name] : {std::pair{"m_出库完成", "w_complete_outstock"},
                                   std::pair{"m_出库查询", "w_query_outstock"}}) {
    SCOPED_TRACE(name);
    rt::ui::Window* window = OpenFromMenu(item, name);
    ASSERT_NE(window, nullptr);
    auto* bill = dynamic_cast<w_bill*>(window);
    // Both windows derive from w_bill, which lets one loop body reach the lists, tabs and lines of
    // either.
    ASSERT_NE(bill, nullptr);
    ASSERT_GE(bill->dw_list1->RowCount(), 1);
    bill->dw_list2->SetRow(1);
    bill->tab_1->SelectTab(2);
    Settle();
    // An empty grid would prove little about where the columns start, so at least one line is
    // required.
    ASSERT_GE(bill->dw_detail->RowCount(), 1);
    desktop::DwGrid* lines = Grid(*window, *bill->dw_detail);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->table()->horizontalScrollBar()->value(), 0);
    // columnAt(0) gives the column under the viewport's left edge, which confirms the scroll bar's
    // value by what is actually laid out there.
    EXPECT_EQ(lines->table()->columnAt(0), 0) << "the first column is in sight";
    Picture(*window, std::string(name) + "-lines");
    rt::ui::Close(*window);
    Settle();
  }
}

}  // namespace
