// tests/outbound/workflow/clerk.cpp: the clerk's visits to the six workflow windows, and the
// voids that end a run.
#include "clerk.hpp"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/frame/w_bill.hpp"
#include "host/functions/globals.hpp"
#include "host/menu/m_main.hpp"
#include "outbound/complete/w_complete_outstock.hpp"
#include "outbound/confirm/w_commit_outstock.hpp"
#include "outbound/notice/w_outstock.hpp"
#include "outbound/picking/w_picking_outstock.hpp"
#include "outbound/prepare/w_prepare_outstock.hpp"
#include "outbound/query/w_query_outstock.hpp"
#include "outbound/space/w_selectspace.hpp"
#include "outbound/space/w_space_select_outstock.hpp"
#include "outbound/space/w_split.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/convert.hpp"
#include "platform/ui/headless.hpp"
#include "platform/ui/registry.hpp"
#include "platform/ui/toolbar.hpp"
#include "warehouse.hpp"

namespace workflow {

namespace {

using rt::ui::DataWindow;
using rt::ui::HeadlessFrontend;

// The bills stored in one of two statuses (give one twice for one), by id.
std::vector<std::string> BillsIn(const char* status, const char* or_status = nullptr) {
  std::vector<std::vector<rt::Value>> rows;
  (void)sqlca.Query("SELECT billid FROM b_outstock WHERE status IN (?, ?) ORDER BY billid",
              {rt::Value::FromString(status), rt::Value::FromString(or_status ? or_status : status)},
              {rt::ColumnType{rt::Type::String}}, rows);
  std::vector<std::string> ids;
  for (const auto& r : rows) ids.push_back(r[0].ToText());
  return ids;
}

std::string StoredStatus(const std::string& billid) {
  rt::Value status = rt::Value::Null(rt::Type::String);
  (void)sqlca.SelectInto("SELECT status FROM b_outstock WHERE billid = ?",
                   {rt::Value::FromString(billid)}, {&status});
  return status.IsNull() ? "" : status.ToText();
}

long LineCount(const std::string& billid) {
  rt::Value n = rt::Value::FromLong(0);
  (void)sqlca.SelectInto("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = ?",
                   {rt::Value::FromString(billid)}, {&n});
  return n.IsNull() ? 0 : static_cast<long>(n.AsLong());
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  std::string s = text;
  if (s.size() > 2 && s.substr(s.size() - 2) == ".0") s.resize(s.size() - 2);
  return s;
}

double Amount(DataWindow& dw, long row, const std::string& column) {
  rt::Value v = dw.GetItem(row, column);
  return v.IsNull() ? 0 : std::stod(v.AsDecimal().ToString());
}

}  // namespace

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Notice: return "notice";
    case Kind::Prepare: return "prepare";
    case Kind::Pick: return "pick";
    case Kind::Commit: return "commit";
    case Kind::Complete: return "complete";
    case Kind::Reverse: return "reverse";
    case Kind::kCount: break;
  }
  return "?";
}

std::string Action::Text() const {
  return std::string("{") + KindName(kind) + ", program " + std::to_string(program) +
         (meanwhile ? " meanwhile" : "") + ", pick " +
         std::to_string(pick) + ", seed " + std::to_string(seed) +
         (fault ? ", failing at statement " + std::to_string(fault) : "") +
         (between ? ", between statements from " + std::to_string(between) : "") + "}";
}

Clerk::Clerk(HeadlessFrontend& ui) : ui_(ui), previous_unexpected_(ui.on_unexpected) {
  ui_.on_unexpected = [this](const std::string& what) { problems_ += "front end: " + what + "\n"; };
  ui_.answer_any = [this](const std::string&, const std::string& text, rt::ui::Buttons buttons) {
    // The other program would wait on this box for the write lock.
    if (sqlca.InTransaction()) problems_ += "a box waited with the write lock held: " + text + "\n";
    if (buttons != rt::ui::Buttons::OK && on_question) {
      std::function<void()> run = std::move(on_question);
      on_question = nullptr;
      run();
    }
    switch (buttons) {
      case rt::ui::Buttons::OK: return 1;
      default: if (sweeping_) return 1; break;
    }
    switch (buttons) {
      case rt::ui::Buttons::OK: return 1;
      case rt::ui::Buttons::OKCancel:
      case rt::ui::Buttons::YesNo: return Chance(85) ? 1 : 2;
      case rt::ui::Buttons::YesNoCancel: return 1 + static_cast<int>(Below(3));
    }
    return 1;
  };
  InstallScripts();
}

