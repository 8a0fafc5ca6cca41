// tests/outbound/prepare/speed_test.cpp: a notice of 1,000 lines loads, passes the save check and
// is confirmed (1,000 locks, one transaction, one COMMIT) well within a second.
#include <gtest/gtest.h>

#include <chrono>

#include "prepare_fixture.hpp"

namespace {

using Speed = PrepareTest;

// Stores 1,000 equal lines that already have their space, so the window can confirm them without
// an edit. Stock, notice and lines are committed before the clock starts; only opening, loading
// and confirming are timed. The totals locked then show that every line was counted.
TEST_F(Speed, AThousandLineNoticeIsLoadedCheckedAndConfirmedWithinASecond) {
  constexpr int kLines = 1000;
  InsertStock("A-02", "M2", "B2", "S2", "100000", "100000");
  InsertNotice("OS2607010001", "OR1");
  ASSERT_EQ(sqlca.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < ?) INSERT INTO b_outstock_detail (outstock_id, "
                          "materiel_code, space_id, unit_id, amount_plan, weight_plan, "
                          "volume_plan, unit_status, batch_no, spec) SELECT 'OS2607010001', "
                          "'M2', 'A-02', 'U1', 2, 0.2, 6, 'U1', 'B2', 'S2' FROM n",
                          {rt::Value::FromLong(kLines)}),
            0)
      << sqlca.SQLErrText;
  ASSERT_EQ(sqlca.Commit(), 0);

  const auto start = std::chrono::steady_clock::now();
  w_prepare_outstock* w = OpenAndLoad(1);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->dw_detail->RowCount(), kLines);
  ui.PressTool(*w->ole_1, "btconfirm");
  const auto elapsed = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(StatusOf("OS2607010001"), "2");
  EXPECT_EQ(Stock("A-02", "M2", "B2", "lock_num"), "2000");
  // M2 is locked by volume, not weight: 1,000 lines of 6 give 6000, where their weights of 0.2
  // would give 200.
  EXPECT_EQ(Stock("A-02", "M2", "B2", "lock_weight"), "6000");
  // The cast drops fractions, so 999.9 ms counts as 999 and passes.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 1000);
}

}  // namespace
