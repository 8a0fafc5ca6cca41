// tests/outbound/memo/memo_test.cpp: MemoTest's set-up, data and failure helpers.
#include "tests/outbound/memo/memo_test.hpp"

#include <string>

namespace {

// Seeds and reads the memo tables by direct SQL, so a test's data and checks do not depend on the
// windows being tested. Reading a line's bill or memo turns a null into the text "null", which
// keeps it apart from an empty string. The two failure helpers install triggers and note their
// names in triggers_; StopFailing drops those, and a test calls it before it retries.
std::string OrNull(const rt::Value& v) { return v.IsNull() ? "null" : v.AsString(); }

}  // namespace

void MemoTest::SetUp() {
  WmsTest::SetUp();
  Register<w_weight_memo_outstock>("w_weight_memo_outstock");
  Register<w_weight_memo_select>("w_weight_memo_select");
}

void MemoTest::AddBill(const std::string& bill, const std::string& order,
                       const std::vector<std::pair<std::string, std::string>>& lines) {
  Exec("INSERT INTO b_outstock (billid, order_id, status) VALUES (?, ?, '1')", {S(bill), S(order)});
  for (const auto& [material, batch] : lines) {
    Exec("INSERT INTO b_outstock_detail (outstock_id, materiel_code, batch_no) VALUES (?, ?, ?)",
         {S(bill), S(material), S(batch)});
  }
}

// The order id is 'OR-' plus the bill id, 'OR-OS1' for OS1. It differs from the 'OR1' that tests
// give to AddBill, so a head rewritten by a save can be told from a seeded one.
void MemoTest::AddMemo(const std::string& bill, const std::string& memo) {
  Exec("INSERT INTO b_weight_memo_out (outstock_id, memo_id, order_id, amount_total) "
       "VALUES (?, ?, 'OR-' || ?, 0)",
       {S(bill), S(memo), S(bill)});
}

void MemoTest::AddLine(long id, const rt::Value& bill, const std::string& memo,
                       const std::string& material, const std::string& batch) {
  Exec("INSERT INTO b_weight_memo_detail (detail_id, outstock_id, memo_out, materiel_code, "
       "batch_no) VALUES (?, ?, ?, ?, ?)",
       {rt::Value::FromLong(id), bill, S(memo), S(material), S(batch)});
}

w_weight_memo_outstock* MemoTest::OpenMemo(const std::string& bill) {
  return OpenAs<w_weight_memo_outstock>("w_weight_memo_outstock", bill);
}

std::string MemoTest::LineBill(long id) {
  return OrNull(Scalar("SELECT outstock_id FROM b_weight_memo_detail WHERE detail_id = ?",
                       {rt::Value::FromLong(id)}));
}

std::string MemoTest::LineMemo(long id) {
  return OrNull(Scalar("SELECT memo_out FROM b_weight_memo_detail WHERE detail_id = ?",
                       {rt::Value::FromLong(id)}));
}

std::string MemoTest::HeadAmount(const std::string& bill, const std::string& memo) {
  return DecimalText(
      "SELECT amount_total FROM b_weight_memo_out WHERE outstock_id = ? AND memo_id = ?",
      {S(bill), S(memo)});
}

long MemoTest::DbErrorsShown() {
  long shown = 0;
  // With start position 0, rfind can match only at the beginning, so an event that has "dberror"
  // further on is not counted.
  for (const std::string& event : ui.events()) shown += event.rfind("dberror", 0) == 0 ? 1 : 0;
  return shown;
}

void MemoTest::FailStatements(const std::string& event, const std::string& table) {
  // Both helpers number from the same list, so t_fail_0 and t_fail_1 cannot clash, whichever
  // helper made them.
  std::string name = "t_fail_" + std::to_string(triggers_.size());
  ASSERT_EQ(sqlca.ExecuteScript("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table +
                                " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"),
            0)
      << sqlca.SQLErrText;
  triggers_.push_back(name);
}

void MemoTest::FailCommitAfter(const std::string& event, const std::string& table) {
  // A deferred foreign key broken inside the transaction: every statement runs, COMMIT refuses.
  ASSERT_EQ(sqlca.ExecuteScript(
                "PRAGMA foreign_keys = ON;"
                "CREATE TABLE IF NOT EXISTS t_parent (id TEXT PRIMARY KEY);"
                "CREATE TABLE IF NOT EXISTS t_child (ref TEXT REFERENCES t_parent (id) "
                "DEFERRABLE INITIALLY DEFERRED);"),
            0)
      << sqlca.SQLErrText;
  std::string name = "t_fail_" + std::to_string(triggers_.size());
  ASSERT_EQ(sqlca.ExecuteScript("CREATE TRIGGER " + name + " AFTER " + event + " ON " + table +
                                " BEGIN INSERT INTO t_child (ref) VALUES ('none'); END;"),
            0)
      << sqlca.SQLErrText;
  triggers_.push_back(name);
}

void MemoTest::StopFailing() {
  for (const std::string& name : triggers_) {
    ASSERT_EQ(sqlca.ExecuteScript("DROP TRIGGER " + name + ";"), 0) << sqlca.SQLErrText;
  }
  // Cleared only after every drop has succeeded, so the numbering can start at 0 again without
  // meeting an old trigger.
  triggers_.clear();
}