Clerk::~Clerk() {
  ui_.answer_any = nullptr;
  ui_.on_unexpected = previous_unexpected_;
}

void Clerk::InstallScripts() {
  ui_.OnModal("w_selectspace", [this](rt::ui::Window& window) {
    auto& w = dynamic_cast<w_selectspace&>(window);
    const long rows = w.dw_list->RowCount();
    if (rows > 0 && Chance(85)) ui_.DoubleClickRow(*w.dw_list, 1 + Below(rows), "id");
    if (w.is_open()) ui_.Click(*w.cb_close);
  });
  ui_.OnModal("w_space_select_outstock", [this](rt::ui::Window& window) {
    auto& w = dynamic_cast<w_space_select_outstock&>(window);
    const long rows = w.dw_select_space->RowCount();
    if (rows > 0 && Chance(85)) {
      ui_.ClickRow(*w.dw_select_space, 1 + Below(rows));
      if (w.cb_1->enabled()) ui_.Click(*w.cb_1);
    }
    if (w.is_open()) ui_.Click(*w.cb_close);
  });
  ui_.OnModal("w_split", [this](rt::ui::Window& window) {
    auto& w = dynamic_cast<w_split&>(window);
    const double amount = std::stod(w.idec_amount.ToString());
    const double weight = w.idec_weight ? std::stod(w.idec_weight->ToString()) : 10.0;
    // Mostly a part of the line; now and then all of it or more, which the dialog refuses.
    const double share = Chance(85) ? (1 + Below(9)) / 10.0 : 1 + Below(2) / 2.0;
    ui_.TypeInto(*w.em_amount, Number(amount * share));
    if (Chance(70)) ui_.TypeInto(*w.em_weight, Number(weight * share));
    const uint32_t button = Below(10);
    ui_.Click(button < 4 ? *w.cb_1 : button < 8 ? *w.cb_split : *w.cb_cancel);
    if (w.is_open()) ui_.Click(*w.cb_cancel);
  });
}

namespace {

// Opens the window from the frame menu, or answers the one already open.
template <class T>
T* Window(HeadlessFrontend& ui, const std::string& item, const std::string& class_name) {
  if (T* open = rt::ui::FindOpenAs<T>(class_name)) return open;
  rt::ui::MenuItem* entry = m_main().Item(item);
  if (entry == nullptr || !entry->enabled()) return nullptr;
  ui.ChooseMenuItem(*entry);
  return rt::ui::FindOpenAs<T>(class_name);
}

bool ToolOn(w_bill& w, const std::string& tool) {
  auto* t = w.ole_1->Tool(tool);
  return t != nullptr && t->enabled() && t->visible();
}

std::string HeadBill(w_bill& w) {
  return w.dw_head->RowCount() >= 1 ? w.dw_head->GetItemString(1, "billid") : "";
}

}  // namespace

namespace {

// What the running action arms around its command's press (Clerk::Run sets it).
struct PressHooks {
  uint32_t fault = 0;
  uint32_t between_at = 0;
  std::function<void()> between;
};
PressHooks hooks;

// At every statement from the armed one on: the first that finds no write lock held runs the
// other program's action, once.
void BetweenStatements() {
  if (sqlca.InTransaction()) {
    sqlca.ArmFault(1, rt::FaultAction::Call, BetweenStatements);
    return;
  }
  std::function<void()> run = std::move(hooks.between);
  hooks.between = nullptr;
  if (run) run();
}

// Arms the action's injected failure or the other program's turn for the press alone, so the
// clerk's own visits and the checks after it run as ever.
void ArmPress() {
  if (hooks.fault > 0) {
    sqlca.ArmFault(hooks.fault, rt::FaultAction::Fail);
  } else if (hooks.between_at > 0 && hooks.between) {
    sqlca.ArmFault(hooks.between_at, rt::FaultAction::Call, BetweenStatements);
  }
}

}  // namespace

