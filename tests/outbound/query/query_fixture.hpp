// tests/outbound/query/query_fixture.hpp: QueryTest, the query window on the bill data set with
// a completed bill whose stock is booked out.
//
// Spaces SP1 and SP2 have c_space rows (not flagged); the reversal setting names "boss", who is
// logged in unless a test says otherwise. InsertCompleted stores a bill in status "9" with its
// lines picked as planned and books their actual quantities out of their stock rows, as a
// completion would have. The front-end watch of CompleteTest fails a test whose box waited while
// a transaction was open.
#pragma once

#include <string>
#include <vector>

#include "host/functions/globals.hpp"
#include "outbound/query/w_query_outstock.hpp"
#include "tests/outbound/complete/complete_fixture.hpp"

class QueryTest : public CompleteTest {
 protected:
  void SetUp() override {
    CompleteTest::SetUp();
    Register<w_query_outstock>("w_query_outstock");
    Exec("INSERT INTO c_space (id, name, if_lock) VALUES ('SP1', '一号位', '0'), "
         "('SP2', '二号位', '0')");
    gs_user_id = "boss";
    gs_reverse_user_id = "boss";
  }
  void TearDown() override {
    gs_reverse_user_id.clear();
    CompleteTest::TearDown();
  }

  void InsertCompleted(const std::string& billid, const std::string& order,
                       std::vector<Line> lines) {
    InsertConfirmed(billid, order, lines, "9");
    for (const Line& line : lines) {
      bool by_weight = line.materiel_code == "M1";
      // Locks released, actual quantities booked out.
      Exec("UPDATE b_stock_sum SET lock_num = lock_num - ?, lock_weight = lock_weight - ?, "
           "stock_num = stock_num - ?, stock_weight = stock_weight - ? "
           "WHERE space_id = ? AND materiel_code = ? AND batchno = ?",
           {D(line.amount_plan), D(Or0(by_weight ? line.weight_plan : line.volume_plan)),
            D(Or0(line.amount_fact.empty() ? line.amount_plan : line.amount_fact)),
            D(Or0(by_weight ? (line.weight_fact.empty() ? line.weight_plan : line.weight_fact)
                            : (line.volume_fact.empty() ? line.volume_plan : line.volume_fact))),
            S(line.space_id), S(line.materiel_code), S(line.batch_no)});
    }
  }
  static std::string Or0(const std::string& text) { return text.empty() || text == "null" ? "0" : text; }

  w_query_outstock* OpenQuery() {
    rt::ui::MenuItem* item = m_main().Item("m_出库查询");
    EXPECT_NE(item, nullptr);
    if (item == nullptr) return nullptr;
    ui.ChooseMenuItem(*item);
    return rt::ui::FindOpenAs<w_query_outstock>("w_query_outstock");
  }
  std::string SpaceLock(const std::string& space) {
    return Scalar("SELECT if_lock FROM c_space WHERE id = ?", {S(space)}).ToText();
  }
};
