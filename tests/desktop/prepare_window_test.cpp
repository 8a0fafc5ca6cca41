// tests/desktop/prepare_window_test.cpp: the preparation window through its real widgets, on the
// demo data: the notice whose plan no single space holds is loaded, its spaces typed and chosen
// on the floor plan (the split question answered yes), another line split with Ctrl+S, saved and
// confirmed; another notice voided. Screenshots: desktop-w_prepare_outstock*.png.
#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "desktop/dw_grid.hpp"
#include "desktop/dw_table_model.hpp"
#include "desktop/menu_binding.hpp"
#include "desktop/window_view.hpp"
#include "desktop_fixture.hpp"
#include "outbound/prepare/w_prepare_outstock.hpp"
#include "outbound/space/w_space_select_outstock.hpp"
#include "platform/ui/registry.hpp"

namespace {

// Drives the preparation window with mouse and key events sent to its real widgets, then checks
// the outcome in its data windows and by SQL. The cell helpers turn a data-window row and a column
// name into a click or typed text, while WhileOpen queues a script for a modal dialog before the
// action that opens it. The one test is a single sequence on shared state: the lines, locks and
// list rows left by a step are what the next one starts from, so the order of steps cannot be
// changed freely.
class PrepareWindowTest : public DesktopTest {
 protected:
  QModelIndex Cell(desktop::DwGrid& grid, long row, const std::string& column) {
    // The column's index in the data-window definition is not its position in the grid;
    // ModelColumn maps one to the other.
    int def = grid.dw()->view().def().ColumnIndex(column);
    // Data-window rows count from 1 and Qt model rows from 0, so row 2 here is model row 1.
    QModelIndex index =
        grid.model()->index(static_cast<int>(row - 1), grid.model()->ModelColumn(def));
    // Scrolling comes first because callers take the cell's visual rectangle next, and a click
    // aimed at a cell outside the viewport would miss it.
    grid.table()->scrollTo(index);
    return index;
  }
  void ClickCell(desktop::DwGrid& grid, long row, const std::string& column) {
    QModelIndex index = Cell(grid, row, column);
    // visualRect gives viewport coordinates, so the click is sent to the viewport and not to the
    // table around it.
    QTest::mouseClick(grid.table()->viewport(), Qt::LeftButton, {},
                      grid.table()->visualRect(index).center());
    Settle();
  }
  void TypeCell(desktop::DwGrid& grid, long row, const std::string& column, const char* text) {
    ClickCell(grid, row, column);
    auto* editor = qobject_cast<QLineEdit*>(grid.OpenEditor());
    // A fatal assertion leaves only this helper; the calling test carries on and fails at its own
    // checks.
    ASSERT_NE(editor, nullptr) << column;
    // With the old text selected, the typed keys replace it instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
  }
  // Runs `script` inside the modal dialog of that class once it shows.
  void WhileOpen(const char* class_name, std::function<void(rt::ui::Window&, QDialog&)> script) {
    // The timer fires inside the dialog's own event loop, so WhileOpen has to be called before the
    // action that opens the dialog. The script is copied, but whatever it captures by reference
    // must still be alive at that moment.
    QTimer::singleShot(100, [this, class_name, script] {
      rt::ui::Window* w = rt::ui::FindOpen(class_name);
      ASSERT_NE(w, nullptr) << class_name << " is not open";
      Settle();
      auto* dialog = qobject_cast<QDialog*>(frontend.Host(*w));
      if (dialog != nullptr) script(*w, *dialog);
      // A modal dialog left open would keep the opening call from returning, so it is reported and
      // closed here.
      if (w->is_open()) {
        ADD_FAILURE() << class_name << " was left open";
        rt::ui::Close(*w);
      }
    });
  }
  // Returns the first matching row, or 0 when the order is not listed; real rows start at 1, so 0
  // is free for that.
  long RowOf(rt::ui::DataWindow& list, const std::string& order) {
    for (long r = 1; r <= list.RowCount(); ++r) {
      if (list.GetItemString(r, "order_id") == order) return r;
    }
    return 0;
  }
};

TEST_F(PrepareWindowTest, ANoticeIsGivenItsSpacesSplitConfirmedAndAnotherVoided) {
  QAction* item = frame->menu_binding()->Action("m_出库准备");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  Settle();
  auto* window = rt::ui::FindOpenAs<w_prepare_outstock>("w_prepare_outstock");
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(Tool(*window, "btadd")->isEnabled());
  EXPECT_FALSE(Tool(*window, "btdelete")->isEnabled());
  for (const char* order : {"OR0101", "OR0102", "OR0103", "OR0104"}) {
    EXPECT_GT(RowOf(*window->dw_list1, order), 0) << "the demo's notice of " << order;
  }
  EXPECT_TRUE(NotBlank(Picture(*window, "w_prepare_outstock-list")));

  desktop::DwGrid* list = Grid(*window, *window->dw_list1);
  ASSERT_NE(list, nullptr);
  long row = RowOf(*window->dw_list1, "OR0101");
  ASSERT_GT(row, 0);
  ClickCell(*list, row, "customer");
  window->tab_1->SelectTab(2);
  Settle();
  ASSERT_EQ(window->dw_head->GetItemString(1, "order_id"), "OR0101");
  // Kept now because the SQL checks after confirming need the bill's id when it is no longer in
  // the list.
  const std::string billid = window->dw_head->GetItemString(1, "billid");
  ASSERT_EQ(window->dw_detail->RowCount(), 2);
  EXPECT_EQ(window->dw_container->RowCount(), 2);
  EXPECT_TRUE(NotBlank(Picture(*window, "w_prepare_outstock-bill")));
  desktop::DwGrid* lines = Grid(*window, *window->dw_detail);
  ASSERT_NE(lines, nullptr);

  // The adapters: typed "W1A-09" is the one space holding it.
  TypeCell(*lines, 2, "space_id", "W1A-09");
  EXPECT_EQ(window->dw_detail->GetItemString(2, "space_id"), "W1A-09");

  // 250 monitors: W1A-08 holds 200. Chosen on the plan; the question answered yes splits.
  WhileOpen("w_space_select_outstock", [&](rt::ui::Window& w, QDialog& dialog) {
    auto& chooser = dynamic_cast<w_space_select_outstock&>(w);
    desktop::DwGrid* grid = Grid(w, *chooser.dw_select_space);
    ASSERT_NE(grid, nullptr);
    // Finds the space by its id, so the test does not depend on the chooser's sort order; list row
    // r is model row r - 1.
    for (long r = 1; r <= chooser.dw_select_space->RowCount(); ++r) {
      if (chooser.dw_select_space->GetItemString(r, "c_space_id") == "W1A-08") {
        QTest::mouseClick(grid->table()->viewport(), Qt::LeftButton, {},
                          grid->table()->visualRect(grid->model()->index(static_cast<int>(r) - 1, 1)).center());
        Settle();
      }
    }
    Picture(w, "w_prepare_outstock-chooser");
    QTest::mouseClick(dialog.findChild<QPushButton*>("cb_1"), Qt::LeftButton);
  });
  // The answer has to be in place before the double click, since the question is raised while that
  // click is still being handled.
  scripted_answers = {1};
  QModelIndex space = Cell(*lines, 1, "space_id");
  DoubleClick(lines->table()->viewport(), lines->table()->visualRect(space).center());
  Settle();
  // back() on an empty container is undefined, so the presence of a box is asserted first.
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().text.find("所选仓位数量为：200"), std::string::npos) << boxes.back().text;
  ASSERT_EQ(window->dw_detail->RowCount(), 3);
  EXPECT_EQ(window->dw_detail->GetItemString(1, "space_id"), "W1A-08");
  // Normalized() drops trailing zeros, so the comparison does not depend on the column's scale.
  // The value is the rest of the plan: 250 - 200 = 50.
  EXPECT_EQ(window->dw_detail->GetItem(2, "amount_plan").AsDecimal().Normalized().ToString(), "50");
  // The split-off 50 go to a space of their own, which the lock check on W2B-02 relies on after
  // confirming.
  TypeCell(*lines, 2, "space_id", "W2B-02");

