// tests/outbound/notice/weight_memo_command_test.cpp: "码单信息" of the notice window: lines
// required, unsaved lines saved first or the command stops, the memo window opened with the id.
#include <gtest/gtest.h>

#include "notice_fixture.hpp"
#include "outbound/common/weight_memo_command.hpp"
#include "platform/ui/message.hpp"

namespace {

class WeightMemoCommand : public NoticeTest {
 protected:
  void SetUp() override {
    NoticeTest::SetUp();
    Register<MemoProbe>(outbound::kWeightMemoWindow);
    MemoProbe::opened_with = "-";
  }
  bool MemoOpen() { return rt::ui::FindOpen(outbound::kWeightMemoWindow) != nullptr; }
};

TEST_F(WeightMemoCommand, NeedsLinesAndSavesUnsavedOnesFirst) {
  w_outstock* w = OpenNotice();
  ui.Click(*w->cb_weight_memo);  // no head row: nothing
  EXPECT_FALSE(MemoOpen());

  ui.PressTool(*w->ole_1, "btadd");
  ui.ExpectBox("请先填写物料明细!", 1);
  ui.Click(*w->cb_weight_memo);
  EXPECT_FALSE(MemoOpen());

  ui.Choose(*w->dw_head, 1, "order_id", "OR2");
  ui.Choose(*w->dw_head, 1, "pick_type", "自提");
  ui.ExpectBox("数据没保存不能输入码单信息，要先保存吗?", 2);
  ui.Click(*w->cb_weight_memo);
  EXPECT_FALSE(MemoOpen());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock"), 0);

  ui.ExpectBox("数据没保存不能输入码单信息，要先保存吗?", 1);
  ui.Click(*w->cb_weight_memo);
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(MemoProbe::opened_with, "OS2607030001");
}

TEST_F(WeightMemoCommand, StoredLinesOpenAtOnceAndARefusedSaveStops) {
  w_outstock* w = OpenNotice();
  AddFromOrder(*w, "OR2");
  w->dw_head->SetItem(1, "driver", Null());
  ui.ExpectBox("数据没保存不能输入码单信息，要先保存吗?", 1);
  ui.ExpectBox("第1行司机不能为空!", 1);
  ui.Click(*w->cb_weight_memo);
  EXPECT_FALSE(MemoOpen());

  w->dw_head->SetItem(1, "driver", S("李四"));
  ui.PressTool(*w->ole_1, "btsave");
  w->dw_head->SetItem(1, "memo", S("头改了"));  // only the head is unsaved: no question
  ui.Click(*w->cb_weight_memo);
  EXPECT_EQ(MemoProbe::opened_with, "OS2607030001");
}

}  // namespace
