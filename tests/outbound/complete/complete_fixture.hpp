// tests/outbound/complete/complete_fixture.hpp: CompleteTest, the completion window on the bill
// data set (tests/outbound/bill_fixture.hpp) with confirmed bills whose stock is locked.
//
// Stock rows get weights: SP1 M1 B1 100 units / 50 t, SP1 M2 B2 100 units / 300 m3. Bills and
// their locks are each test's own (InsertConfirmed locks what its lines plan). A watch on the
// front end counts message boxes shown while sqlca holds a transaction: every test ends with
// none.
#pragma once

#include <string>
#include <vector>

#include "host/frame/forwarding_frontend.hpp"
#include "outbound/complete/w_complete_outstock.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/frontend.hpp"
#include "platform/ui/registry.hpp"
#include "tests/outbound/bill_fixture.hpp"

// Forwards to the headless front end; notes every box shown while a transaction is open.
class TransactionWatch : public host::ForwardingFrontend {
 public:
  explicit TransactionWatch(rt::ui::Frontend& inner) : ForwardingFrontend(&inner) {}
  int MessageBox(const std::string& title, const std::string& text, rt::ui::Icon icon,
                 rt::ui::Buttons buttons, int default_button) override {
    if (sqlca.InTransaction()) boxes_in_transaction.push_back(text);
    return inner().MessageBox(title, text, icon, buttons, default_button);
  }
  std::vector<std::string> boxes_in_transaction;
};

class CompleteTest : public BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    Register<w_complete_outstock>("w_complete_outstock");
    Exec("UPDATE b_stock_sum SET stock_weight = 50 WHERE materiel_code = 'M1'");
    Exec("UPDATE b_stock_sum SET stock_weight = 300 WHERE materiel_code = 'M2'");
    previous_ = rt::ui::SetFrontend(&watch);
  }
  void TearDown() override {
    EXPECT_TRUE(watch.boxes_in_transaction.empty())
        << "a box waited with the write lock held: " << watch.boxes_in_transaction.front();
    rt::ui::SetFrontend(previous_);
    BillTest::TearDown();
  }

  // A confirmed (or picked) bill with the lines given, picked as planned unless a line says
  // otherwise ("null" for an empty actual quantity); its planned quantities are locked on their
  // stock rows.
  void InsertConfirmed(const std::string& billid, const std::string& order,
                       std::vector<Line> lines, const std::string& status = "4") {
    InsertBill(billid, order, status);
    auto fact = [](std::string& actual, const std::string& planned) {
      actual = actual == "null" ? "" : actual.empty() ? planned : actual;
    };
    for (Line& line : lines) {
      fact(line.amount_fact, line.amount_plan);
      fact(line.weight_fact, line.weight_plan);
      fact(line.volume_fact, line.volume_plan);
      InsertLine(billid, line);
      Lock(line);
    }
  }
  void Lock(const Line& line) {
    bool by_weight = line.materiel_code == "M1";
    const std::string& w = by_weight ? line.weight_plan : line.volume_plan;
    Exec("UPDATE b_stock_sum SET lock_num = lock_num + ?, lock_weight = lock_weight + ? "
         "WHERE space_id = ? AND materiel_code = ? AND batchno = ?",
         {D(line.amount_plan), D(w.empty() ? "0" : w), S(line.space_id), S(line.materiel_code),
          S(line.batch_no)});
  }
  static Line M1(const std::string& amount = "10", const std::string& weight = "5") {
    Line l;
    l.amount_plan = amount;
    l.weight_plan = weight;
    l.volume_plan = "20";
    return l;
  }
  static Line M2(const std::string& amount = "4", const std::string& volume = "12") {
    Line l;
    l.materiel_code = "M2";
    l.batch_no = "B2";
    l.spec = "S2";
    l.amount_plan = amount;
    l.weight_plan = "0.4";
    l.volume_plan = volume;
    return l;
  }

  // "stock/locked" of a stock row's amount and weight: "100/10 50/5".
  std::string Row(const std::string& space, const std::string& material, const std::string& batch) {
    return Stock(space, material, batch, "stock_num") + "/" +
           Stock(space, material, batch, "lock_num") + " " +
           Stock(space, material, batch, "stock_weight") + "/" +
           Stock(space, material, batch, "lock_weight");
  }

  w_complete_outstock* OpenComplete() {
    rt::ui::MenuItem* item = m_main().Item("m_出库完成");
    EXPECT_NE(item, nullptr);
    if (item == nullptr) return nullptr;
    ui.ChooseMenuItem(*item);
    return rt::ui::FindOpenAs<w_complete_outstock>("w_complete_outstock");
  }
  // Opens the window on `billid` (the list's first bill) with its outbound time stamped.
  w_complete_outstock* OpenOn(const std::string& billid) {
    w_complete_outstock* w = OpenComplete();
    if (w != nullptr) {
      EXPECT_EQ(Text(*w->dw_head, 1, "billid"), billid);
    }
    return w;
  }

  // Makes every COMMIT after `event` on `table` fail (a deferred key checked only then).
  void FailCommitAfter(const std::string& event, const std::string& table) {
    ASSERT_EQ(sqlca.ExecuteScript(
                  "PRAGMA foreign_keys = ON;"
                  "CREATE TABLE t_parent (id TEXT PRIMARY KEY);"
                  "CREATE TABLE t_child (ref TEXT REFERENCES t_parent (id) "
                  "DEFERRABLE INITIALLY DEFERRED);"
                  "CREATE TRIGGER t_fail AFTER " + event + " ON " + table +
                  " BEGIN INSERT INTO t_child (ref) VALUES ('none'); END;"),
              0)
        << sqlca.SQLErrText;
  }
  // Makes `event` on `table` fail at once with "boom".
  void FailStatement(const std::string& event, const std::string& table) {
    ASSERT_EQ(sqlca.ExecuteScript("CREATE TRIGGER t_boom BEFORE " + event + " ON " + table +
                                  " BEGIN SELECT RAISE(ABORT, 'boom'); END;"),
              0)
        << sqlca.SQLErrText;
  }

  TransactionWatch watch{ui};
  rt::ui::Frontend* previous_ = nullptr;
};
