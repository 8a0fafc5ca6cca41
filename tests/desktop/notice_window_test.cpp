// tests/desktop/notice_window_test.cpp: the notice window through its real widgets: opened from
// the menu, a new bill from an order, typing into a line cell and the head form, the totals band.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "desktop/dispatch.hpp"
#include "desktop/dw_form.hpp"
#include "desktop/dw_grid.hpp"
#include "desktop/dw_table_model.hpp"
#include "desktop/menu_binding.hpp"
#include "desktop/window_view.hpp"
#include "desktop_fixture.hpp"
#include "outbound/notice/w_outstock.hpp"
#include "platform/ui/registry.hpp"

namespace {

// Each test starts from OpenNewBill, acts through the widgets with mouse and key events, and then
// checks the data windows behind them, so both directions of the binding are covered.
class NoticeWindowTest : public DesktopTest {
 protected:
  // Opens the notice window from the frame menu, adds a bill and picks order OR0001 in the head
  // through its drop-down, which copies the order's two lines.
  w_outstock* OpenNewBill() {
    // Every failed step answers nullptr instead of asserting, because gtest's ASSERT macros only
    // work in functions returning void; the tests assert on the result.
    QAction* item = frame->menu_binding()->Action("m_出库通知");
    if (item == nullptr || !item->isEnabled()) return nullptr;
    item->trigger();
    Settle();
    auto* window = rt::ui::FindOpenAs<w_outstock>("w_outstock");
    if (window == nullptr) return nullptr;
    QAction* add = Tool(*window, "btadd");
    if (add == nullptr) return nullptr;
    add->trigger();
    Settle();
    desktop::DwForm* head = Form(*window, *window->dw_head);
    auto* order = head != nullptr ? qobject_cast<QComboBox*>(head->Editor("order_id")) : nullptr;
    if (order == nullptr) return nullptr;
    // Looks the order up by the item's data, not by the text it displays; -1 means the list does
    // not offer it.
    int index = order->findData("OR0001");
    if (index < 0) return nullptr;
    order->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt reserves for a choice made by the
    // user, so the signal is raised by hand after the index is set.
    emit order->activated(index);  // the clerk's pick from the list
    Settle();
    return window;
  }


  // Clicks a grid cell and answers the editor it opened.
  QWidget* ClickCell(desktop::DwGrid& grid, long row, const std::string& column) {
    rt::ui::DataWindow* dw = grid.dw();
    int def = dw->view().def().ColumnIndex(column);
    // Data window rows count from 1 and model rows from 0, so row 2 is model row 1; the column
    // goes from its place in the definition to its place in the grid through ModelColumn.
    QModelIndex index = grid.model()->index(static_cast<int>(row - 1), grid.model()->ModelColumn(def));
    QRect cell = grid.table()->visualRect(index);
    if (!cell.isValid()) grid.table()->scrollTo(index);
    // Measured again because scrolling moves the cell; the rectangle is in viewport coordinates,
    // which is why the click goes to the viewport and not to the table.
    cell = grid.table()->visualRect(index);
    QTest::mouseClick(grid.table()->viewport(), Qt::LeftButton, {}, cell.center());
    Settle();
    return grid.OpenEditor();
  }
};

TEST_F(NoticeWindowTest, TypingIntoALineCellAndLeavingItRaisesItemchangedAndStoresTheText) {
  w_outstock* window = OpenNewBill();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->dw_detail->RowCount(), 2) << "the order's two lines were copied";
  desktop::DwGrid* lines = Grid(*window, *window->dw_detail);
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->model()->rowCount(), 2) << "the grid shows the copied lines";

  // Every itemchanged of the lines is seen here before the window's own script runs.
  struct Seen {
    long row;
    std::string column, data;
  };
  std::vector<Seen> seen;
  // The window's own handler is copied before it is replaced, so the wrapper can record the event
  // and still pass on that handler's result; with no handler set it answers 0.
  auto script = window->dw_detail->on.itemchanged;
  window->dw_detail->on.itemchanged = [&seen, script](long row, rt::ui::Dwo dwo,
                                                      const std::string& data) {
    seen.push_back({row, dwo.name, data});
    return script ? script(row, dwo, data) : rt::ui::EventResult{0};
  };
  std::vector<std::string> typed;
  // Unlike itemchanged above, this handler is not chained to an earlier one. It receives the whole
  // text so far, so five keystrokes leave five growing entries.
  window->dw_detail->on.editchanged = [&typed](long, rt::ui::Dwo, const std::string& data) {
    typed.push_back(data);
    return rt::ui::EventResult{0};
  };

  auto* editor = qobject_cast<QLineEdit*>(ClickCell(*lines, 2, "card_id"));
  ASSERT_NE(editor, nullptr) << "a click on an editable cell opens its editor";
  EXPECT_EQ(window->dw_detail->GetRow(), 2);
  EXPECT_EQ(window->dw_detail->GetColumnName(), "card_id");
  QTest::keyClicks(editor, "KH-07");
  EXPECT_EQ(typed, (std::vector<std::string>{"K", "KH", "KH-", "KH-0", "KH-07"}))
      << "each keystroke is the pending edit";
  EXPECT_TRUE(window->dw_detail->HasPendingEdit());
  EXPECT_EQ(window->dw_detail->GetItemString(2, "card_id"), "") << "not in the row before leaving";

  QTest::keyClick(editor, Qt::Key_Tab);
  Settle();
  // Exactly one event: leaving the cell must not raise itemchanged a second time, for instance
  // when the editor loses the focus.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].row, 2);
  EXPECT_EQ(seen[0].column, "card_id");
  EXPECT_EQ(seen[0].data, "KH-07");
  EXPECT_FALSE(window->dw_detail->HasPendingEdit());
  EXPECT_EQ(window->dw_detail->GetItemString(2, "card_id"), "KH-07");
  QModelIndex shown = lines->model()->index(1, lines->model()->ModelColumn(
                                                   window->dw_detail->view().def().ColumnIndex("card_id")));
  EXPECT_EQ(shown.data().toString().toStdString(), "KH-07") << "the grid repaints the cell";

  // The planned amount's mask stops a seventh digit before the point; the amount then follows
  // into the totals band under the rows.
  auto* amount = qobject_cast<QLineEdit*>(ClickCell(*lines, 1, "amount_plan"));
  ASSERT_NE(amount, nullptr);
  // Selecting everything first makes the typing replace the old amount; otherwise its digits would
  // count towards the mask's limit. Of "12345678" the 7 and the 8 are refused.
  amount->selectAll();
  QTest::keyClicks(amount, "12345678");
  EXPECT_EQ(amount->text().toStdString(), "123456");
  amount->selectAll();
  QTest::keyClicks(amount, "70");
  // Return commits the cell here, where the card cell above was committed with Tab.
  QTest::keyClick(amount, Qt::Key_Return);
  Settle();
  EXPECT_EQ(window->dw_detail->GetItemString(1, "amount_plan"), "70");
  EXPECT_EQ(lines->TotalText("compute_1").toStdString(), "170.0000") << "70 + the second line's 100";
  EXPECT_EQ(lines->TotalText("t_total").isEmpty(), false);

  EXPECT_TRUE(NotBlank(Picture(*window, "w_outstock-detail")));
}

