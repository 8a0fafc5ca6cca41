// tests/outbound/query/reversal_test.cpp: reversing a completed bill: the outcome table (rights,
// status, save check, failing bookings, locks and space flags, no lines), atomicity of a failed
// store and a failed COMMIT, a second program, the mended refusals and the round trip with the
// completion window.
#include <functional>

#include <gtest/gtest.h>

#include "query_fixture.hpp"

namespace {

constexpr const char* kBill = "OS2607010001";
const std::string kFailed = "出库单返审核失败！";
// The left pair is amount and locked amount, the right pair weight and locked weight. M1's line
// takes 10 and 5, so 100 and 50 become 90 and 45; reversing adds them back and locks the same
// quantities.
const std::string kBooked = "SP1 M1 B1=90/0 45/0";      // as the completion left it
const std::string kBack = "SP1 M1 B1=100/10 50/5";      // booked back and locked again
// M2 is kept by volume, which goes through the same weight columns: 100 - 4 = 96 and 300 - 12 =
// 288.
const std::string kBookedM2 = "SP1 M2 B2=96/0 288/0";
const std::string kBackM2 = "SP1 M2 B2=100/4 300/12";

class Reversal : public QueryTest {
 protected:
  // A line picked as planned, for InsertLine (which stores an empty text as null).
  static Line Picked(Line line) {
    // Lines stored directly with InsertLine need their actual quantities filled in here, since the
    // reversal books those back and refuses an empty amount.
    line.amount_fact = line.amount_plan;
    line.weight_fact = line.weight_plan;
    line.volume_fact = line.volume_plan;
    return line;
  }
  // Checks "space material batch=stock/locked weight/locked" strings.
  void ExpectRows(const std::vector<std::string>& rows) {
    for (const std::string& row : rows) {
      std::string key = row.substr(0, row.find('='));
      size_t a = key.find(' '), b = key.find(' ', a + 1);
      // The key is put back in front of the quantities, so a failure names the stock row.
      EXPECT_EQ(key + "=" + Row(key.substr(0, a), key.substr(a + 1, b - a - 1), key.substr(b + 1)),
                row);
    }
  }
  // Presses 返审 with the messages expected in order; answers whether the list was read again
  // (a bill stored meanwhile shows up only then).
  bool Press(w_query_outstock& w, const std::vector<std::string>& messages) {
    // Inserted after the window has read its list, so the count can grow only by a new read.
    // Numbers start at 10 to keep the id's length, the first being OS2607020010, and the counter
    // keeps them distinct when a test presses more than once.
    InsertBill("OS26070200" + std::to_string(10 + presses_++), "OR2", "1");
    long before = w.dw_list1->RowCount();
    for (const std::string& m : messages) ui.ExpectBox(m, 1);
    // The log must hold the boxes of this press alone, because their number is compared below.
    ui.ClearLog();
    ui.PressTool(*w.ole_1, "btconfirm");
    std::vector<std::string> shown = ui.BoxTexts();
    EXPECT_EQ(shown.size(), messages.size());
    // A wrong number of boxes has been reported above; the smaller count keeps the loop inside
    // both lists.
    for (size_t i = 0; i < std::min(shown.size(), messages.size()); ++i) {
      // Only the beginning has to match, since some messages go on with the database's own reason.
      EXPECT_EQ(shown[i].rfind(messages[i], 0), 0u) << shown[i];
    }
    // Holds for every outcome: success, refusal and failure must each leave the transaction
    // closed.
    EXPECT_FALSE(sqlca.InTransaction());
    return w.dw_list1->RowCount() > before;
  }
  int presses_ = 0;
};

TEST_F(Reversal, Outcomes) {
  Line other_batch = M2();
  other_batch.batch_no = "BX";  // no stock row of that batch: its booking and its lock fail
  // The plan is raised after Picked has copied it, so the actual amount stays 4. Booking back
  // succeeds, 96 + 4 = 100, and then locking 500 of 100 fails.
  Line too_much = Picked(M2());
  too_much.amount_plan = "500";  // more than on hand: only its lock fails
  // Booking and lock can both succeed for this line; what fails is flagging its space, the last
  // obstacle the table tries.
  Line unknown_space = M1("2", "1");
  unknown_space.space_id = "SP9";  // stock there, but no c_space row
  Line no_space = M1();
  no_space.space_id = "";
  // The amount is emptied after Picked, so only the actual amount is missing.
  Line no_actual = Picked(M1());
  no_actual.amount_fact = "";
  const struct {
    const char* name;
    std::function<void()> setup;
    std::vector<std::string> messages;
    const char* status;  // stored afterwards
    // Not the same as success: a refused save also reads the list again, although the bill stays
    // completed.
    bool list_read;
    // Only the rows that matter to a case are named; the others are not checked.
    std::vector<std::string> rows;
    const char* sp1_lock;
  } cases[] = {
      {"empty login", [] { gs_user_id = ""; }, {"没有该权限，请联系相关人员！"}, "9", false, {kBooked}, "0"},
      {"other login", [] { gs_user_id = "clerk1"; }, {"没有该权限，请联系相关人员！"}, "9", false, {kBooked}, "0"},
      {"empty setting", [] { gs_user_id = ""; gs_reverse_user_id = ""; },
       {"没有该权限，请联系相关人员！"}, "9", false, {kBooked}, "0"},
      {"every line done", [] {}, {"出库单返审核成功！"}, "4", true, {kBack, kBackM2}, "1"},
      {"second of three bookings fails",
       [&] { Exec("DELETE FROM b_outstock_detail"); InsertLine(kBill, Picked(M1())); InsertLine(kBill, Picked(other_batch));
             // Good lines stand on both sides of the failing one. The first can already be booked
             // when the second fails, so kBooked afterwards shows that its booking was undone.
             InsertLine(kBill, Picked(M1("2", "1"))); },
       {"库存更新失败！", kFailed}, "9", false, {kBooked, kBookedM2}, "0"},
      {"only a lock fails",
       [&] { Exec("DELETE FROM b_outstock_detail"); InsertLine(kBill, too_much); },
       {kFailed}, "9", false, {kBookedM2}, "0"},
      {"flag of an unknown space",
       [&] { InsertStock("SP9", "M1", "B1", "S1", "0"); InsertLine(kBill, Picked(unknown_space)); },
       {kFailed}, "9", false, {kBooked, kBookedM2, "SP9 M1 B1=0/0 0/0"}, "0"},
      {"two lines on one flagged space",
       [&] { Exec("UPDATE c_space SET if_lock = '1' WHERE id = 'SP1'"); },
       {"出库单返审核成功！"}, "4", true, {kBack, kBackM2}, "1"},
      {"no lines", [&] { Exec("DELETE FROM b_outstock_detail"); },
       {"出库单返审核成功！"}, "4", true, {kBooked}, "0"},
      {"save refused (a line without space)",
       [&] { Exec("DELETE FROM b_outstock_detail"); InsertLine(kBill, Picked(no_space)); },
       {"第1行仓位不能为空!"}, "9", true, {kBooked}, "0"},
      {"empty actual amount",
       [&] { Exec("DELETE FROM b_outstock_detail"); InsertLine(kBill, no_actual); },
       {kFailed}, "9", false, {kBooked}, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stock is rebuilt too, because a successful case leaves it booked back and locked.
    for (const char* table : {"b_outstock", "b_outstock_detail", "b_stock_sum"}) {
      Exec(std::string("DELETE FROM ") + table);
    }
    Exec("UPDATE c_space SET if_lock = '0'");
    InsertStock("SP1", "M1", "B1", "S1", "100", "50");
    InsertStock("SP1", "M2", "B2", "S2", "100", "300");
    // Set again for each case, since the first ones change the login or the setting.
    gs_user_id = gs_reverse_user_id = "boss";
    // Runs before the case's setup: M1 and M2 are booked out first, and a setup that then replaces
    // the lines leaves those quantities as they are.
    InsertCompleted(kBill, "OR1", {M1(), M2()});
    c.setup();
    // Opened after the setup, so the page holds the lines the case has prepared.
    w_query_outstock* w = OpenQuery();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Press(*w, c.messages), c.list_read);
    EXPECT_EQ(StatusOf(kBill), c.status);
    // The page must agree with the database. The bill added by Press has status 1, so a 4 or 9
    // here belongs to the bill under test.
    EXPECT_EQ(Text(*w->dw_head, 1, "status"), c.status);
    ExpectRows(c.rows);
    // The flag is set again by a successful reversal with lines; a failed one must leave it at
    // "0", even if a line had set it before the failure.
    EXPECT_EQ(SpaceLock("SP1"), c.sp1_lock);
    ASSERT_EQ(ui.CloseByUser(*w), 1);
  }
}

TEST_F(Reversal, RefusedForEveryStatusButCompletedAndWithoutABill) {
  // The empty status is tried as well, so the refusal does not depend on a known value.
  for (const char* status : {"0", "1", "2", "3", "4", ""}) {
    SCOPED_TRACE(status);
    Exec("DELETE FROM b_outstock");
    InsertBill(kBill, "OR1", status);
    w_query_outstock* w = OpenQuery();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(Press(*w, {"该单据没有完成，不能进行返审！"}));
    EXPECT_EQ(StatusOf(kBill), status);
    ASSERT_EQ(ui.CloseByUser(*w), 1);
  }
  Exec("DELETE FROM b_outstock");
  w_query_outstock* w = OpenQuery();
  ASSERT_NE(w, nullptr);
  // Press does store a bill, but this window has not read it, so there is still none on the page.
  EXPECT_FALSE(Press(*w, {})) << "no bill: nothing shown, nothing read";
  gs_user_id = "clerk1";
  // Both reasons for refusal apply here, the missing right and the missing bill; the message shows
  // which is tested first.
  EXPECT_FALSE(Press(*w, {"没有该权限，请联系相关人员！"})) << "rights come before the bill";
}

TEST_F(Reversal, FailedStoreOrCommitLeavesEverythingCompleted) {
  WMS_SQLITE_ONLY("makes its failure with a SQLite trigger, foreign key or message");
  for (int k = 0; k < 2; ++k) {
    // The two rounds differ in where the write fails: at the bill's own update, or only when
    // everything is to be committed.
    SCOPED_TRACE(k == 0 ? "store fails" : "commit fails");
    (void)sqlca.ExecuteScript("DROP TRIGGER IF EXISTS t_boom; DROP TRIGGER IF EXISTS t_fail;"
                        "DROP TABLE IF EXISTS t_child; DROP TABLE IF EXISTS t_parent;");
    // What the last round planted has to be gone before this point, or it would strike the setup
    // below.
    Exec("DELETE FROM b_outstock");
    Exec("DELETE FROM b_outstock_detail");
    // Back to full, unlocked stock, because InsertCompleted subtracts from whatever is there.
    Exec("UPDATE b_stock_sum SET stock_num = 100, lock_num = 0, lock_weight = 0, "
         "stock_weight = CASE materiel_code WHEN 'M1' THEN 50 ELSE 300 END");
    InsertCompleted(kBill, "OR1", {M1(), M2()});
    w_query_outstock* w = OpenQuery();
    ASSERT_NE(w, nullptr);
    // Armed only now, after the setup has done its own writes and the window has loaded.
    if (k == 0) FailStatement("UPDATE", "b_outstock");
    if (k == 1) FailCommitAfter("UPDATE", "b_outstock");
    // The save reports first and the reversal after it, and the list is not read again.
    EXPECT_FALSE(Press(*w, {"保存失败! error:", kFailed}));
    EXPECT_EQ(StatusOf(kBill), "9");
    EXPECT_EQ(Text(*w->dw_head, 1, "status"), "9");
    EXPECT_EQ(w->dw_head->ModifiedCount(), 0) << "no unsaved status left in the head";
    // The stock updates share the transaction with the bill, so its failure must take them back
    // too.
    ExpectRows({kBooked, kBookedM2});
    EXPECT_EQ(SpaceLock("SP1"), "0");
    ASSERT_EQ(ui.CloseByUser(*w), 1);
  }
}

TEST_F(Reversal, RefusedSaveAfterASuccessfulOneMovesNoStock) {
  InsertCompleted(kBill, "OR1", {M1()});
  w_query_outstock* w = OpenQuery();
  ASSERT_NE(w, nullptr);
  ui.TypeInto(*w->dw_head, 1, "memo", "先存");
  ui.PressTool(*w->ole_1, "btsave");
  // Needed for the test to mean anything: the success flag is now true and would mislead a
  // reversal that trusted it without a new save.
  ASSERT_TRUE(w->ib_save_success);
  w->dw_detail->SetItem(1, "space_id", Null());  // a script empties the line's space
  // Whether the list was read again is not at issue here, so the answer is dropped.
  Press(*w, {"第1行仓位不能为空!"});
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_EQ(StatusOf(kBill), "9");
  ExpectRows({kBooked});
}

class ReversalBesideAnotherProgram : public QueryTest {
 protected:
  // Set in the constructor so that it is in place when SetUp prepares the database. A second
  // connection needs a file to work on.
  ReversalBesideAnotherProgram() { on_file_ = true; }
};

TEST_F(ReversalBesideAnotherProgram, SecondReversalIsRefusedAndStockMovesOnce) {
  InsertCompleted(kBill, "OR1", {M1()});
  w_query_outstock* w = OpenQuery();
  ASSERT_NE(w, nullptr);
  // The other program reverses the bill after this window loaded it.
  rt::Transaction& other = SecondProgram();
  // Status and stock are changed as a reversal would leave them and then committed, while the
  // window still shows the bill as completed.
  ASSERT_EQ(other.Execute("UPDATE b_outstock SET status = '4' WHERE billid = ?", {S(kBill)}), 0);
  ASSERT_EQ(other.Execute("UPDATE b_stock_sum SET stock_num = 100, stock_weight = 50, "
                          "lock_num = 10, lock_weight = 5 WHERE materiel_code = 'M1'", {}), 0);
  ASSERT_EQ(other.Commit(), 0);
  ui.ExpectBox("该单据没有完成，不能进行返审！", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBill), "4");
  // Booking back a second time would have given 110/20 55/10.
  EXPECT_EQ(Row("SP1", "M1", "B1"), "100/10 50/5") << "booked back once";
}

