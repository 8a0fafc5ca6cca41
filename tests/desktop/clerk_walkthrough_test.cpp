// tests/desktop/clerk_walkthrough_test.cpp: the main road as a clerk walks it through the real
// widgets: the menu, the toolbar, the head's drop-downs and fields, a line cell, a container
// number, the save, the list, the print preview and its PDF, the memo window and the void.
//
// Every step is pictured into <build dir>/walkthrough/NN-step.png so a person can look at what the
// clerk saw; the model and the database are read only to assert.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "desktop/dw_form.hpp"
#include "desktop/dw_grid.hpp"
#include "desktop/dw_table_model.hpp"
#include "desktop/page_view.hpp"
#include "desktop/window_view.hpp"
#include "desktop_fixture.hpp"
#include "host/frame/w_dw_print_preview.hpp"
#include "host/functions/globals.hpp"
#include "outbound/memo/w_weight_memo_outstock.hpp"
#include "outbound/notice/w_outstock.hpp"
#include "platform/ui/registry.hpp"

namespace {

class ClerkWalkthroughTest : public DesktopTest {
 protected:
  // The whole frame as the clerk sees it, saved as walkthrough/NN-step.png.
  QImage Shot(const std::string& step) {
    Settle();
    QDir().mkpath("walkthrough");
    char number[16];
    std::snprintf(number, sizeof number, "%02d", ++shots_);
    QImage image = frame->grab().toImage();
    image.save(QString::fromStdString("walkthrough/" + std::string(number) + "-" + step + ".png"), "PNG");
    return image;
  }

  // The drop-down menu of the menu bar whose title is `title`.
  QMenu* BarMenu(const QString& title) {
    for (QAction* top : frame->menuBar()->actions()) {
      if (top->text() == title && top->menu() != nullptr) return top->menu();
    }
    return nullptr;
  }


  // Presses a tool as the clerk does, on its button in the tool bar.
  void Press(rt::ui::Window& window, const char* name) {
    QAction* action = Tool(window, name);
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    auto* bar = frontend.View(window)->findChild<QToolBar*>("ole_1");
    QWidget* button = bar->widgetForAction(action);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
  }

  QPushButton* Button(rt::ui::Window& window, const char* name) {
    desktop::WindowView* view = frontend.View(window);
    return view != nullptr ? view->findChild<QPushButton*>(name) : nullptr;
  }

  // Opens a drop-down editor's list with a click and picks the entry showing `text` with the
  // arrow keys and Enter (a click inside the list right after it opened is ignored by Qt, as a
  // double click's second half would be).
  void Choose(QComboBox* combo, const QString& text) {
    ASSERT_NE(combo, nullptr);
    QTest::mouseClick(combo, Qt::LeftButton);
    Settle();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible()) << "the list opened";
    int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString() << " is offered";
    for (int step = 0; step <= combo->count() && list->currentIndex().row() != index; ++step) {
      QTest::keyClick(list, list->currentIndex().row() < index ? Qt::Key_Down : Qt::Key_Up);
    }
    ASSERT_EQ(list->currentIndex().row(), index);
    QTest::keyClick(list, Qt::Key_Return);
    Settle();
    EXPECT_FALSE(list->isVisible()) << "the list closed";
  }

  // Types as the clerk does: keys for Latin text, the input method's commit for Chinese.
  static void Keys(QWidget* widget, const QString& text) {
    for (QChar c : text) {
      if (c.unicode() < 0x80) {
        QTest::keyClick(widget, c.toLatin1());
      } else {
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(widget, &commit);
      }
    }
  }

  // Clicks into a form field, replaces its text by typing and leaves it with Tab.
  void Type(desktop::DwForm& form, const std::string& column, const QString& text) {
    auto* line = qobject_cast<QLineEdit*>(form.Editor(column));
    ASSERT_NE(line, nullptr) << column;
    QTest::mouseClick(line, Qt::LeftButton);
    Settle();
    ASSERT_TRUE(line->hasFocus()) << column;
    line->selectAll();
    Keys(line, text);
    QTest::keyClick(line, Qt::Key_Tab);
    Settle();
  }