TEST_F(NoticeWindowTest, AHalfTypedDateInTheHeadKeepsTheClerkInTheFieldUntilItIsWhole) {
  w_outstock* window = OpenNewBill();
  ASSERT_NE(window, nullptr);
  desktop::DwForm* head = Form(*window, *window->dw_head);
  ASSERT_NE(head, nullptr);
  auto* field = qobject_cast<QLineEdit*>(head->Editor("sort_time"));
  ASSERT_NE(field, nullptr);
  ASSERT_FALSE(field->isReadOnly());

  QTest::mouseClick(field, Qt::LeftButton);
  field->setFocus();
  Settle();
  EXPECT_EQ(window->dw_head->GetColumnName(), "sort_time") << "focus on a field is its column";
  QTest::keyClicks(field, "2030-01");
  // "2030-01" has no day, so the attempt to leave is refused: the typed text stays pending, the
  // current column does not move and the row's value remains null.
  QTest::keyClick(field, Qt::Key_Tab);
  Settle();
  EXPECT_TRUE(window->dw_head->HasPendingEdit()) << "refused: the text stays";
  EXPECT_EQ(window->dw_head->GetColumnName(), "sort_time") << "and so does the cell";
  EXPECT_TRUE(window->dw_head->GetItem(1, "sort_time").IsNull());

  // The refused text is still in the field, so it is selected to be overwritten; without this the
  // full date would be added to "2030-01".
  field->selectAll();
  QTest::keyClicks(field, "2030-01-02 10:30");
  QTest::keyClick(field, Qt::Key_Tab);
  Settle();
  EXPECT_FALSE(window->dw_head->HasPendingEdit());
  // The stored value carries seconds although none were typed: "10:30" becomes "10:30:00".
  EXPECT_EQ(window->dw_head->GetItemString(1, "sort_time"), "2030-01-02 10:30:00");
  EXPECT_NE(window->dw_head->GetColumnName(), "sort_time") << "Tab went on to the next field";

  EXPECT_TRUE(NotBlank(Picture(*window, "w_outstock-head")));
}

TEST_F(NoticeWindowTest, TheCloseBoxAsksAboutUnsavedLinesAndClosesOnlyOnYes) {
  w_outstock* window = OpenNewBill();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(NotBlank(Picture(*window, "w_outstock-new-bill")));

  // The answer is a button number and has to be in place before RequestClose, which asks the
  // question and returns the outcome in the same call.
  scripted_answers = {2};  // no: keep the changes
  EXPECT_FALSE(frontend.RequestClose(*window));
  Settle();
  // Asserted, not merely expected, because back() on an empty list is undefined.
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, "数据已修改，是否放弃修改?");
  EXPECT_EQ(rt::ui::FindOpen("w_outstock"), window);
  EXPECT_NE(frontend.View(*window), nullptr);

  scripted_answers = {1};  // yes: drop them
  EXPECT_TRUE(frontend.RequestClose(*window));
  Settle();
  // Looked up by name, so the check does not go through the pointer of the window just closed.
  EXPECT_EQ(rt::ui::FindOpen("w_outstock"), nullptr);
  EXPECT_TRUE(frame->mdi()->subWindowList().isEmpty()) << "the sub-window went with it";
}

}  // namespace
