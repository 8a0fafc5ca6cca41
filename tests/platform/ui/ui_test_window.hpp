// tests/platform/ui/ui_test_window.hpp: the fixture of the UI runtime tests: a small line view
// over an in-memory table, a test window pair (ancestor and derived) and the headless front end.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/transaction.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/ui/headless.hpp"
#include "platform/ui/message.hpp"
#include "platform/ui/registry.hpp"
#include "platform/ui/tab.hpp"
#include "platform/ui/toolbar.hpp"
#include "platform/ui/window.hpp"

namespace ui_test {

using rt::ui::Dwo;
using rt::ui::EventResult;

inline const char* kLineView = R"toml(
name = "d_test_line"
style = "grid"
select = "SELECT id, name, amount, status, plan_time FROM t_line ORDER BY id"

[update]
table = "t_line"
keys = ["id"]
updatable = ["name", "amount", "status", "plan_time"]
identity = "id"
where = "key"

[[columns]]
name = "id"
type = "long"
tab = 0

[[columns]]
name = "name"
type = "char(10)"
edit = "edit"
limit = 10
tab = 10

[[columns]]
name = "amount"
type = "decimal(4)"
edit = "mask"
mask = "###,###.0000"
tab = 20

[[columns]]
name = "status"
type = "char(1)"
edit = "ddlb"
codes = [["新建", "1"], ["作废", "0"]]
tab = 30

[[columns]]
name = "plan_time"
type = "datetime"
edit = "mask"
mask = "yyyy-mm-dd hh:mm"
tab = 40
)toml";

inline std::shared_ptr<const rt::ViewDef> LineView() {
  static auto def = rt::DefinitionRegistry::ParseText(kLineView, "d_test_line.toml");
  return def;
}

// The ancestor: two views over the same table, a button and a toolbar. Each handler writes what
// it saw into `trace`, so a test asserts the order of events.
class w_test_base : public rt::ui::Window {
 public:
  w_test_base() : w_test_base("w_test_base") {}

  rt::ui::Tab* tab_1;               // owned by the window
  rt::ui::TabPage* tabpage_1;       // owned by tab_1
  rt::ui::DataWindow* dw_list;      // owned by tabpage_1
  rt::ui::DataWindow* dw_list2;     // owned by tabpage_1; shares dw_list's rows
  rt::ui::CommandButton* cb_ok;     // owned by the window
  rt::ui::Toolbar* ole_1;           // owned by the window

  std::vector<std::string> trace;
  long itemchanged_answer = 0;      // what dw_list_itemchanged answers
  bool accept_inside = false;       // dw_list_itemchanged runs AcceptText itself
  long rowfocuschanging_answer = 0;
  bool saved = false;

  virtual EventResult dw_list_itemchanged(long row, Dwo dwo, const std::string& data) {
    trace.push_back("itemchanged " + std::to_string(row) + " " + dwo.name + " " + data +
                    " was=" + dw_list->GetItem(row, dwo.name).ToText());
    if (accept_inside) {
      int accepted = dw_list->AcceptText();  // before the read below, not in the same expression
      trace.push_back("inner accept " + std::to_string(accepted) +
                      " now=" + dw_list->GetItem(row, dwo.name).ToText());
    }
    return itemchanged_answer;
  }
  virtual EventResult dw_list_itemerror(long row, Dwo dwo, const std::string& data) {
    trace.push_back("itemerror " + dwo.name + " " + data);
    return std::nullopt;
  }
  virtual EventResult dw_list_rowfocuschanging(long currentrow, long newrow) {
    trace.push_back("changing " + std::to_string(currentrow) + "->" + std::to_string(newrow));
    return rowfocuschanging_answer;
  }
  virtual EventResult dw_list_rowfocuschanged(long currentrow) {
    trace.push_back("list row " + std::to_string(currentrow));
    return std::nullopt;
  }
  virtual EventResult dw_list2_rowfocuschanged(long currentrow) {
    trace.push_back("list2 row " + std::to_string(currentrow));
    return std::nullopt;
  }
  virtual EventResult dw_list_retrieveend(long rowcount) {
    trace.push_back("retrieveend " + std::to_string(rowcount));
    return 0;
  }
  virtual EventResult dw_list_clicked(int, int, long row, Dwo dwo) {
    trace.push_back("clicked " + std::to_string(row) + " " + dwo.name);
    return std::nullopt;
  }
  virtual void ue_save() {
    trace.push_back("base ue_save");
    saved = true;
  }
  virtual long ue_save_before() {
    trace.push_back("base ue_save_before");
    return 1;
  }
  virtual EventResult ue_noreturn() { return std::nullopt; }