Outcome Clerk::Run(const Action& a) {
  rng_.seed(a.seed);
  problems_.clear();
  ui_.ClearLog();
  hooks.fault = a.fault;
  hooks.between_at = between_at;
  hooks.between = std::move(between_statements);
  between_statements = nullptr;
  between_at = 0;
  Outcome out;
  switch (a.kind) {
    case Kind::Notice: out = Notice(a); break;
    case Kind::Prepare: out = Prepare(a); break;
    case Kind::Pick: out = Pick(a); break;
    case Kind::Commit: out = Commit(a); break;
    case Kind::Complete: out = Complete(a); break;
    case Kind::Reverse: out = Reverse(a); break;
    case Kind::kCount: break;
  }
  sqlca.DisarmFault();
  hooks = {};
  if (sqlca.InTransaction()) {
    problems_ += "a transaction was left open after " + out.what + "\n";
    sqlca.Rollback();
  }
  out.problems = problems_;
  if (std::getenv("WMS_WORKFLOW_TRACE") != nullptr) {
    for (const auto& e : ui_.events()) out.log += "    " + e + "\n";
  }
  return out;
}

namespace {

// The clerk's way to a bill: maybe reload the list, go to the detail page, click the bill when
// the list shows it (reloading first, now and then, when it does not), else now and then another
// row; the page may keep what it showed, however stale.
// Answers whether the page shows the bill aimed at.
bool Visit(HeadlessFrontend& ui, w_bill& w, const std::vector<std::string>& eligible,
           uint32_t pick, uint32_t chance) {
  auto roll = [&chance](uint32_t percent) {
    const bool yes = chance % 100 < percent;
    chance /= 100;
    return yes;
  };
  if (roll(60) && ToolOn(w, "btquery")) ui.PressTool(*w.ole_1, "btquery");
  ui.SelectTab(*w.tab_1, 2);
  auto find = [&]() -> long {
    if (eligible.empty()) return 0;
    const std::string& target = eligible[pick % eligible.size()];
    for (long r = 1; r <= w.dw_list2->RowCount(); ++r) {
      if (w.dw_list2->GetItemString(r, "billid") == target) return r;
    }
    return 0;
  };
  long row = find();
  if (row == 0 && roll(60) && ToolOn(w, "btquery")) {
    ui.PressTool(*w.ole_1, "btquery");
    row = find();
  }
  const long rows = w.dw_list2->RowCount();
  if (row == 0 && rows > 0 && roll(50)) row = 1 + static_cast<long>(chance % rows);
  if (row > 0) ui.ClickRow(*w.dw_list2, row, "billid");
  return !eligible.empty() && HeadBill(w) == eligible[pick % eligible.size()];
}

}  // namespace

// ---- commands ----

namespace {

struct Press {
  std::string tool, name, billid;
  std::string status_before;  // stored when pressed
  bool pressed = false;
  bool had_edits = false;
  size_t boxes = 0, events = 0;  // logged before the press
};

bool Edited(w_bill& w) {
  for (DataWindow* dw : {w.dw_head, w.dw_detail}) {
    if (dw->HasView() && dw->ModifiedCount() + dw->DeletedCount() > 0) return true;
  }
  return false;
}

// A new bill has its id only once saved.
Press PressCommand(HeadlessFrontend& ui, w_bill& w, const std::string& tool,
                   const std::string& name, bool new_bill = false) {
  Press p{tool, name, HeadBill(w)};
  if ((p.billid.empty() && !new_bill) || !ToolOn(w, tool)) return p;
  p.pressed = true;
  p.status_before = StoredStatus(p.billid);
  p.had_edits = Edited(w);
  p.boxes = ui.boxes().size();
  p.events = ui.events().size();
  ArmPress();
  ui.PressTool(*w.ole_1, tool);
  sqlca.DisarmFault();
  if (new_bill) p.billid = HeadBill(w);
  return p;
}

// A save must have stored; a status command must have moved the stored status into `moved_to`.
Outcome Judge(const Press& p, w_bill& w, const std::string& moved_to, Untouched untouched) {
  Outcome out;
  if (!p.pressed) return out;
  out.command = p.name;
  out.what = p.name + " " + p.billid;
  out.untouched = untouched;
  out.billid = p.billid;
  out.moved_to = moved_to;
  out.had_edits = p.had_edits;
  out.boxes_at_press = p.boxes;
  out.events_at_press = p.events;
  if (moved_to.empty()) {
    out.refused = !w.ib_save_success;
  } else {
    // A bill already where the command would take it cannot be moved there again.
    const std::string after = StoredStatus(p.billid);
    const bool was_there = !p.status_before.empty() && moved_to.find(p.status_before) != std::string::npos;
    out.refused = was_there || after.empty() || moved_to.find(after) == std::string::npos;
  }
  return out;
}

}  // namespace