  // Ctrl+S on the adapters' line: 10 of its 50 split off by ratio.
  WhileOpen("w_split", [&](rt::ui::Window& w, QDialog& dialog) {
    auto* field = dialog.findChild<QLineEdit*>("em_amount");
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "10");
    Picture(w, "w_prepare_outstock-split");
    QTest::mouseClick(dialog.findChild<QPushButton*>("cb_split"), Qt::LeftButton);
  });
  ClickCell(*lines, 3, "memo");
  QTest::keyClick(lines->table(), Qt::Key_S, Qt::ControlModifier);
  Settle();
  ASSERT_EQ(window->dw_detail->RowCount(), 4);
  EXPECT_TRUE(NotBlank(Picture(*window, "w_prepare_outstock-lines")));

  // Emptied so that a box printed by the next check can only come from saving, not from the split
  // question earlier.
  boxes.clear();
  Tool(*window, "btsave")->trigger();
  Settle();
  EXPECT_TRUE(window->ib_save_success) << (boxes.empty() ? "" : boxes.back().text);
  Tool(*window, "btconfirm")->trigger();
  Settle();
  EXPECT_EQ(Scalar("SELECT status FROM b_outstock WHERE billid = '" + billid + "'"), "2");
  // The two locks add up to the 250 monitors planned, 200 in the space chosen on the plan and 50
  // in the one typed for the rest.
  EXPECT_EQ(Scalar("SELECT lock_num FROM b_stock_sum WHERE space_id = 'W1A-08'"), "200");
  EXPECT_EQ(Scalar("SELECT lock_num FROM b_stock_sum WHERE space_id = 'W2B-02'"), "50");
  EXPECT_EQ(RowOf(*window->dw_list1, "OR0101"), 0) << "the prepared bill left the list";

  // Void the notice with fees.
  window->tab_1->SelectTab(1);
  Settle();
  // Looked up again, because the confirmed bill has left the list and rows may have moved up.
  row = RowOf(*window->dw_list1, "OR0102");
  ASSERT_GT(row, 0);
  ClickCell(*list, row, "customer");
  ASSERT_EQ(window->dw_head->GetItemString(1, "order_id"), "OR0102");
  const std::string voided = window->dw_head->GetItemString(1, "billid");
  // Two answers are queued before the trigger, as the void runs through its questions within that
  // call.
  scripted_answers = {1, 1};
  Tool(*window, "btblankout")->trigger();
  Settle();
  EXPECT_EQ(Scalar("SELECT status FROM b_outstock WHERE billid = '" + voided + "'"), "0");
  // Voiding must also leave no fee rows tied to the bill, not just change its status.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM f_fee_recievable WHERE relate_billid = '" + voided + "'"), "0");
}

}  // namespace
