// tests/outbound/confirm/confirm_fixture.hpp: ConfirmTest, the confirmation window on two picked
// bills whose stock is locked as preparation left it.
//
// Bill A (OS2607010001, order OR1, containers CN1 and CN2): line 1 of M1 (by weight) planned
// 12 / 6 t / 20 m3 but picked 10 / 5 t / 20 m3; line 2 of M2 (by volume) planned and picked
// 4 / 0.4 t / 12 m3. Bill B (OS2607020001, order OR2): one line of M2, 3 / 0.3 t / 9 m3, as
// picked, with a fee receivable and its receipt. Locks on SP1: M1 12 / 6 t, M2 7 / 21 m3 (A and
// B). Also listed nowhere: bills of OR1 in status 2 and 4, and a picked bill whose order is gone.
#pragma once

#include <string>

#include "outbound/confirm/w_commit_outstock.hpp"
#include "tests/outbound/bill_fixture.hpp"

class ConfirmTest : public BillTest {
 protected:
  static constexpr const char* kBillA = "OS2607010001";
  static constexpr const char* kBillB = "OS2607020001";

  void SetUp() override {
    BillTest::SetUp();
    Register<w_commit_outstock>("w_commit_outstock");
    Exec("UPDATE b_stock_sum SET stock_weight = 50, lock_num = 12, lock_weight = 6 "
         "WHERE materiel_code = 'M1'");
    Exec("UPDATE b_stock_sum SET stock_weight = 300, lock_num = 7, lock_weight = 21 "
         "WHERE materiel_code = 'M2'");
    InsertBill(kBillA, "OR1", "3");
    Line a1;
    a1.amount_plan = "12", a1.weight_plan = "6", a1.volume_plan = "20";
    a1.amount_fact = "10", a1.weight_fact = "5", a1.volume_fact = "20";
    InsertLine(kBillA, a1);
    InsertLine(kBillA, M2Line("4", "0.4", "12"));
    Exec("INSERT INTO b_outstock_container (billid, containerid, ctype) VALUES "
         "(?, 'CN1', '20GP'), (?, 'CN2', '40GP')",
         {S(kBillA), S(kBillA)});
    InsertBill(kBillB, "OR2", "3");
    InsertLine(kBillB, M2Line("3", "0.3", "9"));
    Exec("INSERT INTO f_fee_recievable (billid, relate_billid, fee_name, amount) VALUES "
         "('FE1', ?, '装卸费', 100)",
         {S(kBillB)});
    Exec("INSERT INTO f_fee_recieve (recievable_id, amount) "
         "SELECT detail_id, 100 FROM f_fee_recievable WHERE relate_billid = ?",
         {S(kBillB)});
    InsertBill("OS2607010002", "OR1", "2");
    InsertBill("OS2607010003", "OR1", "4");
    InsertBill("OS2607010004", "OR9", "3");
  }

  // A line of M2 on SP1, batch B2, planned and picked alike.
  static Line M2Line(const std::string& amount, const std::string& weight,
                     const std::string& volume) {
    Line line;
    line.materiel_code = "M2", line.batch_no = "B2", line.spec = "S2";
    line.amount_plan = line.amount_fact = amount;
    line.weight_plan = line.weight_fact = weight;
    line.volume_plan = line.volume_fact = volume;
    return line;
  }

  // Opens the window from the frame menu, as the clerk does.
  w_commit_outstock* OpenConfirm() {
    rt::ui::MenuItem* item = m_main().Item("m_出库确认");
    EXPECT_NE(item, nullptr);
    if (item == nullptr) return nullptr;
    EXPECT_TRUE(item->enabled());
    ui.ChooseMenuItem(*item);
    return rt::ui::FindOpenAs<w_commit_outstock>("w_commit_outstock");
  }

  // The clerk picks `billid` in the detail page's list, which loads it.
  void Load(w_commit_outstock& w, const std::string& billid) {
    ui.SelectTab(*w.tab_1, 2);
    for (long row = 1; row <= w.dw_list2->RowCount(); ++row) {
      if (Text(*w.dw_list2, row, "billid") == billid) {
        ui.ClickRow(*w.dw_list2, row, "billid");
        break;
      }
    }
    ASSERT_EQ(w.dw_head->RowCount(), 1);
    ASSERT_EQ(Text(*w.dw_head, 1, "billid"), billid);
  }

  // The lock of the stock row of M1 (batch B1) or M2 (batch B2) on SP1: "amount/weight".
  std::string Lock(const std::string& material) {
    const std::string batch = material == "M1" ? "B1" : "B2";
    return Stock("SP1", material, batch, "lock_num") + "/" +
           Stock("SP1", material, batch, "lock_weight");
  }
};
