// tests/desktop/query_window_test.cpp: the query window through its real widgets on the demo
// data: every status listed, 返审 refused for a clerk and done for the entitled user, after which
// the bill is confirmed again and back in the completion list.
#include <set>

#include <QAction>
#include <QToolBar>

#include "desktop/menu_binding.hpp"
#include "desktop/window_view.hpp"
#include "desktop_fixture.hpp"
#include "host/functions/globals.hpp"
#include "outbound/complete/w_complete_outstock.hpp"
#include "outbound/query/w_query_outstock.hpp"
#include "platform/ui/convert.hpp"
#include "platform/ui/registry.hpp"

namespace {

// Takes a completed bill through its reversal in the query window, first as a user who may not do
// it and then as the one who may. Permission turns on two globals, gs_user_id and
// gs_reverse_user_id, which the test sets directly between two triggers of the same tool button.
// Each attempt is checked in the message box and the database, and the successful one also in the
// bill's head and the completion window's list.
class QueryWindowTest : public DesktopTest {
 protected:
  // The global outlives the test object, so it is cleared here to keep the entitled user from
  // carrying over into the next test.
  void TearDown() override {
    gs_reverse_user_id.clear();
    DesktopTest::TearDown();
  }
  // Hides the fixture's function of the same name and returns the window as its own class. The
  // result is null if the menu item is missing or disabled.
  template <class W>
  W* OpenFromMenu(const char* item, const char* class_name) {
    QAction* action = frame->menu_binding()->Action(item);
    if (action == nullptr || !action->isEnabled()) return nullptr;
    action->trigger();
    Settle();
    return rt::ui::FindOpenAs<W>(class_name);
  }
  // Moves the query list to the demo's completed bill; its row, 0 when not listed.
  long ShowCompleted(w_query_outstock& w) {
    for (long row = 1; row <= w.dw_list2->RowCount(); ++row) {
      if (rt::ui::Trim(w.dw_list2->GetItemString(row, "status")) == "9") {
        // Moving the row is what brings the bill into dw_head, so callers read the head only after
        // this has returned a row.
        w.dw_list2->SetRow(row);
        Settle();
        return row;
      }
    }
    return 0;
  }
};

TEST_F(QueryWindowTest, ClerkIsRefusedTheEntitledUserReverses) {
  auto* w = OpenFromMenu<w_query_outstock>("m_出库查询", "w_query_outstock");
  ASSERT_NE(w, nullptr);
  QAction* confirm = Tool(*w, "btconfirm");
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->text().toStdString(), "返审");
  std::set<std::string> statuses;
  for (long row = 1; row <= w->dw_list1->RowCount(); ++row) {
    statuses.insert(rt::ui::Trim(w->dw_list1->GetItemString(row, "status")));
  }
  // Comparing whole sets fails on an unexpected status as well as on a missing one.
  EXPECT_EQ(statuses, (std::set<std::string>{"0", "1", "2", "3", "4", "9"}));
  ASSERT_GT(ShowCompleted(*w), 0);
  const std::string billid = w->dw_head->GetItemString(1, "billid");

  gs_reverse_user_id = "boss";  // clerk1 is logged in
  confirm->trigger();
  Settle();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, "没有该权限，请联系相关人员！");
  // The refusal has to leave the stored bill alone, not merely show a message.
  EXPECT_EQ(Scalar("SELECT status FROM b_outstock WHERE billid = '" + billid + "'"), "9");

  // Only the user changes between the two triggers; the bill shown is the same, so the different
  // outcome comes from the permission check.
  gs_user_id = "boss";
  confirm->trigger();
  Settle();
  EXPECT_EQ(boxes.back().text, "出库单返审核成功！");
  EXPECT_EQ(w->dw_head->GetItemString(1, "status"), "4");
  EXPECT_EQ(Scalar("SELECT status FROM b_outstock WHERE billid = '" + billid + "'"), "4");
  // Counts the bill's lines whose space has an if_lock other than '1'; the expected 0 means that
  // the reversal left none of them unlocked.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM c_space s JOIN b_outstock_detail d ON d.space_id = s.id "
                   "WHERE d.outstock_id = '" + billid + "' AND s.if_lock <> '1'"),
            "0");
  w->tab_1->SelectTab(2);
  Settle();
  EXPECT_TRUE(NotBlank(Picture(*w, "query")));

  auto* complete = OpenFromMenu<w_complete_outstock>("m_出库完成", "w_complete_outstock");
  ASSERT_NE(complete, nullptr);
  bool listed = false;
  for (long row = 1; row <= complete->dw_list1->RowCount(); ++row) {
    listed = listed || rt::ui::Trim(complete->dw_list1->GetItemString(row, "billid")) == billid;
  }
  EXPECT_TRUE(listed) << "a reversed bill is back in the completion list";
}

}  // namespace
