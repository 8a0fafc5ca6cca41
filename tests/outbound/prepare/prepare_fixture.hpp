// tests/outbound/prepare/prepare_fixture.hpp: PrepareTest, the preparation window on the bill
// data set (bill_fixture.hpp) and a little more.
//
// Added: client C2, unit U2, spaces and B-01 in section S1 of warehouse W1 (the only
// spaces c_space knows), stock of M1 batch B1 on A-01 (200 units, 100 t) and A-02 (80, 40 t) and
// of M2 batch B2 on B-01 (100 units, 300 m3), and order OR3 whose last valid day is today. The
// stock chooser is a stub answering the record a test gives it; the window opens from the menu.
#pragma once

#include <string>

#include <functional>
#include <optional>

#include "host/records/str_materiel_customer.hpp"
#include "outbound/common/records.hpp"
#include "outbound/prepare/w_prepare_outstock.hpp"
#include "outbound/space/w_selectspace.hpp"
#include "outbound/space/w_split.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/registry.hpp"
#include "tests/outbound/bill_fixture.hpp"

// Stands in for the stock-on-space chooser: remembers what it was opened with and answers the
// record the test gave it (none: closed without a choice).
class StockChooserStub : public rt::ui::Window {
 public:
  StockChooserStub() : rt::ui::Window("w_space_select_outstock") { SetModal(true); }
  rt::ui::EventResult open() override {
    if (const auto* parm = rt::ui::RecordAs<str_materiel_customer>(rt::ui::message().record_parm)) {
      opened_with = *parm;
    }
    return {};
  }
  static inline str_materiel_customer opened_with;
  static inline std::optional<str_out_materiel_info> answer;
};

class PrepareTest : public BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    Register<w_prepare_outstock>("w_prepare_outstock");
    Register<w_selectspace>("w_selectspace");
    Register<w_split>("w_split");
    Register<StockChooserStub>("w_space_select_outstock");
    StockChooserStub::opened_with = {};
    StockChooserStub::answer.reset();
    ui.OnModal("w_space_select_outstock", [](rt::ui::Window& w) {
      if (StockChooserStub::answer) {
        rt::ui::CloseWithReturn(w, std::any(*StockChooserStub::answer));
      } else {
        rt::ui::Close(w);
      }
    });
    Exec("INSERT INTO c_customer (id, name, if_check) VALUES ('C2', '客户二', '1')");
    Exec("INSERT INTO c_unit (unit_id, unit_name) VALUES ('U2', '箱')");
    Exec("INSERT INTO c_warehouse (id, name) VALUES ('W1', '一号库')");
    Exec("INSERT INTO c_section (id, name, warehouse, customer) VALUES ('S1', 'A区', 'W1', 'C1')");
    Exec("INSERT INTO c_space (id, name, section_id, length, width, height, xpos, ypos, if_lock) "
         "VALUES ('A-01', 'A1', 'S1', 4, 3, 3, 0, 0, '0'), ('A-02', 'A2', 'S1', 4, 3, 3, 5, 0, '0'), "
         "('B-01', 'B1', 'S1', 4, 3, 3, 10, 0, '0')");
    InsertStock("A-01", "M1", "B1", "S1", "200", "100");
    InsertStock("A-02", "M1", "B1", "S1", "80", "40");
    InsertStock("B-01", "M2", "B2", "S2", "100", "300");
    InsertOrder("OR3", "PO-9", "2026-06-23 23:59:00", 10);  // the last valid day is today
  }

  // A notice of `order` whose consignee is its client C1.
  void InsertNotice(const std::string& billid, const std::string& order) {
    InsertBill(billid, order, "1");
    Exec("UPDATE b_outstock SET accept_customer = 'C1' WHERE billid = ?", {S(billid)});
  }

  // A stored line of unit U1; an empty text for space, amount, weight or volume stores null.
  void InsertPlanLine(const std::string& billid, const std::string& materiel,
                      const std::string& batch, const std::string& space,
                      const std::string& amount, const std::string& weight,
                      const std::string& volume) {
    Line line;
    line.materiel_code = materiel;
    line.batch_no = batch;
    line.spec = materiel == "M2" ? "S2" : "S1";
    line.space_id = space;
    line.amount_plan = amount;
    line.weight_plan = weight;
    line.volume_plan = volume;
    InsertLine(billid, line);
    if (space.empty()) {
      Exec("UPDATE b_outstock_detail SET space_id = NULL WHERE space_id = ''");
    }
  }

  // OS2607010001 on OR1 with an M1 and an M2 line, neither with a space yet.
  void InsertTwoLineNotice(const std::string& billid = "OS2607010001") {
    InsertNotice(billid, "OR1");
    InsertPlanLine(billid, "M1", "B1", "", "10", "5", "2");
    InsertPlanLine(billid, "M2", "B2", "", "4", "0.4", "12");
  }

  w_prepare_outstock* OpenPrepare() {
    rt::ui::MenuItem* item = m_main().Item("m_出库准备");
    EXPECT_NE(item, nullptr);
    if (item == nullptr) return nullptr;
    ui.ChooseMenuItem(*item);
    return rt::ui::FindOpenAs<w_prepare_outstock>("w_prepare_outstock");
  }

  // Opens the window and shows the bill of list row `row` on the detail page.
  w_prepare_outstock* OpenAndLoad(long row = 1) {
    w_prepare_outstock* w = OpenPrepare();
    if (w == nullptr) return nullptr;
    ui.SelectTab(*w->tab_1, 2);
    ui.ClickRow(*w->dw_list2, row, "billid");
    return w;
  }

  // The clerk double-clicks line `row`'s space and chooses stock with these free quantities.
  void ChooseStock(w_prepare_outstock& w, long row, const std::string& space,
                   const std::string& free_amount, const std::string& free_weight,
                   const std::string& unit = "U1") {
    str_out_materiel_info info;
    info.space_id = space;
    info.spec = "S1";
    info.batchno = "B1";
    info.unit_id = unit;
    info.amount = rt::Decimal::Parse(free_amount);
    info.weight = rt::Decimal::Parse(free_weight);
    info.free_amount = rt::Decimal::Parse(free_amount);
    info.free_weight = rt::Decimal::Parse(free_weight);
    StockChooserStub::answer = info;
    ui.DoubleClickRow(*w.dw_detail, row, "space_id");
  }

  // The clerk presses Ctrl+S on line `row`; `script` plays the split dialog.
  void SplitWithDialog(w_prepare_outstock& w, long row, std::function<void(w_split&)> script) {
    ui.OnModal("w_split", [script](rt::ui::Window& d) { script(dynamic_cast<w_split&>(d)); });
    ui.ClickRow(*w.dw_detail, row, "memo");
    ui.PressKey(*w.dw_detail, 83, 2);
  }

  // lock_num/lock_weight of a stock row, "num/weight".
  std::string Locked(const std::string& space, const std::string& materiel) {
    return DecimalText("SELECT lock_num FROM b_stock_sum WHERE space_id = ? AND materiel_code = ?",
                       {S(space), S(materiel)}) +
           "/" +
           DecimalText("SELECT lock_weight FROM b_stock_sum WHERE space_id = ? AND "
                       "materiel_code = ?",
                       {S(space), S(materiel)});
  }
};
