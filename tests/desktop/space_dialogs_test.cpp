// tests/desktop/space_dialogs_test.cpp: the space chooser, the split dialog and the stock chooser
// drawn on the demo database: what they show, the split dialog's frame without a close box, and
// a screenshot of each (desktop-<class>.png in the build folder).
#include <algorithm>

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "desktop/dw_grid.hpp"
#include "desktop/floor_plan.hpp"
#include "desktop/window_view.hpp"
#include "host/records/str_materiel_customer.hpp"
#include "outbound/space/w_space_select_outstock.hpp"
#include "desktop_fixture.hpp"
#include "outbound/common/records.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/registry.hpp"

namespace {

// Opens three modal dialogs by class name with a parameter record, works them through their
// widgets and checks the answer they leave in the shared message object. Opening blocks until the
// dialog closes, so each test queues its script with WhileOpen first, collects what it sees in
// local variables and makes most of its checks after the call has returned. The answer is read
// last, as it is set by the way the dialog was closed.
class SpaceDialogsTest : public DesktopTest {
 protected:
  // Runs `script` inside the modal dialog of that class once it shows; a dialog the script
  // leaves open is closed after it, so a failing test never hangs.
  void WhileOpen(const char* class_name, std::function<void(rt::ui::Window&, QDialog&)> script) {
    // The delay lets the opening call, made after this one, get as far as the dialog's event loop,
    // where the timer then fires.
    QTimer::singleShot(100, [this, class_name, script] {
      rt::ui::Window* w = rt::ui::FindOpen(class_name);
      ASSERT_NE(w, nullptr) << class_name << " is not open";
      Settle();
      auto* dialog = qobject_cast<QDialog*>(frontend.Host(*w));
      if (dialog != nullptr) {
        script(*w, *dialog);
      } else {
        ADD_FAILURE() << class_name << " is not shown as a dialog";
      }
      if (w->is_open()) {
        ADD_FAILURE() << class_name << " was left open";
        rt::ui::Close(*w);
      }
    });
  }
};

QPushButton* Button(QWidget& in, const char* name) { return in.findChild<QPushButton*>(name); }

TEST_F(SpaceDialogsTest, TheSpaceChooserListsTheMatchingSpaces) {
  QImage picture;
  int rows = -1;
  WhileOpen("w_selectspace", [&](rt::ui::Window& w, QDialog& dialog) {
    auto* table = dialog.findChild<QTableView*>();
    // -1 tells a missing table apart from an empty one, which would give 0.
    rows = table != nullptr ? table->model()->rowCount() : -1;
    picture = Picture(w, "w_selectspace");
    QTest::mouseClick(Button(dialog, "cb_close"), Qt::LeftButton);
  });
  str_openparm parm;
  // The chooser lists the spaces matching this beginning, so "W1A-0" takes in W1A-01 to W1A-09 and
  // gives the 9 rows expected below.
  parm.s_data = "W1A-0";
  rt::ui::OpenWithParm("w_selectspace", std::any(parm));
  Settle();
  EXPECT_EQ(rows, 9) << "W1A-01 to W1A-09";
  EXPECT_TRUE(NotBlank(picture));
  // The dialog was closed without a choice, so the answer must be an empty string.
  EXPECT_EQ(rt::ui::message().string_parm, "");
}

TEST_F(SpaceDialogsTest, TheSplitDialogShowsTheLineWithoutACloseBoxAndIgnoresEsc) {
  QImage picture;
  Qt::WindowFlags flags;
  QString amount;
  bool open_after_esc = false;
  QPoint centre_offset;
  WhileOpen("w_split", [&](rt::ui::Window& w, QDialog& dialog) {
    flags = dialog.windowFlags();
    auto* field = dialog.findChild<QLineEdit*>("em_amount");
    amount = field != nullptr ? field->text() : QString();
    QScreen* screen = dialog.screen();
    // Taken against the available area, which leaves out panels and task bars; the later check
    // allows 2 pixels either way for rounding.
    centre_offset = dialog.geometry().center() - screen->availableGeometry().center();
    picture = Picture(w, "w_split");
    // Esc closes an ordinary QDialog, so this dialog has to refuse it explicitly.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    Settle();
    open_after_esc = w.is_open();
    dialog.close();  // the window manager's close: refused as well
    Settle();
    // Stays true only if the dialog survived both attempts, the key and the close request.
    open_after_esc = open_after_esc && w.is_open();
    if (field != nullptr) {  // the clerk types the part to split off and splits by ratio
      field->setFocus();
      field->selectAll();
      QTest::keyClicks(field, "1000.5");
    }
    QTest::mouseClick(Button(dialog, "cb_split"), Qt::LeftButton);
  });
  str_split line;
  // The whole line's amount, which the field shows with a thousands separator and four decimals:
  // 1250 becomes "1,250.0000".
  line.dec_amount = rt::Decimal::Parse("1250");
  line.dec_weight = rt::Decimal::Parse("18.75");
  rt::ui::OpenWithParm("w_split", std::any(line));
  Settle();
  EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_EQ(amount, "1,250.0000");
  EXPECT_LE(std::abs(centre_offset.x()), 2);
  EXPECT_LE(std::abs(centre_offset.y()), 2);
  EXPECT_TRUE(open_after_esc) << "Esc and the frame's close leave the dialog open";
  EXPECT_TRUE(NotBlank(picture));
  const auto* answer = rt::ui::RecordAs<str_split>(rt::ui::message().record_parm);
  ASSERT_NE(answer, nullptr);
  EXPECT_FALSE(answer->bln_cancel);
  EXPECT_EQ(answer->dec_amount.Normalized().ToString(), "1000.5");
  // The dialog passes the weight back as 0 and does not work out a share itself; 1000.5 of 1250
  // would have been 15.0075 of the 18.75.
  EXPECT_EQ(answer->dec_weight->Normalized().ToString(), "0");
}

TEST_F(SpaceDialogsTest, TheStockChooserListsOwnStockFirstAndAClickSwitchesAndMarks) {
  QImage picture;
  std::vector<std::string> marks;  // "" own, "*" another client's, in list order
  std::string drawn_before, drawn_after, other_space, chosen;
  bool plan_above_list = false;
  WhileOpen("w_space_select_outstock", [&](rt::ui::Window& w, QDialog& dialog) {
    auto& chooser = dynamic_cast<w_space_select_outstock&>(w);
    auto& list = *chooser.dw_select_space;
    // Read before the click, because the click is expected to change this same field.
    drawn_before = chooser.is_warehouse_id;
    long other_row = 0;  // the first row in a warehouse other than the one drawn
    for (long r = 1; r <= list.RowCount(); ++r) {
      // A null if_customer marks the client's own stock, and any other value is recorded as
      // another client's.
      marks.push_back(list.GetItem(r, "if_customer").IsNull() ? "" : "*");
      if (other_row == 0 && list.GetItemString(r, "c_section_warehouse") != drawn_before) other_row = r;
    }
    // If this fails, only the script ends; WhileOpen then closes the dialog and the opening call
    // returns.
    ASSERT_GT(other_row, 0) << "the demo holds the material in both warehouses";
    other_space = list.GetItemString(other_row, "c_space_id");
    desktop::DwGrid* grid = Grid(w, list);
    QTableView* table = grid != nullptr ? grid->table() : nullptr;
    auto* plan = dialog.findChild<desktop::FloorPlan*>();
    ASSERT_TRUE(table != nullptr && plan != nullptr);
    // The plan's lower edge and the table's upper edge are both mapped into the dialog's
    // coordinates, since the two widgets may have different parents.
    plan_above_list = plan->mapTo(&dialog, QPoint(0, plan->height())).y() <
                      table->mapTo(&dialog, QPoint(0, 0)).y();
    // other_row counts from 1 and the model from 0, hence the - 1.
    QRect cell = table->visualRect(table->model()->index(static_cast<int>(other_row) - 1, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    Settle();
    drawn_after = chooser.is_warehouse_id;
    chosen = chooser.sle_id->text();
    picture = Picture(w, "w_space_select_outstock");
    // The dialog is left through this button so that it answers with the chosen space; closing it
    // otherwise would not test the answer read below.
    QTest::mouseClick(Button(dialog, "cb_1"), Qt::LeftButton);
  });
  // 液晶显示器 of 华东电子: its own and the shared section's stock, and some in 江南钢材's section.
  str_materiel_customer parm{"M001", "C001", "", ""};
  rt::ui::OpenWithParm("w_space_select_outstock", std::any(parm));
  Settle();
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ(marks.front(), "") << "own stock first";
  EXPECT_EQ(marks.back(), "*") << "the other client's stock last";
  // An empty string sorts before "*", so a sorted list means that no row of the client's own
  // follows one of another client's.
  EXPECT_TRUE(std::is_sorted(marks.begin(), marks.end()));
  EXPECT_EQ(drawn_before, "W01");
  EXPECT_EQ(drawn_after, "W02") << "the click switched the plan to the row's warehouse";
  EXPECT_EQ(chosen, other_space);
  EXPECT_TRUE(plan_above_list);
  EXPECT_TRUE(NotBlank(picture));
  // The streamed text is evaluated only when the check fails, that is when there is a box, so
  // front() is not called on an empty container.
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  // The pointer is null if the message holds no record of this type, so it is asserted before use.
  const auto* answer = rt::ui::RecordAs<str_out_materiel_info>(rt::ui::message().record_parm);
  ASSERT_NE(answer, nullptr) << "选择 answered";
  EXPECT_EQ(answer->space_id, other_space);
}

}  // namespace
