// tests/outbound/memo/memo_test.hpp: MemoTest, the fixture of the weight-memo tests: the two
// memo windows registered, and bills, memo heads and memo lines of a test's own.
//
// Rows are committed as inserted, so a window's ROLLBACK keeps them. The failure helpers make a
// later statement or COMMIT on a table fail, to show that a failed step is told and lost nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "outbound/memo/w_weight_memo_outstock.hpp"
#include "outbound/memo/w_weight_memo_select.hpp"
#include "tests/support/fixture.hpp"

class MemoTest : public WmsTest {
 protected:
  void SetUp() override;

  // A bill with its order id and its lines (material, batch).
  void AddBill(const std::string& bill, const std::string& order,
               const std::vector<std::pair<std::string, std::string>>& lines = {{"M1", "B1"}});
  // A memo head with only its key, its order and amount_total 0 set; every other column null.
  void AddMemo(const std::string& bill, const std::string& memo);
  // A memo line with that id; outstock_id may be null (Null()). Columns not named are null.
  void AddLine(long id, const rt::Value& bill, const std::string& memo,
               const std::string& material = "M1", const std::string& batch = "B1");

  w_weight_memo_outstock* OpenMemo(const std::string& bill);

  // The stored outstock_id and memo_out of a memo line ("null" for a null).
  std::string LineBill(long id);
  std::string LineMemo(long id);
  std::string HeadAmount(const std::string& bill, const std::string& memo);
  // Database errors the front end was asked to show (a command tells its own failures).
  long DbErrorsShown();

  // Every later `event` ("INSERT", "UPDATE", "DELETE") on `table` fails at once.
  void FailStatements(const std::string& event, const std::string& table);
  // Every later `event` on `table` succeeds, but the COMMIT after it fails.
  void FailCommitAfter(const std::string& event, const std::string& table);
  void StopFailing();  // drops the triggers of the two helpers above

 private:
  std::vector<std::string> triggers_;
};