// The spaces holding stock of the line's material, as the clerk knows them.
static std::vector<std::string> SpacesOf(DataWindow& dw, long row) {
  std::vector<std::vector<rt::Value>> rows;
  (void)sqlca.Query("SELECT space_id FROM b_stock_sum WHERE materiel_code = ? ORDER BY stock_id",
              {dw.GetItem(row, "materiel_code")}, {rt::ColumnType{rt::Type::String}}, rows);
  std::vector<std::string> spaces;
  for (const auto& r : rows) spaces.push_back(r[0].ToText());
  return spaces;
}

// A space chosen from the stock, typed whole (mostly one holding the material), typed as a part
// (the space chooser settles it), or typed wrong.
static void EditSpace(HeadlessFrontend& ui, DataWindow& dw, long row, uint32_t how,
                      uint32_t which) {
  if (how < 55) {
    ui.DoubleClickRow(dw, row, "space_id");
    return;
  }
  if (!HeadlessFrontend::CanTypeInto(dw, row, "space_id")) return;
  const auto& texts = SpaceTexts();
  const size_t whole = 10;  // the first ten are whole ids, the rest parts or no space
  std::string text;
  if (how < 80) {
    std::vector<std::string> holding = SpacesOf(dw, row);
    text = holding.empty() ? texts[which % whole] : holding[which % holding.size()];
  } else if (how < 90) {
    text = texts[which % whole];
  } else {
    text = texts[whole + which % (texts.size() - whole)];
  }
  ui.TypeInto(dw, row, "space_id", text);
}

static void Split(HeadlessFrontend& ui, DataWindow& dw, long row) {
  ui.ClickRow(dw, row, "memo");
  if (dw.GetRow() == row) ui.PressKey(dw, 83, 2);
}

Outcome Clerk::Notice(const Action& a) {
  auto* w = Window<w_outstock>(ui_, "m_出库通知", "w_outstock");
  if (w == nullptr) return {};
  if (Chance(70)) {
    // A new notice from an order.
    std::vector<std::vector<rt::Value>> rows;
    (void)sqlca.Query("SELECT billid FROM b_outorder ORDER BY billid", {},
                {rt::ColumnType{rt::Type::String}}, rows);
    if (rows.empty()) return {};
    const std::string order = rows[a.pick % rows.size()][0].ToText();
    ui_.Focus(*w->dw_head);
    if (!ToolOn(*w, "btadd")) return {};
    ui_.PressTool(*w->ole_1, "btadd");
    if (w->dw_head->RowCount() != 1 || !HeadlessFrontend::Offers(*w->dw_head, "order_id", order)) {
      return {};
    }
    ui_.Choose(*w->dw_head, 1, "order_id", order);
    ui_.Choose(*w->dw_head, 1, "pick_type", Chance(50) ? "自提" : "送货");
    for (long r = 1; r <= w->dw_detail->RowCount(); ++r) {
      if (Chance(30) && HeadlessFrontend::CanTypeInto(*w->dw_detail, r, "amount_plan")) {
        ui_.TypeInto(*w->dw_detail, r, "amount_plan", Number(1 + Below(40)));
      }
    }
    Press p = PressCommand(ui_, *w, "btsave", "new notice", true);
    return Judge(p, *w, "", Untouched::Everything);
  }
  Visit(ui_, *w, BillsIn("1"), a.pick, Below(1000000000));
  const uint32_t command = Below(100);
  if (command < 40) {
    return Judge(PressCommand(ui_, *w, "btblankout", "void notice"), *w, "0",
                 Untouched::Everything);
  }
  if (command < 55) {
    // Delete the bill (head current) or one of its lines.
    const bool line = w->dw_detail->RowCount() > 0 && Chance(50);
    if (line) {
      ui_.ClickRow(*w->dw_detail, 1 + static_cast<long>(Below(w->dw_detail->RowCount())), "memo");
    } else {
      ui_.Focus(*w->dw_head);
    }
    const std::string billid = HeadBill(*w);
    const long lines_before = LineCount(billid);
    Press p = PressCommand(ui_, *w, "btdelete", line ? "delete notice line" : "delete notice");
    Outcome out;
    if (!p.pressed) return out;
    out.command = p.name;
    out.what = p.name + " " + billid;
    out.billid = billid;
    out.boxes_at_press = p.boxes;
    out.events_at_press = p.events;
    out.refused = line ? LineCount(billid) != lines_before - 1 : !StoredStatus(billid).empty();
    return out;
  }
  for (long r = 1; r <= w->dw_detail->RowCount(); ++r) {
    if (Chance(40) && HeadlessFrontend::CanTypeInto(*w->dw_detail, r, "amount_plan")) {
      ui_.TypeInto(*w->dw_detail, r, "amount_plan", Number(1 + Below(40)));
    }
  }
  return Judge(PressCommand(ui_, *w, "btsave", "save notice"), *w, "", Untouched::Everything);
}

