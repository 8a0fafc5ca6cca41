// tests/outbound/notice/save_result_test.cpp: "保存成功" speaks of the bill as saved: an edit or
// another bill shown takes it away, the next save shows it again.
#include <gtest/gtest.h>

#include "notice_fixture.hpp"

namespace {

using SaveResult = NoticeTest;

TEST_F(SaveResult, TheResultGoesWithAnEditOrAnotherBill) {
  InsertBill("OS2607020001", "OR2", "1");
  InsertBill("OS2607020002", "OR2", "1");
  w_outstock* w = OpenNotice();
  ASSERT_NE(w, nullptr);
  ui.SelectTab(*w->tab_1, 2);
  ui.ClickRow(*w->dw_list2, 1, "billid");
  auto saved = [&] {
    ui.PressTool(*w->ole_1, "btsave");
    EXPECT_TRUE(w->ib_save_success);
    return w->st_1->visible() && w->st_1->text() == "保存成功";
  };
  ui.TypeInto(*w->dw_head, 1, "memo", "一");
  EXPECT_TRUE(saved());
  ui.TypeInto(*w->dw_head, 1, "memo", "二");
  EXPECT_FALSE(w->st_1->visible()) << "edited in the head";
  EXPECT_TRUE(saved());
  ui.ClickRow(*w->dw_list2, 2, "billid");
  EXPECT_FALSE(w->st_1->visible()) << "another bill shown";
}

}  // namespace
