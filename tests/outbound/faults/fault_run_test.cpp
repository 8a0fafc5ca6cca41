// tests/outbound/faults/fault_run_test.cpp: every command that writes a bill, run with its N-th
// statement failing (SQLCode -1) and, again, throwing, for every N up to the statements it runs
// when nothing fails. Whatever N: the lock ledger holds, no transaction is left open, no box is
// shown while one is, and the tables are as before with no success told, unless the fault
// came after the command's COMMIT, when they are as the clean run left them. A failed
// completion may store "4" with its head: only its head row is left out of the comparison.
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "host/frame/forwarding_frontend.hpp"
#include "outbound/confirm/w_commit_outstock.hpp"
#include "outbound/memo/w_weight_memo_outstock.hpp"
#include "outbound/memo/w_weight_memo_select.hpp"
#include "outbound/notice/w_outstock.hpp"
#include "outbound/picking/w_picking_outstock.hpp"
#include "outbound/prepare/w_prepare_outstock.hpp"
#include "outbound/notice/w_print_outstock.hpp"
#include "outbound/space/w_selectspace.hpp"
#include "outbound/space/w_split.hpp"
#include "tests/outbound/query/query_fixture.hpp"

namespace {

// Answers every box itself (yes to a question) and notes what was told and any box of any kind
// shown while a transaction was open; windows go on to the headless front end.
class Clerk : public host::ForwardingFrontend {
 public:
  explicit Clerk(rt::ui::Frontend& inner) : ForwardingFrontend(&inner) {}
  int MessageBox(const std::string&, const std::string& text, rt::ui::Icon, rt::ui::Buttons,
                 int) override {
    Note(text);
    return 1;
  }
  void ItemError(rt::ui::DataWindow&, long, const std::string&, const std::string& text,
                 rt::ui::ItemErrorKind) override {
    Note("itemerror: " + text);
  }
  void DatabaseError(rt::ui::DataWindow&, long, const std::string& text) override {
    Note("dberror: " + text);
  }
  void Note(const std::string& text) {
    told.push_back(text);
    if (sqlca.InTransaction()) in_transaction.push_back(text);
  }
  std::vector<std::string> told, in_transaction;
};

// Every table a command may change, as text, row by row. `skip_head` leaves b_outstock out.
std::string Tables(bool skip_head = false) {
  auto* db = static_cast<sqlite3*>(sqlca.NativeHandle());
  std::string out;
  for (const char* table :
       {"b_outstock", "b_outstock_detail", "b_outstock_container", "b_weight_memo_out",
        "b_weight_memo_detail", "b_stock_sum", "c_space", "f_fee", "f_fee_recievable",
        "f_fee_recieve"}) {
    if (skip_head && std::string(table) == "b_outstock") continue;
    out += std::string(table) + ":\n";
    const std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY rowid";
    sqlite3_exec(
        db, sql.c_str(),
        [](void* text, int n, char** values, char**) {
          auto& s = *static_cast<std::string*>(text);
          for (int i = 0; i < n; ++i) s += std::string(values[i] ? values[i] : "~") + "|";
          s += "\n";
          return 0;
        },
        &out, nullptr);
  }
  return out;
}

// The first line where two table texts differ, both ways, for a failure's message.
std::string Diff(const std::string& a, const std::string& b) {
  std::size_t i = 0, line = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) {
    if (a[i] == '\n') line = i + 1;
    ++i;
  }
  auto rest = [line](const std::string& s) { return s.substr(line, s.find('\n', line) - line); };
  return "\n  got:  " + rest(a) + "\n  want: " + rest(b);
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += "\n  told: " + t;
  return out;
}

// It restores the seeded database between runs with SQLite's backup, so it stays on SQLite.
class FaultRun : public QueryTest {
 protected:
  FaultRun() { sqlite_only_ = true; }
  void SetUp() override {
    QueryTest::SetUp();
    Register<w_outstock>("w_outstock");
    Register<w_print_outstock>("w_print_outstock");
    Register<w_prepare_outstock>("w_prepare_outstock");
    Register<w_picking_outstock>("w_picking_outstock");
    Register<w_commit_outstock>("w_commit_outstock");
    Register<w_selectspace>("w_selectspace");
    Register<w_split>("w_split");
    Register<w_weight_memo_outstock>("w_weight_memo_outstock");
    Register<w_weight_memo_select>("w_weight_memo_select");
    Exec("INSERT INTO c_employee (id, name) VALUES ('E1', '赵师傅')");
    // One bill in each status a command takes, its stock locked or booked as that status holds.
    InsertBill("OS1", "OR1", "1");
    InsertLine("OS1", M1());
    InsertLine("OS1", M2());
    Exec("INSERT INTO b_outstock_container (billid, containerid, ctype) VALUES ('OS1', 'CN1', '20GP')");
    InsertConfirmed("OS2", "OR1", {M1("2", "1"), M2("1", "3")}, "2");
    InsertConfirmed("OS3", "OR1", {M1("3", "1.5")}, "3");
    InsertConfirmed("OS4", "OR1", {M1("4", "2"), M2("2", "6")}, "4");
    InsertCompleted("OS9", "OR1", {M2("5", "15")});
    Exec("UPDATE b_outstock SET sort_man = 'E1', sort_time = '2026-07-03 08:00:00' "
         "WHERE billid IN ('OS3', 'OS4', 'OS9')");
    previous_ = rt::ui::SetFrontend(&clerk_);
    seed_ = Backup();
  }
  void TearDown() override {
    rt::ui::WindowRegistry::Instance().CloseAll();
    rt::ui::SetFrontend(previous_);
    sqlite3_close(seed_);
    QueryTest::TearDown();
  }

