// tests/outbound/prepare/void_test.cpp: voiding a notice: its fee rows go and it becomes "0" in
// one transaction; a bill gone, no longer a notice, or whose COMMIT fails is reported so and
// nothing of the void stays.
#include <gtest/gtest.h>

#include "prepare_fixture.hpp"

namespace {

class Void : public PrepareTest {
 protected:
  // The two-line notice with two receivables, one received, and a receivable of another bill
  // with its receipt.
  w_prepare_outstock* LoadWithFees() {
    InsertTwoLineNotice();
    InsertNotice("OS2607010002", "OR2");
    Exec("INSERT INTO f_fee_recievable (detail_id, relate_billid, fee_name, amount) VALUES "
         "(1, 'OS2607010001', '装卸费', 100), (2, 'OS2607010001', '仓储费', 50), "
         "(3, 'OS2607010002', '装卸费', 70)");
    Exec("INSERT INTO f_fee_recieve (recievable_id, amount) VALUES (1, 100), (3, 70)");
    return OpenAndLoad(2);  // OS2607010001 is the second, older bill
  }
  long Fees(const std::string& billid) {
    return Count("SELECT COUNT(*) FROM f_fee_recievable WHERE relate_billid = ?", {S(billid)}) +
           Count("SELECT COUNT(*) FROM f_fee_recieve WHERE recievable_id IN (SELECT detail_id "
                 "FROM f_fee_recievable WHERE relate_billid = ?)",
                 {S(billid)});
  }
};

TEST_F(Void, AnAgreedVoidDropsTheFeesAndTheBillLeavesListAndPage) {
  w_prepare_outstock* w = LoadWithFees();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607010001");
  ui.TypeInto(*w->dw_detail, 1, "space_id", "B-");  // unsaved: dropped by the void's re-read
  ui.ExpectBox("单据是否需要作废?", 2);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(StatusOf("OS2607010001"), "1");
  EXPECT_EQ(Text(*w->dw_detail, 1, "space_id"), "B-01");  // declined: kept

  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("单据OS2607010001作废成功!", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(StatusOf("OS2607010001"), "0");
  EXPECT_EQ(Fees("OS2607010001"), 0);
  EXPECT_EQ(Fees("OS2607010002"), 2);  // another bill's fees stay
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE space_id IS NOT NULL"), 0);
  EXPECT_FALSE(sqlca.InTransaction());
  ASSERT_EQ(w->dw_list1->RowCount(), 1);
  EXPECT_EQ(Text(*w->dw_list1, 1, "billid"), "OS2607010002");
  // The list's refresh shows its first bill; the voided one is nowhere on the page.
  EXPECT_NE(Text(*w->dw_head, 1, "billid"), "OS2607010001");
}

TEST_F(Void, ABillGoneOrMovedOnIsNotVoided) {
  struct Case {
    const char* name;
    const char* meanwhile;
    const char* message;
    const char* status;
  } cases[] = {
      {"prepared by another program", "UPDATE b_outstock SET status = '2' WHERE billid = "
       "'OS2607010001'", "单据OS2607010001已不是出库通知状态,无法作废!", "2"},
      {"voided by another window", "UPDATE b_outstock SET status = '0' WHERE billid = "
       "'OS2607010001'", "单据OS2607010001已不是出库通知状态,无法作废!", "0"},
      {"deleted", "DELETE FROM b_outstock WHERE billid = 'OS2607010001'",
       "单据OS2607010001已经不存在,无法作废!", ""},
      {"its order gone", "DELETE FROM b_outorder WHERE billid = 'OR1'",
       "单据OS2607010001已经不存在,无法作废!", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* table : {"b_outstock", "b_outstock_detail", "f_fee_recievable", "f_fee_recieve"}) {
      Exec(std::string("DELETE FROM ") + table);
    }
    Exec("INSERT OR IGNORE INTO b_outorder (billid, customer, order_time, valid_period) VALUES "
         "('OR1', 'C1', '2026-06-30 08:00:00', 10)");
    w_prepare_outstock* w = LoadWithFees();
    ASSERT_NE(w, nullptr);
    Exec(c.meanwhile);
    ui.ExpectBox("单据是否需要作废?", 1);
    ui.ExpectBox(c.message, 1);
    ui.PressTool(*w->ole_1, "btblankout");
    EXPECT_EQ(StatusOf("OS2607010001"), c.status);
    EXPECT_EQ(Fees("OS2607010001"), 3);
    EXPECT_FALSE(sqlca.InTransaction());
    rt::ui::WindowRegistry::Instance().CloseAll();
  }
}

TEST_F(Void, AFailedCommitIsAFailedVoid) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  w_prepare_outstock* w = LoadWithFees();
  ASSERT_NE(w, nullptr);
  // A fee record of another kind still pointing at the receivable, checked only at COMMIT.
  ASSERT_EQ(sqlca.ExecuteScript(
                "CREATE TABLE f_fee_audit (recievable_id INTEGER REFERENCES f_fee_recievable "
                "(detail_id) DEFERRABLE INITIALLY DEFERRED);"
                "INSERT INTO f_fee_audit VALUES (2);"
                "PRAGMA foreign_keys = ON;"),
            0)
      << sqlca.SQLErrText;
  ui.ExpectBox("单据是否需要作废?", 1);
  ui.ExpectBox("单据OS2607010001作废失败! error:", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(StatusOf("OS2607010001"), "1");
  EXPECT_EQ(Fees("OS2607010001"), 3);
  EXPECT_EQ(w->dw_list1->RowCount(), 2);  // not refreshed as after a void
}

}  // namespace
