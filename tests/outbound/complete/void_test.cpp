// tests/outbound/complete/void_test.cpp: voiding a picked or confirmed bill: released locks,
// deleted fees, the per-line boxes after the transaction, and the failures and refusals.
#include <gtest/gtest.h>

#include "complete_fixture.hpp"

namespace {

constexpr const char* kBill = "OS2607010001";

class Void : public CompleteTest {
 protected:
  // A bill of three lines (M1 10/5 t, M2 4/12 m3, M1 2/1 t) with a fee received.
  w_complete_outstock* OpenThreeLines(const std::string& status = "4") {
    InsertConfirmed(kBill, "OR1", {M1(), M2(), M1("2", "1")}, status);
    Exec("INSERT INTO f_fee (billid, customer) VALUES ('FE1', 'C1')");
    Exec("INSERT INTO f_fee_recievable (billid, relate_billid, fee_name, amount) VALUES "
         "('FE1', ?, '装卸费', 100)", {S(kBill)});
    Exec("INSERT INTO f_fee_recieve (recievable_id, amount) SELECT MAX(detail_id), 100 FROM "
         "f_fee_recievable");
    return OpenOn(kBill);
  }
  long Fees() {
    return Count("SELECT COUNT(*) FROM f_fee_recievable") + Count("SELECT COUNT(*) FROM f_fee_recieve");
  }
  // The plain per-line boxes are shown (and answered) in order; their texts are the planned
  // weights or volumes.
  void ExpectLineBoxes(const std::vector<std::string>& boxes) {
    for (const std::string& b : boxes) ui.ExpectBox(b.substr(b.find(':') + 1), 1);
  }
  // Titles and texts of the plain per-line boxes, in order: "10:5".
  std::vector<std::string> LineBoxes() {
    std::vector<std::string> out;
    for (const auto& box : ui.boxes()) {
      if (box.title != "提示") out.push_back(box.title + ":" + box.text);
    }
    return out;
  }
};

TEST_F(Void, ReleasesEveryLockDeletesFeesAndLeavesTheList) {
  w_complete_outstock* w = OpenThreeLines("3");
  ASSERT_NE(w, nullptr);
  ui.ExpectBox("单据是否需要作废?", 1);
  ExpectLineBoxes({"10:5", "4:12", "2:1"});
  ui.ExpectBox("单据OS2607010001作废成功!", 1);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(StatusOf(kBill), "0");
  EXPECT_EQ(Row("SP1", "M1", "B1"), "100/0 50/0");
  EXPECT_EQ(Row("SP1", "M2", "B2"), "100/0 300/0");
  EXPECT_EQ(Fees(), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail"), 3) << "lines stay";
  EXPECT_EQ(w->dw_list1->RowCount(), 0);
  // Weight for M1, volume for M2, shown only after the COMMIT.
  EXPECT_EQ(LineBoxes(), (std::vector<std::string>{"10:5", "4:12", "2:1"}));
  EXPECT_EQ(ui.BoxTexts().back(), "单据OS2607010001作废成功!");
}

TEST_F(Void, DeclinedChangesNothing) {
  w_complete_outstock* w = OpenThreeLines();
  ASSERT_NE(w, nullptr);
  ui.TypeInto(*w->dw_head, 1, "memo", "未存");
  ui.ExpectBox("单据是否需要作废?", 2);
  ui.PressTool(*w->ole_1, "btblankout");
  EXPECT_EQ(StatusOf(kBill), "4");
  EXPECT_EQ(Text(*w->dw_head, 1, "memo"), "未存");
  EXPECT_EQ(Row("SP1", "M1", "B1"), "100/12 50/6");
}

TEST_F(Void, FailuresAndRefusalsChangeNothing) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  const struct {
    const char* name;
    std::function<void()> after_open;
    std::vector<std::string> messages;  // after the question, in order
    std::vector<std::string> line_boxes;
  } cases[] = {
      {"second release fails",
       [this] { Exec("UPDATE b_stock_sum SET lock_num = 1 WHERE materiel_code = 'M2'"); },
       {"解锁库存失败，单据OS2607010001作废失败! error:"},
       {"10:5", "4:12"}},
      {"status moved on", [this] { Exec("UPDATE b_outstock SET status = '9'"); },
       {"单据OS2607010001已不是已拣货或已确认状态,无法作废!"}, {}},
      {"bill gone", [this] { Exec("DELETE FROM b_outstock"); },
       {"单据OS2607010001已经不存在,无法作废!"}, {}},
      {"fee deletion fails", [this] { FailStatement("DELETE", "f_fee_recieve"); },
       {"单据OS2607010001作废失败! error:boom"}, {}},
      {"commit fails", [this] { FailCommitAfter("UPDATE", "b_outstock"); },
       {"单据OS2607010001作废失败! error:FOREIGN KEY constraint failed"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh start each time: no bill, no fees, no locks, no failing triggers.
    (void)sqlca.ExecuteScript("DROP TRIGGER IF EXISTS t_boom; DROP TRIGGER IF EXISTS t_fail;"
                        "DROP TABLE IF EXISTS t_child; DROP TABLE IF EXISTS t_parent;");
    for (const char* table : {"b_outstock", "b_outstock_detail", "f_fee", "f_fee_recievable",
                              "f_fee_recieve"}) {
      Exec(std::string("DELETE FROM ") + table);
    }
    Exec("UPDATE b_stock_sum SET lock_num = 0, lock_weight = 0");
    w_complete_outstock* w = OpenThreeLines();
    ASSERT_NE(w, nullptr);
    c.after_open();
    ui.ClearLog();
    ui.ExpectBox("单据是否需要作废?", 1);
    ExpectLineBoxes(c.line_boxes);
    for (const std::string& m : c.messages) ui.ExpectBox(m, 1);
    ui.PressTool(*w->ole_1, "btblankout");
    EXPECT_EQ(LineBoxes(), c.line_boxes);
    std::vector<std::string> texts = ui.BoxTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().rfind(c.messages.back(), 0), 0u) << texts.back();
    EXPECT_NE(StatusOf(kBill), "0");
    EXPECT_EQ(Fees(), 2);
    EXPECT_EQ(Row("SP1", "M1", "B1"), "100/12 50/6") << "line 1's release is rolled back too";
    EXPECT_EQ(w->dw_list1->RowCount(), 1) << "the list is not retrieved again";
    ASSERT_EQ(ui.CloseByUser(*w), 1);
  }
}

}  // namespace
