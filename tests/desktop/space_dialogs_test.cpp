// tests/desktop/space_dialogs_test.cpp: the space chooser, the split dialog and the stock chooser
// drawn on the demo database: what they show, the split dialog's frame without a close box, and
// a screenshot of each (desktop-<class>.png in the build folder).
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "desktop/window_view.hpp"
#include "desktop_fixture.hpp"
#include "outbound/common/records.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/registry.hpp"

namespace {

class SpaceDialogsTest : public DesktopTest {
 protected:
  // Runs `script` inside the modal dialog of that class once it shows.
  void WhileOpen(const char* class_name, std::function<void(rt::ui::Window&, QDialog&)> script) {
    QTimer::singleShot(100, [this, class_name, script] {
      rt::ui::Window* w = rt::ui::FindOpen(class_name);
      ASSERT_NE(w, nullptr) << class_name << " is not open";
      Settle();
      auto* dialog = qobject_cast<QDialog*>(frontend.Host(*w));
      ASSERT_NE(dialog, nullptr);
      script(*w, *dialog);
    });
  }
};

QPushButton* Button(QWidget& in, const char* name) { return in.findChild<QPushButton*>(name); }

TEST_F(SpaceDialogsTest, TheSpaceChooserListsTheMatchingSpaces) {
  QImage picture;
  int rows = -1;
  WhileOpen("w_selectspace", [&](rt::ui::Window& w, QDialog& dialog) {
    auto* table = dialog.findChild<QTableView*>();
    rows = table != nullptr ? table->model()->rowCount() : -1;
    picture = Picture(w, "w_selectspace");
    QTest::mouseClick(Button(dialog, "cb_close"), Qt::LeftButton);
  });
  str_openparm parm;
  parm.s_data = "W1A-0";
  rt::ui::OpenWithParm("w_selectspace", std::any(parm));
  Settle();
  EXPECT_EQ(rows, 9) << "W1A-01 to W1A-09";
  EXPECT_TRUE(NotBlank(picture));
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
    centre_offset = dialog.geometry().center() - screen->availableGeometry().center();
    picture = Picture(w, "w_split");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    Settle();
    open_after_esc = w.is_open();
    dialog.close();  // the window manager's close: refused as well
    Settle();
    open_after_esc = open_after_esc && w.is_open();
    QTest::mouseClick(Button(dialog, "cb_cancel"), Qt::LeftButton);
  });
  str_split line;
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
  EXPECT_TRUE(answer->bln_cancel);
}

}  // namespace
