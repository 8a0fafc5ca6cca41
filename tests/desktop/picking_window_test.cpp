// tests/desktop/picking_window_test.cpp: the picking window through its real widgets, on the
// demo data: C003's prepared bill loaded from the menu, its rice line split by Control+S in the
// lines grid (which saves nothing), the rest taken from the other space by a double-click, and
// confirmed; the pick-time stamp; the demo's bills confirmed and voided. Screenshot:
// desktop-w_picking_outstock.png.
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "desktop/dw_form.hpp"
#include "desktop/dw_grid.hpp"
#include "desktop/dw_table_model.hpp"
#include "desktop/menu_binding.hpp"
#include "desktop/window_view.hpp"
#include "desktop_fixture.hpp"
#include "outbound/picking/w_picking_outstock.hpp"
#include "outbound/space/w_space_select_outstock.hpp"
#include "platform/ui/registry.hpp"
#include "platform/value/clock.hpp"

namespace {

class PickingWindowTest : public DesktopTest {
 protected:
  w_picking_outstock* OpenFromMenu() {
    QAction* item = frame->menu_binding()->Action("m_出库拣货");
    if (item == nullptr || !item->isEnabled()) return nullptr;
    item->trigger();
    Settle();
    return rt::ui::FindOpenAs<w_picking_outstock>("w_picking_outstock");
  }
  // Shows the demo bill of `order` on the detail page; false when the list has none.
  bool Show(w_picking_outstock& window, const std::string& order) {
    for (long r = 1; r <= window.dw_list1->RowCount(); ++r) {
      if (window.dw_list1->GetItemString(r, "order_id") != order) continue;
      window.dw_list2->SetRow(r);
      window.tab_1->SelectTab(2);
      Settle();
      return window.dw_head->GetItemString(1, "order_id") == order;
    }
    return false;
  }
  void PressTool(w_picking_outstock& window, const char* name) {
    QAction* tool = Tool(window, name);
    ASSERT_NE(tool, nullptr) << name;
    tool->trigger();
    Settle();
  }
};

TEST_F(PickingWindowTest, SplitByControlSTakeTheRestFromAnotherSpaceAndConfirm) {
  w_picking_outstock* window = OpenFromMenu();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Show(*window, "OR0201")) << "the demo's prepared bill of C003";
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

  // The rest from the other space: a double-click on the new line's space, W2B-02 chosen.
  bool chooser_seen = false;
  QTimer::singleShot(100, [&] {
    auto* chooser = rt::ui::FindOpenAs<w_space_select_outstock>("w_space_select_outstock");
    if (chooser == nullptr) return;
    chooser_seen = true;
    Settle();
    auto* dialog = qobject_cast<QDialog*>(frontend.Host(*chooser));
    desktop::DwGrid* stock = Grid(*chooser, *chooser->dw_select_space);
    for (long r = 1; stock != nullptr && r <= chooser->dw_select_space->RowCount(); ++r) {
      if (chooser->dw_select_space->GetItemString(r, "c_space_id") != "W2B-02") continue;
      QRect at = stock->table()->visualRect(stock->table()->model()->index(static_cast<int>(r) - 1, 1));
      QTest::mouseClick(stock->table()->viewport(), Qt::LeftButton, {}, at.center());
      Settle();
    }
    if (dialog != nullptr) QTest::mouseClick(dialog->findChild<QPushButton*>("cb_1"), Qt::LeftButton);
    if (chooser->is_open()) rt::ui::Close(*chooser);
  });
  int space = window->dw_detail->view().def().ColumnIndex("space_id");
  QModelIndex space_cell = lines->model()->index(1, lines->model()->ModelColumn(space));
  lines->table()->scrollTo(space_cell);
  DoubleClick(lines->table()->viewport(), lines->table()->visualRect(space_cell).center());
  Settle();
  EXPECT_TRUE(chooser_seen);
  EXPECT_EQ(window->dw_detail->GetItemString(2, "space_id"), "W2B-02");