Outcome Clerk::Prepare(const Action& a) {
  auto* w = Window<w_prepare_outstock>(ui_, "m_出库准备", "w_prepare_outstock");
  if (w == nullptr) return {};
  // Off the bill aimed at, the clerk mostly leaves it; now and then acts on what is shown.
  if (!Visit(ui_, *w, BillsIn("1"), a.pick, Below(1000000000)) && Chance(70)) return {};
  if (HeadBill(*w).empty()) return {};
  const uint32_t command = Below(100);
  if (command < 12) {
    return Judge(PressCommand(ui_, *w, "btblankout", "void prepared"), *w, "0",
                 Untouched::Everything);
  }
  for (long r = 1; r <= w->dw_detail->RowCount(); ++r) {
    const bool spaced = !rt::ui::Trim(w->dw_detail->GetItemString(r, "space_id")).empty();
    if (Chance(spaced ? 10 : 95)) EditSpace(ui_, *w->dw_detail, r, Below(100), Below(1000));
    if (Chance(12)) Split(ui_, *w->dw_detail, r);
    if (Chance(12) && HeadlessFrontend::CanTypeInto(*w->dw_detail, r, "amount_plan")) {
      ui_.TypeInto(*w->dw_detail, r, "amount_plan", Number(1 + Below(30)));
    }
  }
  if (command < 45) {
    return Judge(PressCommand(ui_, *w, "btsave", "save prepared"), *w, "", Untouched::Everything);
  }
  return Judge(PressCommand(ui_, *w, "btconfirm", "confirm prepared"), *w, "2",
               Untouched::Everything);
}

Outcome Clerk::Pick(const Action& a) {
  auto* w = Window<w_picking_outstock>(ui_, "m_出库拣货", "w_picking_outstock");
  if (w == nullptr) return {};
  // Off the bill aimed at, the clerk mostly leaves it; now and then acts on what is shown.
  if (!Visit(ui_, *w, BillsIn("2"), a.pick, Below(1000000000)) && Chance(70)) return {};
  if (HeadBill(*w).empty()) return {};
  const uint32_t command = Below(100);
  if (command < 12) {
    return Judge(PressCommand(ui_, *w, "btblankout", "void picked"), *w, "0",
                 Untouched::Everything);
  }
  DataWindow& head = *w->dw_head;
  if (Chance(90) && HeadlessFrontend::Offers(head, "sort_man", "E1") &&
      HeadlessFrontend::CanTypeInto(head, 1, "sort_man")) {
    ui_.Choose(head, 1, "sort_man", Chance(50) ? "E1" : "E2");
  }
  if (Chance(90) && HeadlessFrontend::CanTypeInto(head, 1, "sort_time")) {
    ui_.TypeInto(head, 1, "sort_time", "2026-07-03 09:00");
  }
  DataWindow& lines = *w->dw_detail;
  for (long r = 1; r <= lines.RowCount(); ++r) {
    if (Chance(25)) EditSpace(ui_, lines, r, Below(100), Below(1000));
    if (Chance(15) && HeadlessFrontend::CanTypeInto(lines, r, "batch_no")) {
      if (rt::DataView* batches = lines.GetChild("batch_no"); batches && batches->RowCount() > 0) {
        const std::string batch =
            batches->GetItemString(1 + static_cast<long>(Below(batches->RowCount())), "batch_no");
        if (HeadlessFrontend::Offers(lines, "batch_no", batch)) ui_.Choose(lines, r, "batch_no", batch);
      }
    }
    if (Chance(10)) Split(ui_, lines, r);
    if (Chance(90) && HeadlessFrontend::CanTypeInto(lines, r, "amount_fact")) {
      const double plan = Amount(lines, r, "amount_plan");
      const uint32_t how = Below(100);
      const double fact = how < 65 ? plan : how < 90 ? plan * (1 + Below(9)) / 10.0
                                   : how < 96 ? plan + 1 : 0;
      ui_.TypeInto(lines, r, "amount_fact", Number(fact));
    }
    // Now and then a weighed or measured figure of its own, short or over.
    for (const char* column : {"weight_fact", "volume_fact"}) {
      if (Chance(8) && HeadlessFrontend::CanTypeInto(lines, r, column)) {
        ui_.TypeInto(lines, r, column, Number(Amount(lines, r, column) * (5 + Below(7)) / 10.0));
      }
    }
  }
  if (command < 45) {
    return Judge(PressCommand(ui_, *w, "btsave", "save picked"), *w, "", Untouched::Everything);
  }
  return Judge(PressCommand(ui_, *w, "btconfirm", "confirm picked"), *w, "34",
               Untouched::Everything);
}