  // Clicks a grid cell and answers the editor it opened.
  QWidget* ClickCell(desktop::DwGrid& grid, long row, const std::string& column) {
    int def = grid.dw()->view().def().ColumnIndex(column);
    QModelIndex index = grid.model()->index(static_cast<int>(row - 1), grid.model()->ModelColumn(def));
    grid.table()->scrollTo(index);
    QTest::mouseClick(grid.table()->viewport(), Qt::LeftButton, {},
                      grid.table()->visualRect(index).center());
    Settle();
    return grid.OpenEditor();
  }

  QString CellText(desktop::DwGrid& grid, long row, const std::string& column) {
    int def = grid.dw()->view().def().ColumnIndex(column);
    return grid.model()->index(static_cast<int>(row - 1), grid.model()->ModelColumn(def)).data().toString();
  }

  // Clicks the tab of a tab control whose caption is `caption`.
  void ClickTab(QTabWidget* tabs, const QString& caption) {
    ASSERT_NE(tabs, nullptr);
    QTabBar* bar = tabs->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
      if (bar->tabText(i) == caption) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        Settle();
        return;
      }
    }
    FAIL() << "no tab " << caption.toStdString();
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes) texts.push_back(box.text);
    return texts;
  }

  int shots_ = 0;
};

TEST_F(ClerkWalkthroughTest, AnOrderBecomesASavedPrintedBillWithItsMemoAndIsThenVoided) {
  const rt::Date day = f_getdate().date;
  char today[16];
  std::snprintf(today, sizeof today, "%02d%02d%02d", day.year % 100, day.month, day.day);
  const std::string bill = "OS" + std::string(today) + "0001";
  Shot("frame");

  // ---- the menu 出库管理 opens the notice window ----
  QMenu* outbound = BarMenu(QString::fromUtf8("出库管理"));
  ASSERT_NE(outbound, nullptr);
  QAction* notice = nullptr;
  for (QAction* item : outbound->actions()) {
    if (item->text() == QString::fromUtf8("出库通知")) notice = item;
  }
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(notice->isEnabled());
  QMenuBar* bar = frame->menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(outbound->menuAction()).center());
  Settle();
  ASSERT_TRUE(outbound->isVisible()) << "the menu dropped down";
  QTest::mouseClick(outbound, Qt::LeftButton, {}, outbound->actionGeometry(notice).center());
  Settle();
  auto* window = rt::ui::FindOpenAs<w_outstock>("w_outstock");
  ASSERT_NE(window, nullptr);
  desktop::WindowView* view = frontend.View(*window);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(frame->mdi()->activeSubWindow()->windowTitle().toStdString(), "出库通知单");
  EXPECT_TRUE(NotBlank(Shot("opened")));

  // ---- 增加: a new bill on the detail page ----
  Press(*window, "btadd");
  auto* tabs = view->findChild<QTabWidget*>("tab_1");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()).toStdString(), "明细");
  ASSERT_EQ(window->dw_head->RowCount(), 1);
  desktop::DwForm* head = Form(*window, *window->dw_head);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), head->Editor("order_id")) << "the clerk starts at the order";
  Shot("added");

  // ---- the order from the head's drop-down: its lines and containers are copied ----
  auto* order = qobject_cast<QComboBox*>(head->Editor("order_id"));
  Choose(order, "OR0001");
  EXPECT_EQ(window->dw_head->GetItemString(1, "order_id"), "OR0001");
  EXPECT_EQ(order->currentText().toStdString(), "OR0001");
  ASSERT_EQ(window->dw_detail->RowCount(), 2) << "the order's two lines";
  EXPECT_EQ(window->dw_container->RowCount(), 1) << "the order's container";
  EXPECT_TRUE(boxes.empty()) << "OR0001 has no bill yet: no question";
  auto* customer = qobject_cast<QLineEdit*>(head->Editor("customer"));
  ASSERT_NE(customer, nullptr);
  EXPECT_EQ(customer->text().toStdString(), "华东电子有限公司") << "the client's name, not its code";
  Shot("order-chosen");

  // ---- the required head fields through their editors ----
  Choose(qobject_cast<QComboBox*>(head->Editor("pick_type")), QString::fromUtf8("自提"));
  EXPECT_EQ(window->dw_head->GetItemString(1, "pick_type"), "1");
  Type(*head, "truck_no", QString::fromUtf8("沪A·60001"));
  Type(*head, "driver", QString::fromUtf8("王师傅"));
  Type(*head, "driver_phone", "13800020002");
  Choose(qobject_cast<QComboBox*>(head->Editor("if_pay_now")), QString::fromUtf8("是"));
  Choose(qobject_cast<QComboBox*>(head->Editor("if_manu_fee")), QString::fromUtf8("否"));
  EXPECT_EQ(window->dw_head->GetItemString(1, "truck_no"), "沪A·60001");
  EXPECT_EQ(window->dw_head->GetItemString(1, "driver"), "王师傅");
  EXPECT_EQ(window->dw_head->GetItemString(1, "driver_phone"), "13800020002");
  EXPECT_EQ(window->dw_head->GetItemString(1, "if_pay_now"), "1");
  EXPECT_EQ(window->dw_head->GetItemString(1, "if_manu_fee"), "0");
  Shot("head-filled");

  // ---- a line's planned amount: the planned volume follows (M001 is charged by volume) ----
  desktop::DwGrid* lines = Grid(*window, *window->dw_detail);
  ASSERT_NE(lines, nullptr);
  auto* amount = qobject_cast<QLineEdit*>(ClickCell(*lines, 1, "amount_plan"));
  ASSERT_NE(amount, nullptr) << "the planned amount opens its editor";
  amount->selectAll();
  QTest::keyClicks(amount, "80");
  QTest::keyClick(amount, Qt::Key_Tab);
  Settle();
  EXPECT_EQ(window->dw_detail->GetItemString(1, "amount_plan"), "80");
  EXPECT_EQ(window->dw_detail->GetItem(1, "volume_plan").ToText(), "12") << "80 x 0.15";
  EXPECT_EQ(CellText(*lines, 1, "volume_plan").toStdString(), "12.0000");
  EXPECT_EQ(lines->TotalText("compute_1").toStdString(), "180.0000") << "80 + 100";
  Shot("amount-edited");

  // ---- a container number: 新增, then type it into the new row ----
  QPushButton* add_container = Button(*window, "cb_add");
  ASSERT_NE(add_container, nullptr);
  QTest::mouseClick(add_container, Qt::LeftButton);
  Settle();
  ASSERT_EQ(window->dw_container->RowCount(), 2);
  desktop::DwGrid* containers = Grid(*window, *window->dw_container);
  ASSERT_NE(containers, nullptr);
  EXPECT_EQ(containers->model()->rowCount(), 2);
  auto* number = qobject_cast<QLineEdit*>(ClickCell(*containers, 2, "containerid"));
  ASSERT_NE(number, nullptr);
  QTest::keyClicks(number, "MSCU7000001");
  QTest::keyClick(number, Qt::Key_Tab);
  Settle();
  EXPECT_EQ(window->dw_container->GetItemString(2, "containerid"), "MSCU7000001");
  auto* type = qobject_cast<QComboBox*>(containers->OpenEditor());
  ASSERT_NE(type, nullptr) << "Tab went on to the type's drop-down";
  Choose(type, "20GP");
  EXPECT_EQ(window->dw_container->GetItemString(2, "ctype"), "20GP");
  Shot("container-added");

  // ---- 保存: numbered, stored, the print tool on ----
  ASSERT_TRUE(boxes.empty()) << boxes.front().text;
  Press(*window, "btsave");
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text);
  EXPECT_EQ(window->dw_head->GetItemString(1, "billid"), bill);
  EXPECT_EQ(Scalar("SELECT driver FROM b_outstock WHERE billid = '" + bill + "'"), "王师傅");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = '" + bill + "'"), "2");
  EXPECT_EQ(Scalar("SELECT amount_plan FROM b_outstock_detail WHERE outstock_id = '" + bill +
                   "' AND materiel_code = 'M001'"),
            "80");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM b_outstock_container WHERE billid = '" + bill + "'"), "2");
  QAction* print = Tool(*window, "btprint");
  ASSERT_NE(print, nullptr);
  EXPECT_TRUE(print->isEnabled());
  EXPECT_EQ(qobject_cast<QLineEdit*>(head->Editor("billid"))->text().toStdString(), bill);
  auto* status_text = view->findChild<QLabel*>("st_1");
  ASSERT_NE(status_text, nullptr);
  EXPECT_EQ(status_text->text().toStdString(), "保存成功");
  Shot("saved");

  // ---- the list page shows the bill, its id coloured by the order's validity ----
  ClickTab(tabs, QString::fromUtf8("列表"));
  desktop::DwGrid* list = Grid(*window, *window->dw_list1);
  ASSERT_NE(list, nullptr);
  int found = -1;
  for (int r = 0; r < list->model()->rowCount(); ++r) {
    if (CellText(*list, r + 1, "billid").toStdString() == bill) found = r;
  }
  ASSERT_GE(found, 0) << "the new bill is listed";
  int billid_column = list->model()->ModelColumn(window->dw_list1->view().def().ColumnIndex("billid"));
  QVariant colour = list->model()->index(found, billid_column).data(Qt::BackgroundRole);
  ASSERT_TRUE(colour.isValid()) << "the bill id is coloured";
  EXPECT_EQ(colour.value<QBrush>().color(), QColor(255, 255, 128)) << "a valid order: yellow";
  EXPECT_EQ(window->dw_list1->GetRow(), found + 1);
  QImage painted = list->table()->viewport()->grab().toImage();
  QRect cell = list->table()->visualRect(list->model()->index(found, billid_column));
  EXPECT_EQ(QColor(painted.pixel(cell.right() - 3, cell.center().y())), QColor(255, 255, 128))
      << "the current row keeps the colour of its bill id";
  Shot("list");
  ClickTab(tabs, QString::fromUtf8("明细"));

  // ---- 打印: the preview, saved as PDF without a dialog ----
  Press(*window, "btprint");
  auto* preview = dynamic_cast<w_dw_print_preview*>(rt::ui::FindOpen("w_print_outstock"));
  ASSERT_NE(preview, nullptr);
  ASSERT_GE(preview->wf_page_count(), 1);
  desktop::WindowView* preview_view = frontend.View(*preview);
  ASSERT_NE(preview_view, nullptr);
  ASSERT_NE(preview_view->findChild<desktop::PageView*>(), nullptr);
  EXPECT_TRUE(NotBlank(Shot("preview")));
  std::string pdf = QDir("walkthrough").absoluteFilePath("bill.pdf").toStdString();
  std::remove(pdf.c_str());
  setenv("WMS_PDF_OUT", pdf.c_str(), 1);
  QTest::mouseClick(Button(*preview, "cb_pdf"), Qt::LeftButton);
  unsetenv("WMS_PDF_OUT");
  Settle();
  std::ifstream file(pdf, std::ios::binary);
  ASSERT_TRUE(file.good()) << pdf;
  std::string magic(5, '\0');
  file.read(magic.data(), 5);
  EXPECT_EQ(magic, "%PDF-");
  file.seekg(0, std::ios::end);
  EXPECT_GT(static_cast<long>(file.tellg()), 1000L) << "a page with its texts";
  QTest::mouseClick(Button(*preview, "cb_close"), Qt::LeftButton);
  Settle();
  EXPECT_EQ(rt::ui::FindOpen("w_print_outstock"), nullptr);
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text);

  // ---- 码单信息: the memo window of this bill ----
  QPushButton* memo_button = Button(*window, "cb_weight_memo");
  ASSERT_NE(memo_button, nullptr);
  QTest::mouseClick(memo_button, Qt::LeftButton);
  Settle();
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text);
  auto* memo = dynamic_cast<w_weight_memo_outstock*>(rt::ui::FindOpen("w_weight_memo_outstock"));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->is_outstock_id, bill);
  ASSERT_NE(frontend.Host(*memo), nullptr);
  EXPECT_TRUE(frontend.Host(*memo)->isVisible());
  EXPECT_TRUE(frame->mdi()->viewport()->rect().contains(frontend.Host(*memo)->geometry()))
      << "the whole memo window is in sight";
  EXPECT_TRUE(NotBlank(Shot("memo")));
  Press(*memo, "btclose");
  EXPECT_TRUE(boxes.empty()) << "nothing unsaved to ask about";
  EXPECT_EQ(rt::ui::FindOpen("w_weight_memo_outstock"), nullptr);

  // ---- 作废, answering yes ----
  scripted_answers = {1};
  Press(*window, "btblankout");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"单据是否需要作废?", "单据" + bill + "作废成功!"}));
  for (const auto& box : boxes) EXPECT_EQ(box.title, "提示") << box.text;
  EXPECT_EQ(Scalar("SELECT status FROM b_outstock WHERE billid = '" + bill + "'"), "0");
  Shot("voided");
}

}  // namespace
