// tests/desktop/grid_edit_test.cpp: the cell edit keys and editors of a grid, through its widgets:
// Esc gives the typing up, Enter leaves the cell as Tab does, a check box is one box that a click
// toggles, and a date that does not parse says which form is expected.
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "desktop/dw_grid.hpp"
#include "desktop/dw_table_model.hpp"
#include "desktop_fixture.hpp"
#include "platform/dataview/definition.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/ui/registry.hpp"
#include "platform/ui/window.hpp"

namespace {

// The view under test, with one column for each kind of edit: check box, plain text and masked
// date. The tab values 10, 20 and 30 decide where Enter and Tab go next, and the tests use the
// column positions 0 and 1 directly. The window inserts its rows itself and does not retrieve
// through the select.
const char* kView = R"toml(
name = "t_grid_edit"
style = "grid"
select = "SELECT 1"

[[columns]]
name = "c_check"
type = "char(1)"
label = ""
edit = "checkbox"
checkbox = { on = "1", off = "0", text = "" }
tab = 10
x = 9
width = 80

[[columns]]
name = "name"
type = "char(10)"
label = "名称"
edit = "edit"
limit = 10
tab = 20
x = 100
width = 300

[[columns]]
name = "plan_time"
type = "datetime"
label = "计划时间"
edit = "mask"
mask = "yyyy-mm-dd hh:mm"
tab = 30
x = 410
width = 400
)toml";

// A window with a single grid of two rows, named 甲 and 乙, both unticked and without a plan_time.
// It keeps a log of the accepted edits for the tests to compare.
class w_grid_edit : public rt::ui::Window {
 public:
  w_grid_edit() : rt::ui::Window("w_grid_edit") {
    SetTitle("grid");
    SetGeometry(0, 0, 1400, 900);
    dw_1 = &Add<rt::ui::DataWindow>("dw_1");
    dw_1->SetGeometry(10, 10, 1300, 700);
    dw_1->SetDataObject("t_grid_edit");
    for (int i = 0; i < 2; ++i) {
      // Row 0 means append, so 甲 becomes row 1 and 乙 row 2.
      long row = dw_1->InsertRow(0);
      dw_1->SetItem(row, "c_check", rt::Value::FromString("0"));
      dw_1->SetItem(row, "name", rt::Value::FromString(i == 0 ? "甲" : "乙"));
    }
    // Attached after the rows are filled, so the log starts with the tests' own edits. An entry
    // reads row, column, new text, as in "2 name W5"; the result 0 lets the value through.
    dw_1->on.itemchanged = [this](long row, rt::ui::Dwo dwo, const std::string& data) {
      changed.push_back(std::to_string(row) + " " + dwo.name + " " + data);
      return rt::ui::EventResult{0};
    };
  }
  rt::ui::DataWindow* dw_1;
  std::vector<std::string> changed;
};

class GridEditTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // Both registries are singletons that outlive a test, so the definition and the window class
    // are added once per run. This has to come before Open, because the window's constructor
    // already names t_grid_edit.
    static const bool added = [] {
      rt::DefinitionRegistry::Instance().Add(rt::DefinitionRegistry::ParseText(kView, "t_grid_edit.toml"));
      rt::ui::WindowRegistry::Instance().Register<w_grid_edit>("w_grid_edit");
      return true;
    }();
    (void)added;
    // The pointer is only borrowed; the base TearDown closes the window through the registry.
    window_ = dynamic_cast<w_grid_edit*>(rt::ui::Open("w_grid_edit"));
    ASSERT_NE(window_, nullptr);
    Settle();
    grid_ = Grid(*window_, *window_->dw_1);
    ASSERT_NE(grid_, nullptr);
  }

  // Rows count from 1 in the data window and from 0 in the model, and ModelColumn translates a
  // definition's column into the model's. The rectangle is in viewport coordinates, which is why
  // ClickCell clicks the viewport and not the table.
  QRect Cell(long row, const std::string& column) {
    int def = window_->dw_1->view().def().ColumnIndex(column);
    return grid_->table()->visualRect(grid_->model()->index(static_cast<int>(row - 1), grid_->model()->ModelColumn(def)));
  }
  // Answers the editor the click opened, or null for a cell that opens none, such as the check
  // box.
  QWidget* ClickCell(long row, const std::string& column) {
    QTest::mouseClick(grid_->table()->viewport(), Qt::LeftButton, {}, Cell(row, column).center());
    Settle();
    return grid_->OpenEditor();
  }

  w_grid_edit* window_ = nullptr;
  desktop::DwGrid* grid_ = nullptr;
};

