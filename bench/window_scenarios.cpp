// bench/window_scenarios.cpp: the clerk's actions in the notice window, through its headless form:
// open it (the list shown), load the large bill, choose the large order, save the new notice.
//
// The headless front end stands in for the screen; "shown" means retrieved and the colours of
// one screenful of rows read, as the desktop paints them. A box nobody expected is a fault.
// Each save's bill is deleted again afterwards (untimed), so every run starts from the same data.
#include <algorithm>

#include "bench/raw_read.hpp"
#include "bench/report.hpp"
#include "outbound/notice/w_outstock.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/headless.hpp"
#include "platform/ui/registry.hpp"

namespace bench {
namespace {

constexpr long kScreenRows = 40;

std::string N(long n) { return std::to_string(n); }

w_outstock* OpenNotice() { return dynamic_cast<w_outstock*>(rt::ui::Open("w_outstock")); }

void ShowScreenful(rt::ui::DataWindow& list) {
  for (long r = 1; r <= kScreenRows && list.HasRow(r); ++r)
    for (const auto& col : list.view().def().columns)
      if (col.visible) (void)list.view().CellProperty(r, col.name, "background.color");
}

}  // namespace

void RunNoticeWindowScenarios(Context& ctx) {
  rt::ui::HeadlessFrontend ui;
  ui.on_unexpected = [&ctx](const std::string& what) { ctx.Fault("notice window: " + what); };
  const long lines = ctx.sizes.lines;

  Stats open = Repeat(ctx.runs, [&] {
    Stopwatch t;
    w_outstock* w = OpenNotice();
    if (w) ShowScreenful(*w->dw_list1);
    double ms = t.Ms();
    if (!w || w->dw_list1->RowCount() != ctx.sizes.bills) ctx.Fault("the opened window lists the wrong bills");
    rt::ui::WindowRegistry::Instance().CloseAll();
    return ms;
  });
  Stats raw_read = Repeat(ctx.runs, [&] {
    Stopwatch t;
    RawRows rows = ctx.Raw(rt::DataView::Create("d_outstock_list")->def().select);
    return t.Ms();
  });
  ctx.Add({"open the notice window, list shown", open, raw_read, 0, 300});

  w_outstock* w = OpenNotice();
  if (!w) {
    ctx.Fault("the notice window does not open");
    return;
  }
  ui.SelectTab(*w->tab_1, 2);
  Stats load = Repeat(ctx.runs, [&] {
    ui.ClickRow(*w->dw_list2, 3, "billid");  // a bill without lines, so the next click loads
    Stopwatch t;
    ui.ClickRow(*w->dw_list2, 1, "billid");
    double ms = t.Ms();
    if (w->dw_detail->RowCount() != lines) ctx.Fault("the large bill loaded " + N(w->dw_detail->RowCount()) + " lines");
    return ms;
  });
  ctx.Add({"load the " + N(lines) + "-line bill", load, {}, 0, 50});
  rt::ui::WindowRegistry::Instance().CloseAll();

  std::vector<double> choose_times, save_times;
  for (int run = 0; run < std::max(ctx.runs, 1); ++run) {
    w = OpenNotice();
    if (!w) break;
    ui.PressTool(*w->ole_1, "btadd");
    Stopwatch t;
    ui.Choose(*w->dw_head, 1, "order_id", kBigOrder);
    choose_times.push_back(t.Ms());
    if (w->dw_detail->RowCount() != lines) ctx.Fault("the order copy made " + N(w->dw_detail->RowCount()) + " lines");
    ui.Choose(*w->dw_head, 1, "pick_type", "自提");
    Stopwatch s;
    ui.PressTool(*w->ole_1, "btsave");
    save_times.push_back(s.Ms());
    const std::string billid = w->dw_head->GetItemString(1, "billid");
    RawRows stored = ctx.Raw("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = ?", {billid});
    if (!w->ib_save_success || std::get<int64_t>(stored[0][0]) != lines)
      ctx.Fault("the saved notice '" + billid + "' does not hold its " + N(lines) + " lines");
    rt::ui::WindowRegistry::Instance().CloseAll();
    for (const char* table : {"b_outstock_detail WHERE outstock_id", "b_outstock_container WHERE billid", "b_outstock WHERE billid"})
      if (sqlca.Execute(std::string("DELETE FROM ") + table + " = ?", {rt::Value::FromString(billid)}) == -1)
        ctx.Fault("removing the saved notice failed: " + sqlca.SQLErrText);
    if (sqlca.Commit() != 0) ctx.Fault("removing the saved notice failed: " + sqlca.SQLErrText);
  }
  if (choose_times.empty()) return;
  int i = 0;
  Stats choose = Repeat(static_cast<int>(choose_times.size()), [&] { return choose_times[static_cast<size_t>(i++)]; });
  i = 0;
  Stats save = Repeat(static_cast<int>(save_times.size()), [&] { return save_times[static_cast<size_t>(i++)]; });
  ctx.Add({"choose an order of " + N(lines) + " lines", choose, {}});
  ctx.Add({"save a new notice of " + N(lines) + " lines", save, {}, 0, 100});
}

}  // namespace bench
