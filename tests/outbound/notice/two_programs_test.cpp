// tests/outbound/notice/two_programs_test.cpp: the notice window while a second program works on
// the same database file: no box waits while the write lock is held, and nothing moves a bill on
// between the void's re-read and its update.
#include <gtest/gtest.h>

#include "notice_fixture.hpp"

namespace {

class NoticeBesideAnotherProgram : public NoticeTest {
 protected:
  NoticeBesideAnotherProgram() { on_file_ = true; }
};

// A save refused for two equal container numbers: both messages show after the ROLLBACK, in
// their order, so another clerk can write while the first box is still open.
TEST_F(NoticeBesideAnotherProgram, RefusalBoxesOfASaveHoldNoWriteLock) {
  w_outstock* w = OpenNotice();
  AddFromOrder(*w, "OR1");
  std::vector<long> writes;
  WhileBoxShown("箱号重复", [&] {
    writes.push_back(OtherWrites("INSERT INTO c_unit (unit_id, unit_name) VALUES ('U9', '箱')"));
  });
  WhileBoxShown("保存箱号信息失败", [&] {
    writes.push_back(OtherWrites("UPDATE c_unit SET unit_name = '盒' WHERE unit_id = 'U9'"));
  });
  SaveRefusedByDuplicateContainers(*w);
  EXPECT_EQ(writes, (std::vector<long>{0, 0}));
  EXPECT_EQ(ui.BoxTexts(), (std::vector<std::string>{"第1行和第2行箱号重复", "保存箱号信息失败"}));
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock"), 0);
}

// The void takes the write lock before it reads the bill again: a second program that would move
// the bill on in that gap has to wait, and the void goes through.
TEST_F(NoticeBesideAnotherProgram, NothingMovesTheBillOnBetweenTheVoidsReadAndItsUpdate) {
  w_outstock* w = OpenNotice();
  AddFromOrder(*w, "OR1");
  ui.PressTool(*w->ole_1, "btsave");
  ASSERT_TRUE(w->ib_save_success);
  const std::string billid = Text(*w->dw_head, 1, "billid");

  long in_gap = 1;
  w->dw_head->on.retrieveend = [&](long) -> rt::ui::EventResult {
    in_gap = OtherWrites("UPDATE b_outstock SET status = '2' WHERE billid = ?", {S(billid)});
    return 0;
  };
  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("单据" + billid + "作废成功!", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(in_gap, -1) << "the second program wrote between the re-read and the update";
  EXPECT_EQ(StatusOf(billid), "0");
  EXPECT_EQ(OtherWrites("UPDATE b_outstock SET memo = 'later' WHERE billid = ?", {S(billid)}), 0)
      << "the void has released the lock";
}

}  // namespace