// Another program holds the write lock past the timeout: the reversal's text, then the reason.
TEST_F(ReversalBesideAnotherProgram, AWriteLockHeldElsewhereIsToldWithTheDatabasesReason) {
  WMS_SQLITE_ONLY("holds the file's write lock past a busy timeout and reads SQLite's message");
  InsertCompleted(kBill, "OR1", {M1()});
  w_query_outstock* w = OpenQuery();
  ASSERT_NE(w, nullptr);
  // A wait of 50 milliseconds lets the attempt give up quickly while the other connection keeps
  // its lock.
  ASSERT_EQ(sqlca.ExecuteScript("PRAGMA busy_timeout = 50"), 0) << sqlca.SQLErrText;
  rt::Transaction& other = SecondProgram();
  // Takes the write lock at once, without having to write anything.
  ASSERT_EQ(other.BeginImmediate(), 0) << other.SQLErrText;
  ui.ExpectBox("出库单返审核失败！ error:database is locked", 1);
  ui.PressTool(*w->ole_1, "btconfirm");
  // The lock is given up before the checks, which then look at what the refused reversal left
  // behind.
  ASSERT_EQ(other.Rollback(), 0);
  EXPECT_FALSE(sqlca.InTransaction());
  EXPECT_EQ(StatusOf(kBill), "9");
  EXPECT_EQ(Row("SP1", "M1", "B1"), "90/0 45/0") << "nothing booked back";
}

