// bench/later_windows.cpp: the later windows of the outbound flow through their headless forms:
// preparation, picking, confirmation, completion and query, each opened with its list shown, and
// the large bill loaded in the preparation window (it lists the notices too).
//
// Each window's list holds the bills of its statuses; the counts are checked against the data.
#include <algorithm>

#include "bench/raw_read.hpp"
#include "bench/report.hpp"
#include "host/frame/w_bill.hpp"
#include "platform/ui/headless.hpp"
#include "platform/ui/registry.hpp"

namespace bench {
namespace {

constexpr long kScreenRows = 40;

void ShowScreenful(rt::ui::DataWindow& list) {
  for (long r = 1; r <= kScreenRows && list.HasRow(r); ++r)
    for (const auto& col : list.view().def().columns)
      if (col.visible) (void)list.view().CellProperty(r, col.name, "background.color");
}

// The query window opened, then its list scrolled from the top to the bottom: every row read
// and its colour worked out, as the grid does for each row it passes; beside the raw read of the
// same select. Then the memory the open window takes before any scrolling.
void RunQueryScroll(Context& ctx, long rows) {
  const std::string select = rt::DataView::Create("d_query_outstock_list")->def().select;
  PairedStats scroll = RepeatPaired(
      ctx.runs,
      [&] {
        Stopwatch t;
        RawRows raw = ctx.Raw(select);
        return t.Ms();
      },
      [&] {
        auto* window = dynamic_cast<w_bill*>(rt::ui::Open("w_query_outstock"));
        if (!window) return 0.0;
        ShowScreenful(*window->dw_list1);
        rt::DataView& list = window->dw_list1->view();
        Stopwatch t;
        long r = 1;
        for (; list.HasRow(r); ++r) (void)list.CellProperty(r, "billid", "background.color");
        double ms = t.Ms();
        if (r - 1 != rows) ctx.Fault("the query window scrolled through " + std::to_string(r - 1) + " bills");
        rt::ui::WindowRegistry::Instance().CloseAll();
        return ms;
      });
  ctx.Add({"scroll the query window top to bottom", scroll.engine, scroll.raw, 1.3});

  Stats memory;
  auto open = [&] {
    auto* window = dynamic_cast<w_bill*>(rt::ui::Open("w_query_outstock"));
    if (window) ShowScreenful(*window->dw_list1);
  };
  // A child process would share the server connection's socket: there the heap it adds is
  // measured in place instead.
  long bytes = ctx.raw ? HeapBytes(open) : PeakBytes(open);
  rt::ui::WindowRegistry::Instance().CloseAll();
  memory.measured = bytes > 0;
  memory.median = memory.min = memory.max = static_cast<double>(bytes) / 1e6;
  Line mem{"memory of the open query window", memory, {}, 0, 50};
  mem.unit = "MB";
  ctx.Add(mem);
}

}  // namespace

void RunLaterWindowScenarios(Context& ctx) {
  rt::ui::HeadlessFrontend ui;
  ui.on_unexpected = [&ctx](const std::string& what) { ctx.Fault("later windows: " + what); };
  const long bills = ctx.sizes.bills, others = ctx.sizes.Others();
  const struct {
    const char* class_name;
    const char* caption;
    long rows;  // bills its list shows
  } windows[] = {
      {"w_prepare_outstock", "preparation", bills},
      {"w_picking_outstock", "picking", others},
      {"w_commit_outstock", "confirmation", others},
      {"w_complete_outstock", "completion", 2 * others},
      {"w_query_outstock", "query", bills + 4 * others},
  };
  for (const auto& w : windows) {
    Stats open = Repeat(ctx.runs, [&] {
      Stopwatch t;
      auto* window = dynamic_cast<w_bill*>(rt::ui::Open(w.class_name));
      if (window) ShowScreenful(*window->dw_list1);
      double ms = t.Ms();
      if (!window || window->dw_list1->RowCount() != w.rows)
        ctx.Fault(std::string("the ") + w.caption + " window lists " +
                  std::to_string(window ? window->dw_list1->RowCount() : -1) + " bills, not " + std::to_string(w.rows));
      rt::ui::WindowRegistry::Instance().CloseAll();
      return ms;
    });
    ctx.Add({std::string("open the ") + w.caption + " window, " + std::to_string(w.rows) + " listed", open, {}, 0, 300});
  }
  RunQueryScroll(ctx, bills + 4 * others);

  auto* prepare = dynamic_cast<w_bill*>(rt::ui::Open("w_prepare_outstock"));
  if (!prepare) return;
  ui.SelectTab(*prepare->tab_1, 2);
  Stats load = Repeat(ctx.runs, [&] {
    ui.ClickRow(*prepare->dw_list2, 3, "billid");  // a bill without lines, so the next click loads
    Stopwatch t;
    ui.ClickRow(*prepare->dw_list2, 1, "billid");
    double ms = t.Ms();
    if (prepare->dw_detail->RowCount() != ctx.sizes.lines)
      ctx.Fault("the preparation window loaded " + std::to_string(prepare->dw_detail->RowCount()) + " lines");
    return ms;
  });
  ctx.Add({"load the " + std::to_string(ctx.sizes.lines) + "-line bill for preparation", load, {}, 0, 50});
  rt::ui::WindowRegistry::Instance().CloseAll();
}

}  // namespace bench