Outcome Clerk::Commit(const Action& a) {
  auto* w = Window<w_commit_outstock>(ui_, "m_出库确认", "w_commit_outstock");
  if (w == nullptr) return {};
  // Off the bill aimed at, the clerk mostly leaves it; now and then acts on what is shown.
  if (!Visit(ui_, *w, BillsIn("3"), a.pick, Below(1000000000)) && Chance(70)) return {};
  if (HeadBill(*w).empty()) return {};
  if (Chance(30)) {
    return Judge(PressCommand(ui_, *w, "btblankout", "void committed"), *w, "0",
                 Untouched::Everything);
  }
  DataWindow& lines = *w->dw_detail;
  for (long r = 1; r <= lines.RowCount(); ++r) {
    if (!HeadlessFrontend::CanTypeInto(lines, r, "amount_plan")) continue;
    if (Chance(75)) {
      // The plan brought in line with what was picked.
      for (const char* q : {"amount", "weight", "volume"}) {
        const std::string plan = std::string(q) + "_plan", fact = std::string(q) + "_fact";
        if (HeadlessFrontend::CanTypeInto(lines, r, plan) && (q[0] == 'a' || Chance(90))) {
          rt::Value v = lines.GetItem(r, fact);
          ui_.TypeInto(lines, r, plan, v.IsNull() ? "" : v.AsDecimal().Normalized().ToString());
        }
      }
    } else if (Chance(30)) {
      ui_.TypeInto(lines, r, "amount_plan", Number(1 + Below(30)));
    }
    // Another unit: no stock is kept in it, so its lock cannot move there.
    for (const char* column : {"unit_id", "unit_status"}) {
      if (Chance(4) && HeadlessFrontend::CanTypeInto(lines, r, column) &&
          HeadlessFrontend::Offers(lines, column, "U2")) {
        ui_.Choose(lines, r, column, "U2");
      }
    }
  }
  Press p = PressCommand(ui_, *w, "btconfirm", "confirm for the client");
  // A refused confirm stores the bill back as picked, with the clerk's edits and their locks,
  // unless that save fails too.
  return Judge(p, *w, "4", w->ib_save_success ? Untouched::Nothing : Untouched::Everything);
}

Outcome Clerk::Complete(const Action& a) {
  auto* w = Window<w_complete_outstock>(ui_, "m_出库完成", "w_complete_outstock");
  if (w == nullptr) return {};
  // Off the bill aimed at, the clerk mostly leaves it; now and then acts on what is shown.
  if (!Visit(ui_, *w, BillsIn("3", "4"), a.pick, Below(1000000000)) && Chance(70)) return {};
  if (HeadBill(*w).empty()) return {};
  if (Chance(15)) {
    return Judge(PressCommand(ui_, *w, "btblankout", "void completed"), *w, "0",
                 Untouched::Everything);
  }
  if (Chance(90) && HeadlessFrontend::CanTypeInto(*w->dw_head, 1, "out_time")) {
    ui_.TypeInto(*w->dw_head, 1, "out_time", "2026-07-03 10:15");
  }
  // A failed completion stores the bill as confirmed with its head: the stock and the lines
  // must stay as they were.
  return Judge(PressCommand(ui_, *w, "btconfirm", "complete"), *w, "9", Untouched::StockAndLines);
}

