// tests/outbound/prepare/two_programs_test.cpp: the preparation window while a second program
// works on the same database file: its confirm refuses a bill the other confirmed meanwhile,
// nothing moves the bill on between the confirm's status read and its COMMIT, and no box of the
// confirm waits while the write lock is held.
#include <gtest/gtest.h>

#include "prepare_fixture.hpp"

namespace {

// Lets a test act right after the save check has passed inside a confirm or save.
class SpyPrepare : public w_prepare_outstock {
 public:
  long ue_save_before() override {
    long rc = w_prepare_outstock::ue_save_before();
    if (rc == 1 && after_check) {
      auto act = std::move(after_check);
      after_check = nullptr;
      act();
    }
    return rc;
  }
  static inline std::function<void()> after_check;
};

class PrepareBesideAnotherProgram : public PrepareTest {
 protected:
  PrepareBesideAnotherProgram() { on_file_ = true; }
  void SetUp() override {
    PrepareTest::SetUp();
    Register<SpyPrepare>("w_prepare_outstock");
    SpyPrepare::after_check = nullptr;
    InsertTwoLineNotice();
    Exec("UPDATE b_outstock_detail SET space_id = CASE materiel_code WHEN 'M1' THEN 'A-01' "
         "ELSE 'B-01' END");
  }
};

TEST_F(PrepareBesideAnotherProgram, ABillTheOtherProgramConfirmedMeanwhileIsNotLockedTwice) {
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  // The other program's confirm: the locks of the two lines and status "2", committed.
  ASSERT_EQ(OtherWrites("UPDATE b_stock_sum SET lock_num = CASE space_id WHEN 'A-01' THEN 10 "
                        "ELSE 4 END, lock_weight = CASE space_id WHEN 'A-01' THEN 5 ELSE 12 END "
                        "WHERE space_id IN ('A-01', 'B-01')"),
            0);
  ASSERT_EQ(OtherWrites("UPDATE b_outstock SET status = '2'"), 0);
  long writes = 1;
  WhileBoxShown("无法确认", [&] { writes = OtherWrites("UPDATE c_unit SET unit_name = '盒'"); });
  ui.ExpectBox("单据OS2607010001已不是出库通知状态,无法确认!", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(writes, 0) << "the refusal box holds no write lock";
  EXPECT_EQ(Locked("A-01", "M1"), "10/5");
  EXPECT_EQ(Locked("B-01", "M2"), "4/12");
}

TEST_F(PrepareBesideAnotherProgram, NothingMovesTheBillOnBetweenTheConfirmsReadAndItsCommit) {
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  long in_gap = 1;
  SpyPrepare::after_check = [&] {
    in_gap = OtherWrites("UPDATE b_outstock SET status = '0' WHERE billid = 'OS2607010001'");
  };
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(in_gap, -1) << "the other program's void waits for our COMMIT";
  EXPECT_EQ(StatusOf("OS2607010001"), "2");
  EXPECT_EQ(Locked("A-01", "M1"), "10/5");
}

TEST_F(PrepareBesideAnotherProgram, AFailedLockIsToldOnlyAfterTheRollback) {
  Exec("UPDATE b_outstock_detail SET amount_plan = 500 WHERE materiel_code = 'M2'");
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  long writes = 1;
  WhileBoxShown("锁定库存失败", [&] { writes = OtherWrites("UPDATE c_unit SET unit_name = '盒'"); });
  ui.ExpectBox("第2行(库位B-01,物料M2)锁定库存失败! error:", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(Locked("A-01", "M1"), "0/0");
  EXPECT_EQ(StatusOf("OS2607010001"), "1");
}

}  // namespace
