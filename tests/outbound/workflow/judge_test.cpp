// tests/outbound/workflow/judge_test.cpp: the verdict on one command of a run at once, on cases
// made by hand: what the clerk was told against what the program's own connection committed.
#include <gtest/gtest.h>

#include "judge.hpp"
#include "platform/ui/headless.hpp"

namespace workflow {
namespace {

struct Case {
  const char* name;
  const char* command;
  const char* moved_to;  // "" a save
  Untouched untouched;
  const char* told;  // the OK box shown after the press; "" none
  std::vector<Write> committed;
  Verdict::Kind kind;
  bool fault;
};

const Write kPrepared{"b_outstock", 'U', "OS1", "1", "2"};
const Write kReversed{"b_outstock", 'U', "OS1", "9", "4"};
const Write kStoredConfirmed{"b_outstock", 'U', "OS1", "3", "4"};
const Write kStock{"b_stock_sum", 'U', "", "", ""};

TEST(WorkflowJudge, ACommandIsJudgedByWhatItsOwnConnectionCommitted) {
  const Case cases[] = {
      {"moved as told", "confirm prepared", "2", Untouched::Everything, "", {kPrepared, kStock},
       Verdict::Done, false},
      {"success told, nothing moved", "confirm prepared", "2", Untouched::Everything, "", {},
       Verdict::Done, true},
      // Another program moved the bill first: refused, nothing committed, a pass.
      {"refused, nothing stored", "confirm prepared", "2", Untouched::Everything,
       "单据OS1已不是出库通知状态,无法保存!", {}, Verdict::Refused, false},
      {"refused, yet moved", "confirm prepared", "2", Untouched::Everything,
       "单据OS1已不是出库通知状态,无法保存!", {kPrepared}, Verdict::Refused, true},
      {"unentitled, refused", "reverse unentitled", "4", Untouched::Everything,
       "没有该权限，请联系相关人员！", {}, Verdict::Refused, false},
      // Told nothing, and its own connection reversed the bill: the fault, whichever program
      // moved the bill's stored status meanwhile.
      {"unentitled, reversed", "reverse unentitled", "4", Untouched::Everything, "", {kReversed},
       Verdict::Done, true},
      // A failed completion stores the head as confirmed, and nothing else.
      {"failed completion stores its head", "complete", "9", Untouched::StockAndLines,
       "出库失败! error:可用库存不足", {kStoredConfirmed}, Verdict::Failed, false},
      {"failed completion booked stock", "complete", "9", Untouched::StockAndLines,
       "出库失败! error:可用库存不足", {kStoredConfirmed, kStock}, Verdict::Failed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::ui::HeadlessFrontend ui;
    ui.answer_any = [](const std::string&, const std::string&, rt::ui::Buttons) { return 1; };
    Outcome o;
    o.command = c.command;
    o.billid = "OS1";
    o.moved_to = c.moved_to;
    o.untouched = c.untouched;
    if (*c.told) ui.MessageBox("提示", c.told, rt::ui::Icon::Information, rt::ui::Buttons::OK, 1);
    const Verdict v = JudgeByWrites(o, c.committed, ui);
    EXPECT_EQ(v.kind, c.kind);
    EXPECT_EQ(!v.fault.empty(), c.fault) << v.fault;
  }
}

}  // namespace
}  // namespace workflow