 protected:
  explicit w_test_base(const std::string& class_name) : Window(class_name) {
    SetTitle("测试");
    tab_1 = &Add<rt::ui::Tab>("tab_1");
    tabpage_1 = &tab_1->AddPage("tabpage_1", "列表");
    dw_list = &tabpage_1->Add<rt::ui::DataWindow>("dw_list");
    dw_list2 = &tabpage_1->Add<rt::ui::DataWindow>("dw_list2");
    cb_ok = &Add<rt::ui::CommandButton>("cb_ok");
    ole_1 = &Add<rt::ui::Toolbar>("ole_1");
    dw_list->SetDataObject(LineView());
    dw_list2->ShareData(*dw_list);
    ole_1->AddTool("toolbar", "btsave", "保存", "ue_save");
    ole_1->AddTool("toolbar", "btprint", "打印", "ue_print");

    dw_list->on.itemchanged = [this](long r, Dwo d, const std::string& s) {
      return dw_list_itemchanged(r, d, s);
    };
    dw_list->on.itemerror = [this](long r, Dwo d, const std::string& s) {
      return dw_list_itemerror(r, d, s);
    };
    dw_list->on.rowfocuschanging = [this](long c, long n) { return dw_list_rowfocuschanging(c, n); };
    dw_list->on.rowfocuschanged = [this](long c) { return dw_list_rowfocuschanged(c); };
    dw_list2->on.rowfocuschanged = [this](long c) { return dw_list2_rowfocuschanged(c); };
    dw_list->on.retrieveend = [this](long n) { return dw_list_retrieveend(n); };
    dw_list->on.clicked = [this](int x, int y, long r, Dwo d) { return dw_list_clicked(x, y, r, d); };
    RegisterEvent("ue_save", [this] { ue_save(); });
    RegisterEvent("ue_save_before", [this] { return ue_save_before(); });
    RegisterEvent("ue_noreturn", [this] { return ue_noreturn(); });
  }
};

// A derived window: one override that runs its ancestor first, one that replaces it.
class w_test_child : public w_test_base {
 public:
  w_test_child() : w_test_base("w_test_child") {}

  void ue_save() override {
    w_test_base::ue_save();
    trace.push_back("child ue_save");
  }
  // Replaces the ancestor's check outright.
  long ue_save_before() override {
    trace.push_back("child ue_save_before");
    return 0;
  }
};

// An in-memory table of three lines, a headless front end, both test windows registered.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(trans.Connect(":memory:"), 0) << trans.SQLErrText;
    ASSERT_EQ(trans.ExecuteScript(
                  "CREATE TABLE t_line (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                  " name TEXT, amount REAL, status TEXT, plan_time TEXT);"
                  "INSERT INTO t_line (name, amount, status, plan_time) VALUES"
                  " ('甲', 1.5, '1', '2024-03-01 08:00:00'),"
                  " ('乙', 2, '1', NULL), ('丙', 3.25, '0', NULL);"),
              0)
        << trans.SQLErrText;
    front.on_unexpected = [this](const std::string& what) { unexpected.push_back(what); };
    auto& registry = rt::ui::WindowRegistry::Instance();
    registry.Register<w_test_base>("w_test_base");
    registry.Register<w_test_child>("w_test_child");
    rt::ui::message() = rt::ui::Message{};
  }
  void TearDown() override {
    rt::ui::WindowRegistry::Instance().CloseAll();
    front.Verify();
    EXPECT_TRUE(unexpected.empty()) << unexpected.front();
  }

  // Opens the ancestor window and retrieves its list; the trace starts empty.
  w_test_base& OpenBase(const std::string& class_name = "w_test_base") {
    auto* w = dynamic_cast<w_test_base*>(rt::ui::Open(class_name));
    EXPECT_NE(w, nullptr);
    w->dw_list->SetTransObject(trans);
    EXPECT_EQ(w->dw_list->Retrieve(), 3);
    w->trace.clear();
    return *w;
  }

  rt::Transaction trans;
  std::vector<std::string> unexpected;  // before `front`: its destructor may still report
  rt::ui::HeadlessFrontend front;
};

}  // namespace ui_test