Outcome Clerk::Reverse(const Action& a) {
  auto* w = Window<w_query_outstock>(ui_, "m_出库查询", "w_query_outstock");
  if (w == nullptr) return {};
  if (!Visit(ui_, *w, BillsIn("9"), a.pick, Below(1000000000)) && Chance(70)) return {};
  if (HeadBill(*w).empty()) return {};
  if (Chance(20)) {
    // A memo on the bill shown, whatever its status, saved.
    if (HeadlessFrontend::CanTypeInto(*w->dw_head, 1, "memo")) {
      ui_.TypeInto(*w->dw_head, 1, "memo", "备注" + std::to_string(Below(100)));
    }
    if (w->dw_detail->RowCount() > 0 && HeadlessFrontend::CanTypeInto(*w->dw_detail, 1, "memo")) {
      ui_.TypeInto(*w->dw_detail, 1, "memo", "明细" + std::to_string(Below(100)));
    }
    return Judge(PressCommand(ui_, *w, "btsave", "save memo"), *w, "", Untouched::Everything);
  }
  // The entitled user mostly; now and then a clerk, who is refused.
  const bool entitled = Chance(85);
  gs_user_id = entitled ? "boss" : "clerk1";
  Press p = PressCommand(ui_, *w, "btconfirm", entitled ? "reverse" : "reverse unentitled");
  gs_user_id = "clerk1";
  Outcome out = Judge(p, *w, "4", Untouched::Everything);
  // With other programs writing meanwhile the stored status may be another's reversal: the
  // judge of what this program's own connection committed (judge.hpp) checks it there.
  if (p.pressed && !entitled && !out.refused && !others_write_meanwhile) {
    problems_ += "a clerk not entitled reversed " + p.billid + "\n";
  }
  return out;
}

namespace {

// Voids every bill the window lists, answering yes; the bills that stay listed.
template <class T>
std::string VoidListed(HeadlessFrontend& ui, const std::string& item, const std::string& name) {
  T* w = Window<T>(ui, item, name);
  if (w == nullptr) return name + " did not open\n";
  std::string stuck;
  if (ToolOn(*w, "btquery")) ui.PressTool(*w->ole_1, "btquery");
  ui.SelectTab(*w->tab_1, 2);
  for (int guard = 0; w->dw_list2->RowCount() > 0 && guard < 1000; ++guard) {
    const std::string billid = w->dw_list2->GetItemString(1, "billid");
    ui.ClickRow(*w->dw_list2, 1, "billid");
    if (HeadBill(*w) == billid && ToolOn(*w, "btblankout")) ui.PressTool(*w->ole_1, "btblankout");
    if (StoredStatus(billid) != "0") {
      stuck += billid + " (status " + StoredStatus(billid) + ") could not be voided in " + name +
               "\n";
      break;
    }
    if (ToolOn(*w, "btquery")) ui.PressTool(*w->ole_1, "btquery");
  }
  return stuck;
}

}  // namespace

std::string Clerk::VoidEverything() {
  problems_.clear();
  ui_.ClearLog();
  sweeping_ = true;
  std::string stuck = VoidListed<w_complete_outstock>(ui_, "m_出库完成", "w_complete_outstock") +
                      VoidListed<w_commit_outstock>(ui_, "m_出库确认", "w_commit_outstock") +
                      VoidListed<w_picking_outstock>(ui_, "m_出库拣货", "w_picking_outstock") +
                      VoidListed<w_prepare_outstock>(ui_, "m_出库准备", "w_prepare_outstock");
  sweeping_ = false;
  if (stuck.empty()) {
    std::vector<std::vector<rt::Value>> rows;
    (void)sqlca.Query("SELECT billid || ' ' || status FROM b_outstock b WHERE status IN ('2', '3', '4') "
                "OR (status = '1' AND EXISTS (SELECT 1 FROM b_outorder o WHERE o.billid = b.order_id)) "
                "ORDER BY billid",
                {}, {rt::ColumnType{rt::Type::String}}, rows);
    for (const auto& r : rows) stuck += "left after voiding every listed bill: " + r[0].ToText() + "\n";
  }
  if (sqlca.InTransaction()) {
    stuck += "a transaction was left open by the voids\n";
    sqlca.Rollback();
  }
  return stuck + problems_;
}

std::string VoidEveryBillAndCheck(Clerk& clerk, const std::map<long, std::string>& seeded) {
  std::string stuck = clerk.VoidEverything();
  stuck += CheckStock(seeded);  // after the voids, in this order
  stuck += LocksLeft();
  return stuck;
}

}  // namespace workflow