  sqlite3* Backup() {
    sqlite3* copy = nullptr;
    sqlite3_open(":memory:", &copy);
    Copy(static_cast<sqlite3*>(sqlca.NativeHandle()), copy);
    return copy;
  }
  static void Copy(sqlite3* from, sqlite3* to) {
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    ASSERT_NE(b, nullptr) << sqlite3_errmsg(to);
    sqlite3_backup_step(b, -1);
    ASSERT_EQ(sqlite3_backup_finish(b), SQLITE_OK) << sqlite3_errmsg(to);
  }
  // The seeded database again, every window closed, nothing told yet.
  void Restore() {
    sqlca.DisarmFault();
    rt::ui::WindowRegistry::Instance().CloseAll();
    Copy(seed_, static_cast<sqlite3*>(sqlca.NativeHandle()));
    clerk_.told.clear();
    clerk_.in_transaction.clear();
  }

  template <class T>
  T* Open(const char* item, const char* class_name, const char* billid) {
    rt::ui::MenuItem* entry = m_main().Item(item);
    if (entry == nullptr) entry = m_main().Item("m_出库管理")->Item(item);
    EXPECT_NE(entry, nullptr) << item;
    if (entry == nullptr) return nullptr;
    ui.ChooseMenuItem(*entry);
    T* w = rt::ui::FindOpenAs<T>(class_name);
    EXPECT_NE(w, nullptr) << class_name;
    if (w == nullptr) return nullptr;
    ui.SelectTab(*w->tab_1, 2);
    for (long row = 1; row <= w->dw_list2->RowCount(); ++row) {
      if (w->dw_list2->GetItemString(row, "billid") == billid) ui.ClickRow(*w->dw_list2, row, "billid");
    }
    EXPECT_EQ(w->dw_head->RowCount() >= 1 ? w->dw_head->GetItemString(1, "billid") : "", billid)
        << class_name << " listing " << w->dw_list2->RowCount() << " of " << w->dw_list1->RowCount()
        << Joined(clerk_.told);
    return w;
  }
  void Press(w_bill& w, const char* tool) { w.TriggerEvent(w.ole_1->Tool(tool)->event()); }

  struct Command {
    const char* name;
    // Opens the window on its bill and readies it (no fault armed yet); answers the command
    // to run, with the fault armed.
    std::function<std::function<void()>()> ready;
    bool completion = false;  // a failed completion may store "4" with its head
  };

  Clerk clerk_{ui};
  rt::ui::Frontend* previous_ = nullptr;
  sqlite3* seed_ = nullptr;
};


