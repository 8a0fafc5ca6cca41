// tests/outbound/common/void_bill_test.cpp: the status-guarded void: its outcome for each
// allowed-status rule and stored status, the release of the lines' locks, and a release that fails.
#include <gtest/gtest.h>

#include "host/frame/w_bill.hpp"
#include "outbound/common/void_bill.hpp"
#include "tests/outbound/bill_fixture.hpp"

namespace {

using outbound::VoidOutcome;

class VoidBillTest : public BillTest {
 protected:
  // A bill on OR1 with one line of 3 (1.5 t) of M1 batch B5 and a fee receivable with its
  // receipt; a bill in "2", "3" or "4" holds the line's lock, as preparation left it.
  void StoreBill(const std::string& status) {
    InsertBill("OS1", "OR1", status);
    Line line;
    line.batch_no = "B5", line.amount_plan = "3", line.weight_plan = "1.5";
    InsertLine("OS1", line);
    bool locked = status == "2" || status == "3" || status == "4";
    InsertStock("SP1", "M1", "B5", "S1", "100", "50", locked ? "3" : "0", locked ? "1.5" : "0");
    Exec("INSERT INTO f_fee_recievable (detail_id, relate_billid, amount) VALUES (7, 'OS1', 10)");
    Exec("INSERT INTO f_fee_recieve (recievable_id, amount) VALUES (7, 10)");
  }
  // The window with the bill loaded, as the list would have left it.
  void Load(w_bill& window) {
    window.dw_head->SetDataObject("d_outstock_head");
    window.dw_detail->SetDataObject("d_outstock_detail");
    window.dw_head->SetTransObject(sqlca);
    window.dw_head->Retrieve({S("OS1")});
  }
  long Fees() { return Count("SELECT COUNT(*) FROM f_fee_recievable") + Count("SELECT COUNT(*) FROM f_fee_recieve"); }
};

TEST_F(VoidBillTest, OutcomeFollowsTheAllowedStatuses) {
  struct Case {
    const char* name;
    const char* stored;
    std::vector<std::string> allowed;
    bool release;
    VoidOutcome outcome;
    const char* status_after;
    const char* locked_after;
  } cases[] = {
      {"notice voided", "1", {"1"}, false, VoidOutcome::Voided, "0", "0"},
      {"notice rule, bill prepared", "2", {"1"}, false, VoidOutcome::MovedOn, "2", "3"},
      {"picked bill voided, lock released", "3", {"3", "4"}, true, VoidOutcome::Voided, "0", "0"},
      {"confirmed bill voided, lock released", "4", {"3", "4"}, true, VoidOutcome::Voided, "0", "0"},
      {"completed bill refused", "9", {"3", "4"}, true, VoidOutcome::MovedOn, "9", "0"},
      {"voided bill refused", "0", {"3", "4"}, true, VoidOutcome::MovedOn, "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreBill(c.stored);
    w_bill window;
    Load(window);
    ui.ClearLog();
    outbound::VoidResult result = outbound::VoidBill(window, {c.allowed, c.release});
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.billid, "OS1");
    EXPECT_EQ(outbound::VoidMessage(result, "某"),
              c.outcome == VoidOutcome::Voided ? "单据OS1作废成功!" : "单据OS1已不是某状态,无法作废!");
    EXPECT_FALSE(sqlca.InTransaction());
    EXPECT_EQ(StatusOf("OS1"), c.status_after);
    EXPECT_EQ(Stock("SP1", "M1", "B5", "lock_num"), c.locked_after);
    EXPECT_EQ(Fees(), c.outcome == VoidOutcome::Voided ? 0 : 2);
    EXPECT_TRUE(ui.BoxTexts().empty()) << "the void shows nothing of its own";
    Exec("DELETE FROM b_outstock");
    Exec("DELETE FROM b_outstock_detail");
    Exec("DELETE FROM b_stock_sum WHERE batchno = 'B5'");
    Exec("DELETE FROM f_fee_recievable");
    Exec("DELETE FROM f_fee_recieve");
  }
}

TEST_F(VoidBillTest, GoneBillIsRefusedWithNothingWritten) {
  StoreBill("1");
  w_bill window;
  Load(window);
  Exec("DELETE FROM b_outstock WHERE billid = 'OS1'");
  outbound::VoidResult result = outbound::VoidBill(window, {{"1"}});
  EXPECT_EQ(result.outcome, VoidOutcome::Gone);
  EXPECT_EQ(outbound::VoidMessage(result, "出库通知"), "单据OS1已经不存在,无法作废!");
  EXPECT_EQ(window.dw_head->RowCount(), 0);
  EXPECT_EQ(Fees(), 2);
  EXPECT_FALSE(sqlca.InTransaction());
}

// The release of line 2 of 3 fails: everything of the void is rolled back, the first line's
// release included, and the answer names the line and the host's reason.
TEST_F(VoidBillTest, FailedReleaseRollsBackTheWholeVoid) {
  StoreBill("3");
  Line no_stock;
  no_stock.batch_no = "B6";  // no stock row holds batch B6
  InsertLine("OS1", no_stock);
  Line third;
  third.batch_no = "B5", third.amount_plan = "1", third.weight_plan = "0.5";
  InsertLine("OS1", third);
  AllowLockDrift();  // line 2 holds a lock no stock row has
  w_bill window;
  Load(window);
  outbound::VoidResult result = outbound::VoidBill(window, {{"3", "4"}, true});
  EXPECT_EQ(result.outcome, VoidOutcome::ReleaseFailed);
  EXPECT_EQ(result.release.failed_row, 2);
  EXPECT_NE(result.error.find("没有库存记录"), std::string::npos) << result.error;
  EXPECT_EQ(outbound::VoidMessage(result, "已拣货"),
            "解锁库存失败，单据OS1作废失败! error:" + result.error);
  EXPECT_EQ(StatusOf("OS1"), "3");
  EXPECT_EQ(Fees(), 2);
  EXPECT_EQ(Stock("SP1", "M1", "B5", "lock_num"), "3") << "line 1's release is rolled back";
  EXPECT_FALSE(sqlca.InTransaction());
}

}  // namespace