TEST_F(GridEditTest, EscGivesTheTypingUpAndEnterLeavesTheCellAsTabDoes) {
  auto* editor = qobject_cast<QLineEdit*>(ClickCell(1, "name"));
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "XYZ");
  // Typed text is held as a pending edit first; without this check, Esc could pass with nothing to
  // give up.
  ASSERT_TRUE(window_->dw_1->HasPendingEdit());
  QTest::keyClick(editor, Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(window_->dw_1->HasPendingEdit());
  EXPECT_EQ(window_->dw_1->GetItemString(1, "name"), "甲") << "the value before the edit";
  // The message is evaluated only on failure, when the log has an entry for front() to return.
  EXPECT_TRUE(window_->changed.empty()) << window_->changed.front();
  EXPECT_EQ(grid_->OpenEditor(), nullptr) << "the editor closed";
  // Column 1 of the definition is name; the model is asked too, so that the grid shows the same
  // value the data window holds.
  QModelIndex shown = grid_->model()->index(0, grid_->model()->ModelColumn(1));
  EXPECT_EQ(shown.data().toString().toStdString(), "甲");

  editor = qobject_cast<QLineEdit*>(ClickCell(2, "name"));
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "W5");
  QTest::keyClick(editor, Qt::Key_Return);
  Settle();
  // One entry in all: Return reported row 2 once, and the typing abandoned in row 1 reported
  // nothing.
  EXPECT_EQ(window_->changed, (std::vector<std::string>{"2 name W5"}));
  EXPECT_EQ(window_->dw_1->GetItemString(2, "name"), "W5");
  EXPECT_EQ(window_->dw_1->GetColumnName(), "plan_time") << "on to the next cell, as with Tab";
}

TEST_F(GridEditTest, ACheckBoxIsOneBoxThatAClickToggles) {
  QWidget* editor = ClickCell(1, "c_check");
  EXPECT_EQ(grid_->table()->findChildren<QCheckBox*>().size(), 0) << "no second box over the cell";
  EXPECT_EQ(editor, nullptr);
  // The value is stored by the click itself, without leaving the cell.
  EXPECT_EQ(window_->dw_1->GetItemString(1, "c_check"), "1") << "the click ticked it";
  QModelIndex box = grid_->model()->index(0, grid_->model()->ModelColumn(0));
  EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), Qt::Checked) << "the one box shows the tick";
  ClickCell(1, "c_check");
  EXPECT_EQ(window_->dw_1->GetItemString(1, "c_check"), "0") << "a second click unticks it";
  EXPECT_EQ(window_->changed, (std::vector<std::string>{"1 c_check 1", "1 c_check 0"}));
  EXPECT_EQ(window_->dw_1->GetItemString(2, "c_check"), "0");
}

TEST_F(GridEditTest, ADateThatDoesNotParseKeepsTheFocusAndSaysTheForm) {
  auto* editor = qobject_cast<QLineEdit*>(ClickCell(1, "plan_time"));
  ASSERT_NE(editor, nullptr);
  // Month 13 and day 45 name no date, so the Tab below is refused.
  QTest::keyClicks(editor, "20261345");
  QTest::keyClick(editor, Qt::Key_Tab);
  Settle();
  EXPECT_TRUE(window_->dw_1->HasPendingEdit()) << "refused: the text stays";
  EXPECT_EQ(window_->dw_1->GetColumnName(), "plan_time") << "and so does the cell";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("yyyy-mm-dd hh:mm"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("计划时间"), std::string::npos) << boxes[0].text;
  // Text that does not parse is stopped before itemchanged is raised.
  EXPECT_TRUE(window_->changed.empty());

  // The editor is asked for again after the refusal, not assumed to be the same widget.
  editor = qobject_cast<QLineEdit*>(grid_->OpenEditor());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "2026-12-30 08:15");
  QTest::keyClick(editor, Qt::Key_Tab);
  Settle();
  // The mask has no seconds, so they are stored as 00.
  EXPECT_EQ(window_->dw_1->GetItemString(1, "plan_time"), "2026-12-30 08:15:00");
  EXPECT_EQ(boxes.size(), 1u) << "a sound date says nothing";

  // A whole date naming no day, and one that stops short: each told once, in the same words.
  for (const char* typed : {"2026-02-30 10:00", "2026-13-01 10:00", "0000-00-00", "2026-12"}) {
    SCOPED_TRACE(typed);
    // Boxes pile up over the rounds, so each round compares with its own start: exactly one more,
    // neither silence nor a repeat.
    const std::size_t before = boxes.size();
    ClickCell(1, "plan_time");
    editor = qobject_cast<QLineEdit*>(grid_->OpenEditor());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(window_->dw_1->GetColumnName(), "plan_time");
    // The refused text leaves the date stored earlier untouched.
    EXPECT_EQ(window_->dw_1->GetItemString(1, "plan_time"), "2026-12-30 08:15:00");
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().text, "计划时间：请按 yyyy-mm-dd hh:mm 的格式输入日期。");
    // Gives the refused text up, so that the next round, or the closing of the window, does not
    // begin with a pending edit.
    window_->dw_1->DiscardEdit();
  }
}

}  // namespace