TEST_F(Reversal, RoundTripWithTheCompletionWindow) {
  InsertConfirmed(kBill, "OR1", {M1(), M2()});
  // Compared with itself later instead of with fixed numbers: the reversal must restore exactly
  // this, amounts and locks alike.
  const std::string before = Row("SP1", "M1", "B1") + " " + Row("SP1", "M2", "B2");
  w_complete_outstock* complete = OpenComplete();
  ASSERT_NE(complete, nullptr);
  ui.PressTool(*complete->ole_1, "btconfirm");
  ASSERT_EQ(StatusOf(kBill), "9");
  const std::string after = Row("SP1", "M1", "B1") + " " + Row("SP1", "M2", "B2");
  // Guards the rest of the test: if completion moved nothing, the later comparisons would hold
  // without proving anything.
  EXPECT_NE(after, before);

  w_query_outstock* query = OpenQuery();
  ASSERT_NE(query, nullptr);
  ui.ExpectBox("出库单返审核成功！", 1);
  ui.PressTool(*query->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBill), "4");
  // Locks count as well as stock, since the completion window expects the bill's quantities to be
  // reserved again.
  EXPECT_EQ(Row("SP1", "M1", "B1") + " " + Row("SP1", "M2", "B2"), before);

  // Back in the completion list, and completed again as the first time.
  ui.PressTool(*complete->ole_1, "btquery");
  // This window stayed open throughout; the reversed bill must come back to its list by an
  // ordinary query.
  ASSERT_EQ(complete->dw_list1->RowCount(), 1);
  ui.SelectTab(*complete->tab_1, 2);
  ui.ClickRow(*complete->dw_list2, 1, "billid");
  ui.PressTool(*complete->ole_1, "btconfirm");
  EXPECT_EQ(StatusOf(kBill), "9");
  // The second completion must end where the first did, so a full round leaves no remainder in
  // stock or locks.
  EXPECT_EQ(Row("SP1", "M1", "B1") + " " + Row("SP1", "M2", "B2"), after);
}

}  // namespace