TEST_F(FaultRun, EveryCommandAtEveryStatementFailsWholeOrNotAtAll) {
  auto bill = [this](auto* w, const char* tool) -> std::function<void()> {
    if (w == nullptr) return [] {};
    return [this, w, tool] { Press(*w, tool); };
  };
  auto notice = [this]() { return Open<w_outstock>("m_出库通知", "w_outstock", "OS1"); };
  auto prepare = [this]() {
    return Open<w_prepare_outstock>("m_出库准备", "w_prepare_outstock", "OS1");
  };
  auto picking = [this]() {
    auto* w = Open<w_picking_outstock>("m_出库拣货", "w_picking_outstock", "OS2");
    if (w == nullptr) return w;
    w->dw_head->SetItem(1, "sort_man", S("E1"));
    w->dw_head->SetItem(1, "sort_time", S("2026-07-03 09:00:00"));
    for (long row = 1; row <= w->dw_detail->RowCount(); ++row) {
      w->dw_detail->SetItem(row, "amount_fact", w->dw_detail->GetItem(row, "amount_plan"));
    }
    return w;
  };
  auto confirm = [this]() {
    return Open<w_commit_outstock>("m_出库确认", "w_commit_outstock", "OS3");
  };
  auto complete = [this]() {
    return Open<w_complete_outstock>("m_出库完成", "w_complete_outstock", "OS4");
  };
  const std::vector<Command> commands = {
      {"notice save", [&]() {
         auto* w = notice();
         if (w != nullptr) w->dw_detail->SetItem(1, "amount_plan", D("9"));
         return bill(w, "btsave");
       }},
      {"notice order copy and save", [&]() {
         auto* w = notice();
         if (w != nullptr) ui.Choose(*w->dw_head, 1, "order_id", "OR2");
         return bill(w, "btsave");
       }},
      {"notice delete", [&]() {
         auto* w = notice();
         if (w != nullptr) w->ii_currentdw = 3;
         return bill(w, "btdelete");
       }},
      {"notice void", [&]() { return bill(notice(), "btblankout"); }},
      {"preparation save", [&]() {
         auto* w = prepare();
         if (w != nullptr) w->dw_detail->SetItem(1, "memo", S("早班"));
         return bill(w, "btsave");
       }},
      {"preparation confirm", [&]() { return bill(prepare(), "btconfirm"); }},
      {"preparation void", [&]() { return bill(prepare(), "btblankout"); }},
      {"picking save", [&]() { return bill(picking(), "btsave"); }},
      {"picking confirm", [&]() { return bill(picking(), "btconfirm"); }},
      {"picking void", [&]() { return bill(picking(), "btblankout"); }},
      {"confirmation save", [&]() {
         auto* w = confirm();
         if (w == nullptr) return std::function<void()>([] {});
         w->dw_detail->SetItem(1, "memo", S("早班"));
         return std::function<void()>([w] { w->TriggerEvent("ue_save"); });
       }},
      {"confirmation confirm", [&]() { return bill(confirm(), "btconfirm"); }},
      {"confirmation void", [&]() { return bill(confirm(), "btblankout"); }},
      {"completion void", [&]() { return bill(complete(), "btblankout"); }},
      {"completion", [&]() { return bill(complete(), "btconfirm"); }, true},
      {"reversal", [&]() {
         return bill(Open<w_query_outstock>("m_出库查询", "w_query_outstock", "OS9"),
                     "btconfirm");
       }},
      {"memo save", [&]() {
         auto* w = OpenAs<w_weight_memo_outstock>("w_weight_memo_outstock", "OS3");
         if (w == nullptr) return std::function<void()>([] {});
         ui.Click(*w->cb_add);
         w->dw_head->SetItem(1, "memo_id", S("M-01"));
         w->dw_head->SetItem(1, "weight_total", D("12.5"));
         return std::function<void()>([w] { w->TriggerEvent("ue_save"); });
       }},
  };

  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    Restore();
    const std::string before = Tables(), before_lines = Tables(true);
    std::function<void()> run = c.ready();
    sqlca.DisarmFault();
    run();
    const long statements = sqlca.StatementCount();
    const std::string clean = Tables();
    ASSERT_TRUE(clean != before) << "the command stored nothing when nothing failed"
                                 << Joined(clerk_.told);
    ASSERT_GT(statements, 0);
    for (rt::FaultAction action : {rt::FaultAction::Fail, rt::FaultAction::Throw}) {
      for (long n = 1; n <= statements; ++n) {
        SCOPED_TRACE((action == rt::FaultAction::Fail ? "fail at " : "throw at ") + std::to_string(n));
        Restore();
        std::function<void()> faulty = c.ready();
        sqlca.ArmFault(n, action);
        try {
          faulty();
        } catch (const rt::InjectedFault&) {
        }
        EXPECT_GE(sqlca.StatementCount(), n) << "the fault never fired";
        sqlca.DisarmFault();
        EXPECT_FALSE(sqlca.InTransaction());
        EXPECT_TRUE(clerk_.in_transaction.empty()) << clerk_.in_transaction.front();
        EXPECT_EQ(LockDriftText(), "") << Joined(clerk_.told);
        const std::string after = Tables();
        if (after == clean) continue;  // the fault came after the COMMIT
        if (c.completion) {
          EXPECT_TRUE(Tables(true) == before_lines) << Diff(Tables(true), before_lines) << Joined(clerk_.told);
          EXPECT_EQ(StatusOf("OS4"), "4");
        } else {
          EXPECT_TRUE(after == before) << Diff(after, before) << Joined(clerk_.told);
        }
        for (const std::string& text : clerk_.told) {
          EXPECT_EQ(text.find("成功"), std::string::npos) << text;
        }
      }
    }
  }
}

}  // namespace
