// tests/host/test_bill_window.hpp: w_test_bill, a bill window over the notice views, built the way
// the module builds its windows, and the bills it is tested on.
//
// Its ue_save_before can refuse, and takes a stock lock first, so a test sees whether a refused
// or failed save leaves that half-done stock work behind. Its dw_list2_rowfocuschanged loads the
// bill of the list's new row after f_get_dw_status, as every workflow window does.
#pragma once

#include "host/frame/w_bill.hpp"
#include "host/functions/globals.hpp"
#include "host/stock/stock.hpp"
#include "tests/support/fixture.hpp"

class w_test_bill : public w_bill {
 public:
  explicit w_test_bill(std::string name = "w_test_bill") : w_bill(std::move(name)) {
    dw_list1->SetDataObject("d_outstock_list");
    dw_list2->SetDataObject("d_outstock_list");
    dw_head->SetDataObject("d_outstock_head");
    dw_detail->SetDataObject("d_outstock_detail");
  }

  bool refuse_save = false;
  bool lock_on_save = false;  // takes 1 of M1 on A-01 inside ue_save_before
  int delete_guard = 1;       // what ue_delete_before answers; -1: no value
  bool break_commit = false;  // leaves a deferred foreign-key fault, so the COMMIT fails
  int save_before_calls = 0;
  std::vector<std::string> refusal_texts;  // told through f_box when the save is refused

  rt::ui::EventResult open() override {
    w_bill::open();
    dw_list1->Retrieve();
    return {};
  }

  long ue_save_before() override {
    w_bill::ue_save_before();
    ++save_before_calls;
    if (lock_on_save) {
      f_stock_lock(WmsTest::S("A-01"), WmsTest::S("M1"), WmsTest::S("001"), WmsTest::D("1"),
                   WmsTest::D("0.5"), WmsTest::S("B1"), WmsTest::S("001"));
    }
    if (break_commit) (void)sqlca.Execute("INSERT INTO t_commit_guard(ref) VALUES ('none')", {});
    if (refuse_save) {
      for (const std::string& text : refusal_texts) f_box(text);
      return 0;
    }
    rt::Value id = dw_head->GetItem(1, "billid");
    for (long row = 1; row <= dw_detail->RowCount(); ++row) dw_detail->SetItem(row, "outstock_id", id);
    return 1;
  }

  rt::ui::EventResult ue_delete_before() override {
    w_bill::ue_delete_before();
    if (delete_guard < 0) return {};
    return delete_guard;
  }

  rt::ui::EventResult dw_list2_rowfocuschanged(long currentrow) override {
    w_bill::dw_list2_rowfocuschanged(currentrow);
    if (currentrow < 1 || f_get_dw_status(dw_list2) != 0) return {};
    std::string id = dw_list2->GetItemString(currentrow, "billid");
    dw_head->Retrieve(id);
    dw_detail->Retrieve(id);
    return {};
  }
};

// Two stored notices of order OO1 (OS2607030002 the newest, first in the list), the first with
// two lines, and stock of M1 on A-01.
class BillWindowTest : public WmsTest {
 protected:
  void SetUp() override {
    WmsTest::SetUp();
    Register<w_test_bill>("w_test_bill");
    Exec("INSERT INTO b_outorder (billid, customer, order_time, valid_period)"
         " VALUES ('OO1', 'C1', '2026-07-01 08:00:00', 30)");
    Exec("INSERT INTO b_outstock (billid, order_id, customer, status, memo) VALUES"
         " ('OS2607030001', 'OO1', 'C1', '1', 'first'), ('OS2607030002', 'OO1', 'C1', '1', 'second')");
    Exec("INSERT INTO b_outstock_detail (outstock_id, materiel_code, space_id, unit_id, amount_plan)"
         " VALUES ('OS2607030001', 'M1', 'A-01', '001', 2), ('OS2607030001', 'M2', 'A-01', '001', 3),"
         " ('OS2607030002', 'M1', 'A-01', '001', 4)");
    Exec("INSERT INTO b_stock_sum (space_id, materiel_code, batchno, unit_id, stock_num,"
         " stock_weight, lock_num, lock_weight) VALUES ('A-01', 'M1', 'B1', '001', 10, 5, 0, 0)");
    w = OpenAs<w_test_bill>("w_test_bill");
    ASSERT_NE(w, nullptr);
  }

  long Lines(const std::string& billid) {
    return Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = ?", {S(billid)});
  }
  std::string LockNum() { return DecimalText("SELECT lock_num FROM b_stock_sum WHERE stock_id = 1"); }

  // A new bill OS2607039999 of order OO1 with one line of M1, typed in as a clerk would.
  void TypeNewBill(const std::string& billid = "OS2607039999") {
    w->TriggerEvent("ue_add");
    ASSERT_EQ(w->dw_head->RowCount(), 1);
    w->dw_head->SetItem(1, "billid", S(billid));
    w->dw_head->SetItem(1, "order_id", S("OO1"));
    w->dw_head->SetItem(1, "customer", S("C1"));
    ui.Focus(*w->dw_detail);
    w->TriggerEvent("ue_add");
    ASSERT_EQ(w->dw_detail->RowCount(), 1);
    w->dw_detail->SetItem(1, "materiel_code", S("M1"));
    w->dw_detail->SetItem(1, "amount_plan", D("5"));
  }

  w_test_bill* w = nullptr;
};
