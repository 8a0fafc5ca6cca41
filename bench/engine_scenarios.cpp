// bench/engine_scenarios.cpp: the engine on its own: the notice list, its colours, the large bill's
// lines, their update, filter and sort over the list, the printed bill.
//
// Each engine figure stands beside the raw figure for the same select (raw_read.hpp). A view is
// made before its timed part and dropped after it, on both sides, so the timed part is the work
// itself. Under --check the engine's results are held against the raw ones.
#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "bench/raw_read.hpp"
#include "bench/report.hpp"
#include "outbound/common/bill_list.hpp"
#include "platform/dataview/data_view.hpp"
#include "platform/dataview/print_layout.hpp"
#include "platform/dataview/update_plan.hpp"
#include "platform/db/sqlite_driver.hpp"
#include "platform/db/transaction.hpp"

namespace bench {
namespace {

std::unique_ptr<rt::DataView> View(const std::string& name) {
  auto v = rt::DataView::Create(name);
  v->SetTransObject(sqlca);
  return v;
}

std::string N(long n) { return std::to_string(n); }

// The list's colour of every row, through the same call the desktop makes per painted cell.
std::vector<long> EngineColours(const rt::DataView& list) {
  std::vector<long> colours;
  colours.reserve(static_cast<size_t>(list.RowCount()));
  for (long r = 1; r <= list.RowCount(); ++r)
    colours.push_back(list.CellProperty(r, "billid", "background.color").value_or(-1));
  return colours;
}

// BEGIN IMMEDIATE, each planned statement with its values (one prepared statement per text),
// COMMIT; throws std::runtime_error when a statement fails or touches no row.
void RawRunStatements(sqlite3* db, const rt::UpdatePlan& plan) {
  RawExec(db, "BEGIN IMMEDIATE");
  std::map<std::string, sqlite3_stmt*> prepared;
  std::string fault;
  for (const rt::PlannedStatement& st : plan.statements()) {
    sqlite3_stmt*& s = prepared[st.sql];
    if (!s && sqlite3_prepare_v2(db, st.sql.c_str(), -1, &s, nullptr) != SQLITE_OK) fault = sqlite3_errmsg(db);
    if (!fault.empty()) break;
    for (size_t i = 0; i < st.params.size(); ++i) rt::db::sqlite::BindValue(s, static_cast<int>(i) + 1, st.params[i]);
    if (sqlite3_step(s) != SQLITE_DONE || sqlite3_changes(db) != 1) fault = "a planned statement did not touch its row";
    sqlite3_reset(s);
    if (!fault.empty()) break;
  }
  for (auto& [text, s] : prepared) sqlite3_finalize(s);
  RawExec(db, fault.empty() ? "COMMIT" : "ROLLBACK");
  if (!fault.empty()) throw std::runtime_error(fault);
}

}  // namespace

void RunListScenarios(Context& ctx) {
  const std::string select = rt::DataView::Create("d_outstock_list")->def().select;
  const long bills = ctx.sizes.bills;
  auto raw_read = [&] {
    Stopwatch t;
    RawRows rows = RawRead(ctx.db, select);
    double ms = t.Ms();
    if (static_cast<long>(rows.size()) != bills) ctx.Fault("raw list read " + N(static_cast<long>(rows.size())) + " rows");
    return ms;
  };
  PairedStats retrieve = RepeatPaired(ctx.runs, raw_read, [&] {
    auto list = View("d_outstock_list");
    Stopwatch t;
    long n = list->Retrieve();
    double ms = t.Ms();
    if (n != bills) ctx.Fault("list retrieve gave " + N(n) + " rows");
    return ms;
  });
  ctx.Add({"list retrieve, " + N(bills) + " rows", retrieve.engine, retrieve.raw, 1.2});

  RawRows raw_rows = RawRead(ctx.db, select);
  auto list = View("d_outstock_list");
  list->Retrieve();
  list->Modify(outbound::kListColorText);
  PairedStats colour = RepeatPaired(
      ctx.runs,
      [&] {
        Stopwatch t;
        std::vector<long> c = RawColours(raw_rows, 26, 27, kToday);
        return t.Ms();
      },
      [&] {
        Stopwatch t;
        std::vector<long> c = EngineColours(*list);
        return t.Ms();
      });
  ctx.Add({"list colour of every row", colour.engine, colour.raw});
  if (EngineColours(*list) != RawColours(raw_rows, 26, 27, kToday)) ctx.Fault("list colours differ from the rule");
  if (list->GetItemString(bills, "billid") != BillId(1) || list->GetItemString(1, "customer") != ClientOfBill(ctx.sizes, bills))
    ctx.Fault("the list's first and last rows are not the newest and oldest bill");
  list.reset();

  PairedStats both = RepeatPaired(ctx.runs, raw_read, [&] {
    auto v = View("d_outstock_list");
    Stopwatch t;
    v->Retrieve();
    v->Modify(outbound::kListColorText);
    std::vector<long> c = EngineColours(*v);
    return t.Ms();
  });
  ctx.Add({"list retrieve + colour of every row", both.engine, both.raw, 1.3});

  Stats mem_raw, mem_engine;
  long raw_bytes = PeakBytes([&] { RawRows rows = RawRead(ctx.db, select); });
  long engine_bytes = PeakBytes([&] {
    auto v = View("d_outstock_list");
    (void)v->Retrieve();
    (void)v->RowCount();  // every row read: the memory a read row takes
  });
  mem_raw.measured = raw_bytes > 0;
  mem_raw.median = mem_raw.min = mem_raw.max = static_cast<double>(raw_bytes) / static_cast<double>(bills);
  mem_engine.measured = engine_bytes > 0;
  mem_engine.median = mem_engine.min = mem_engine.max = static_cast<double>(engine_bytes) / static_cast<double>(bills);
  Line mem{"list peak memory per row", mem_engine, mem_raw, 2.0};
  mem.unit = "bytes";
  ctx.Add(mem);
}

void RunDetailScenarios(Context& ctx) {
  const std::string select = rt::DataView::Create("d_outstock_detail")->def().select;
  const std::string big = BigBill(ctx.sizes);
  const long lines = ctx.sizes.lines;
  // The raw select binds by position what the view binds by name.
  PairedStats retrieve = RepeatPaired(
      ctx.runs,
      [&] {
        Stopwatch t;
        RawRows rows = RawRead(ctx.db, select, {big});
        return t.Ms();
      },
      [&] {
        auto v = View("d_outstock_detail");
        Stopwatch t;
        long n = v->Retrieve({rt::Value::FromString(big)});
        double ms = t.Ms();
        if (n != lines) ctx.Fault("detail retrieve gave " + N(n) + " rows");
        return ms;
      });
  ctx.Add({"detail retrieve, " + N(lines) + " lines", retrieve.engine, retrieve.raw, 1.2});

  // One column changed on every line; each run writes texts of its own, so every row changes.
  int run_no = 0;
  auto raw_update = [&] {
    RawRows rows = RawRead(ctx.db, "SELECT detail_id FROM b_outstock_detail WHERE outstock_id = ?", {big});
    std::vector<std::pair<std::string, int64_t>> changes;
    for (const RawRow& r : rows) changes.emplace_back("raw " + N(++run_no), std::get<int64_t>(r[0]));
    Stopwatch t;
    RawUpdateByKey(ctx.db, "b_outstock_detail", "memo", "detail_id", changes);
    return t.Ms();
  };
  PairedStats update = RepeatPaired(ctx.runs, raw_update, [&] {
    auto v = View("d_outstock_detail");
    v->Retrieve({rt::Value::FromString(big)});
    ++run_no;
    for (long r = 1; r <= v->RowCount(); ++r) v->SetItem(r, "memo", rt::Value::FromString("engine " + N(run_no) + " " + N(r)));
    Stopwatch t;
    int rc = v->Update();
    int commit = sqlca.Commit();
    double ms = t.Ms();
    if (rc != 1 || commit != 0) {
      ctx.Fault("detail update failed: " + sqlca.SQLErrText);
      sqlca.Rollback();
    }
    return ms;
  });
  ctx.Add({"detail Update + COMMIT, " + N(lines) + " lines changed", update.engine, update.raw, 2.0});
  {
    RawRows memo = RawRead(ctx.db, "SELECT memo FROM b_outstock_detail WHERE outstock_id = ? ORDER BY detail_id DESC LIMIT 1", {big});
    if (memo.size() != 1 || std::get<std::string>(memo[0][0]) != "engine " + N(run_no) + " " + N(lines))
      ctx.Fault("the engine's update did not store the last line's memo");
  }
  // What SQLite itself takes for the statements the engine runs (the WHERE holds the key and
  // every updatable value as read): the same texts and values, prepared once each, run raw.
  Stats same_sql = Repeat(ctx.runs, [&] {
    auto v = View("d_outstock_detail");
    v->Retrieve({rt::Value::FromString(big)});
    ++run_no;
    for (long r = 1; r <= v->RowCount(); ++r) v->SetItem(r, "memo", rt::Value::FromString("same " + N(run_no) + " " + N(r)));
    rt::UpdatePlan plan = rt::UpdatePlan::Build(v->def(), v->row_set());
    Stopwatch t;
    RawRunStatements(ctx.db, plan);
    return t.Ms();
  });
  ctx.Add({"  the same statements run raw", same_sql, update.raw});

  // Every line deleted from the front, as the order copy does, then as many inserted and filled.
  auto replace = [&](const std::string& bill, long count) {
    return Repeat(ctx.runs, [&, bill, count] {
      auto v = View("d_outstock_detail");
      v->Retrieve({rt::Value::FromString(bill)});
      Stopwatch t;
      for (long n = v->RowCount(); n > 0; --n) v->DeleteRow(1);
      for (long i = 1; i <= count; ++i) {
        long r = v->InsertRow(0);
        v->SetItem(r, "materiel_code", rt::Value::FromString("M00001"));
        v->SetItem(r, "amount_plan", rt::Value::FromLong(i));
      }
      double ms = t.Ms();
      if (v->DeletedCount() != count || v->RowCount() != count) ctx.Fault("replacing lines left the wrong counts");
      return ms;
    });
  };
  Stats one = replace(big, lines);
  Stats ten = replace(BigBill10(ctx.sizes), 10 * lines);
  ctx.Add({"delete and replace " + N(lines) + " lines", one, {}});
  Stats linear = one;
  linear.median *= 10;
  // Against ten times the smaller case: a ratio near 1 is linear growth.
  ctx.Add({"delete and replace " + N(10 * lines) + " lines vs 10 x", ten, linear, 1.5});
}

void RunFilterSortScenarios(Context& ctx) {
  auto list = View("d_outstock_list");
  list->Retrieve();
  const std::string client = ClientId(7);
  RawRows raw_rows = RawRead(ctx.db, list->def().select);
  Stats raw_filter = Repeat(ctx.runs, [&] {
    Stopwatch t;
    std::vector<const RawRow*> shown, hidden;
    for (const RawRow& r : raw_rows) (std::get<std::string>(r[2]) == client ? shown : hidden).push_back(&r);
    return t.Ms();
  });
  Stats filter = Repeat(ctx.runs, [&] {
    list->SetFilter("");
    list->Filter();
    Stopwatch t;
    list->SetFilter("customer = '" + client + "'");
    list->Filter();
    return t.Ms();
  });
  long want = 0;
  for (long i = 1; i <= ctx.sizes.bills; ++i) want += ClientOfBill(ctx.sizes, i) == client ? 1 : 0;
  if (list->RowCount() != want || list->FilteredCount() != ctx.sizes.bills - want) ctx.Fault("the filter kept the wrong rows");
  ctx.Add({"filter of " + N(ctx.sizes.bills) + " rows", filter, raw_filter, 0, 50});
  list->SetFilter("");
  list->Filter();

  Stats raw_sort = Repeat(ctx.runs, [&] {
    std::vector<const RawRow*> order;
    for (const RawRow& r : raw_rows) order.push_back(&r);
    Stopwatch t;
    std::stable_sort(order.begin(), order.end(), [](const RawRow* a, const RawRow* b) {
      const auto& ca = std::get<std::string>((*a)[2]);
      const auto& cb = std::get<std::string>((*b)[2]);
      if (ca != cb) return ca < cb;
      return std::get<std::string>((*a)[0]) < std::get<std::string>((*b)[0]);
    });
    return t.Ms();
  });
  Stats sort = Repeat(ctx.runs, [&] {
    list->SetSort("billid D");
    list->Sort();
    Stopwatch t;
    list->SetSort("customer A, billid A");
    list->Sort();
    return t.Ms();
  });
  if (list->GetItemString(1, "customer") != ClientId(1) || list->GetItemString(list->RowCount(), "customer") != ClientId(ctx.sizes.clients))
    ctx.Fault("the sort left the wrong rows first and last");
  ctx.Add({"sort of " + N(ctx.sizes.bills) + " rows", sort, raw_sort, 0, 50});
}

void RunPrintScenario(Context& ctx) {
  auto view = View("d_print_outstock");
  view->Retrieve({rt::Value::FromString(BigBill(ctx.sizes))});
  if (view->RowCount() != ctx.sizes.lines) ctx.Fault("the printed bill has " + N(view->RowCount()) + " lines");
  size_t pages = 0;
  Stats layout = Repeat(ctx.runs, [&] {
    Stopwatch t;
    rt::PageModel m = rt::LayoutPages(*view, "landscape");
    double ms = t.Ms();
    pages = m.pages.size();
    return ms;
  });
  if (pages < 1) ctx.Fault("the printed bill of " + N(ctx.sizes.lines) + " lines has " + N(static_cast<long>(pages)) + " pages");
  ctx.Add({"print layout of " + N(ctx.sizes.lines) + " lines", layout, {}, 0, 50});
}

}  // namespace bench
