// tests/desktop/control_layout_test.cpp: controls keep their own place on screen: no text is
// drawn over a neighbour, and a data view's scroll bars stay inside its control.
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

#include "desktop/control_binding.hpp"
#include "desktop/dw_grid.hpp"
#include "desktop/units.hpp"
#include "desktop/window_view.hpp"
#include "desktop_fixture.hpp"
#include "outbound/memo/w_weight_memo_outstock.hpp"
#include "platform/ui/registry.hpp"

namespace {

class ControlLayoutTest : public DesktopTest {};

// The rectangle a widget covers, in its window's coordinates.
QRect InWindow(QWidget& widget, QWidget& window) {
  return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

TEST_F(ControlLayoutTest, TheMemoRowCounterIsNotDrawnOverTheListsScrollBar) {
  const std::string bill = Scalar("SELECT outstock_id FROM b_weight_memo_out ORDER BY outstock_id LIMIT 1");
  ASSERT_FALSE(bill.empty());
  auto* memo = dynamic_cast<w_weight_memo_outstock*>(rt::ui::OpenWithParm("w_weight_memo_outstock", bill));
  ASSERT_NE(memo, nullptr);
  Settle();
  desktop::WindowView* view = frontend.View(*memo);
  ASSERT_NE(view, nullptr);
  desktop::DwGrid* lines = Grid(*memo, *memo->dw_data);
  ASSERT_NE(lines, nullptr);
  QWidget* counter = view->BindingOf(*memo->st_vrow)->widget();
  ASSERT_NE(counter, nullptr);
  ASSERT_TRUE(counter->isVisible());

  // The window stretches the lines down over the counter's place; each keeps its place, and the
  // lines with their scroll bar are in front: nothing is drawn over the bar.
  QWidget& window = *view;
  const QRect grid = InWindow(*lines, window);
  ASSERT_TRUE(grid.intersects(InWindow(*counter, window))) << "the case this test is about";
  EXPECT_EQ(counter->geometry(), desktop::ToPixels(memo->st_vrow->x(), memo->st_vrow->y(),
                                                   memo->st_vrow->width(), memo->st_vrow->height()));
  QScrollBar* bar = lines->table()->horizontalScrollBar();
  ASSERT_TRUE(bar->isVisible()) << "the lines are wider than the window";
  const QRect bar_place = InWindow(*bar, window);
  EXPECT_TRUE(grid.contains(bar_place)) << "the scroll bar stays inside its control";
  for (QPoint at : {bar_place.topLeft() + QPoint(2, 2), bar_place.center(), bar_place.bottomLeft() + QPoint(20, -2)}) {
    QWidget* shown = window.childAt(at);
    EXPECT_TRUE(shown == bar || bar->isAncestorOf(shown))
        << "at " << at.x() << "," << at.y() << ": " << (shown ? shown->metaObject()->className() : "nothing");
  }
  EXPECT_TRUE(NotBlank(Picture(*memo, "w_weight_memo_outstock")));
  rt::ui::Close(*memo);
  Settle();
}

}  // namespace