  // Amounts, keeper and time; confirmed at once for C003, the locks on both spaces.
  for (long r = 1; r <= window->dw_detail->RowCount(); ++r) {
    window->dw_detail->SetItem(r, "amount_fact", window->dw_detail->GetItem(r, "amount_plan"));
  }
  window->dw_head->SetItem(1, "sort_man", rt::Value::FromString("E001"));
  window->dw_head->SetItem(1, "sort_time", rt::Value::FromString("2026-12-26 10:00"));
  PressTool(*window, "btconfirm");
  EXPECT_EQ(Scalar("SELECT status FROM b_outstock WHERE order_id = 'OR0201'"), "4");
  EXPECT_EQ(Scalar("SELECT lock_num FROM b_stock_sum WHERE space_id = 'W2A-06' AND batchno = 'R2403'"),
            "50");
  EXPECT_EQ(Scalar("SELECT lock_num FROM b_stock_sum WHERE space_id = 'W2B-02' AND batchno = 'R2403'"),
            "30");
}

// Typing a whole pick time into the empty head field: the date stays, the time of day is the
// clock's, and leaving the field keeps it so.
TEST_F(PickingWindowTest, APickTimeTypedIntoTheHeadIsStampedWithTheClocksTime) {
  struct FixedClock {
    FixedClock() { rt::Clock::SetFixed(rt::DateTime{{2026, 12, 26}, 10, 15, 30}); }
    ~FixedClock() { rt::Clock::UseSystem(); }
  } clock;
  w_picking_outstock* window = OpenFromMenu();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Show(*window, "OR0201"));
  desktop::DwForm* head = Form(*window, *window->dw_head);
  auto* field = head != nullptr ? qobject_cast<QLineEdit*>(head->Editor("sort_time")) : nullptr;
  ASSERT_NE(field, nullptr);
  field->setFocus();
  Settle();
  QTest::keyClicks(field, "2026-12-25 23:59");
  Settle();
  QTest::keyClick(field, Qt::Key_Tab);
  Settle();
  EXPECT_EQ(window->dw_head->GetItem(1, "sort_time").ToText(), "2026-12-25 10:15:30");
}

// The demo's three prepared bills: C001's is picked ("3"), C003's confirmed at once ("4"), and
// C002's voided with its fees; the locks stay those of the bills' lines (checked here by stock).
TEST_F(PickingWindowTest, TheDemoBillsArePickedConfirmedAndVoided) {
  w_picking_outstock* window = OpenFromMenu();
  ASSERT_NE(window, nullptr);
  const struct {
    const char* order;
    const char* status;
  } picked[] = {{"OR0002", "3"}, {"OR0201", "4"}};
  for (const auto& c : picked) {
    ASSERT_TRUE(Show(*window, c.order)) << c.order;
    window->dw_head->SetItem(1, "sort_man", rt::Value::FromString("E001"));
    window->dw_head->SetItem(1, "sort_time", rt::Value::FromString("2026-12-26 10:00"));
    for (long r = 1; r <= window->dw_detail->RowCount(); ++r) {
      window->dw_detail->SetItem(r, "amount_fact", window->dw_detail->GetItem(r, "amount_plan"));
    }
    PressTool(*window, "btconfirm");
    EXPECT_EQ(Scalar(std::string("SELECT status FROM b_outstock WHERE order_id = '") + c.order +
                     "'"),
              c.status);
  }
  EXPECT_EQ(Scalar("SELECT lock_num FROM b_stock_sum WHERE space_id = 'W2A-06' AND "
                   "batchno = 'R2403'"),
            "80");

  ASSERT_TRUE(Show(*window, "OR0202"));
  scripted_answers = {1, 1};
  PressTool(*window, "btblankout");
  EXPECT_EQ(Scalar("SELECT status FROM b_outstock WHERE order_id = 'OR0202'"), "0");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM f_fee_recievable r JOIN b_outstock b ON "
                   "b.billid = r.relate_billid WHERE b.order_id = 'OR0202'"),
            "0");
  EXPECT_EQ(Scalar("SELECT lock_num FROM b_stock_sum WHERE space_id = 'W1B-07'"), "0");
  for (long r = 1; r <= window->dw_list1->RowCount(); ++r) {
    const std::string order = window->dw_list1->GetItemString(r, "order_id");
    EXPECT_TRUE(order != "OR0002" && order != "OR0201" && order != "OR0202") << order;
  }
}

}  // namespace
