// tests/outbound/workflow/judge.cpp: the verdict on one command.
#include "judge.hpp"

#include "platform/ui/headless.hpp"

namespace workflow {

namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The text of the fault messages: a prepared bill's move and a stock row read "U b_outstock OS1
// 1->2, U b_stock_sum". Only rows of b_outstock show their statuses.
std::string Describe(const std::vector<Write>& writes) {
  std::string text;
  for (const Write& w : writes) {
    text += std::string(text.empty() ? "" : ", ") + w.op + " " + w.table +
            (w.billid.empty() ? "" : " " + w.billid);
    if (w.table == "b_outstock") text += " " + w.old_status + "->" + w.new_status;
  }
  return text.empty() ? "nothing" : text;
}

// The bill's own move: into one of `moved_to`, or the deletion a delete command intends.
bool Moved(const Outcome& o, const std::vector<Write>& writes) {
  // Writes that carry another bill's number, or none as stock rows may, do not count. An update
  // that keeps its status is no move, and an empty new status is turned away because find would
  // match it in every `moved_to`.
  for (const Write& w : writes) {
    if (w.billid != o.billid) continue;
    if (o.command == "delete notice") {
      if (w.table == "b_outstock" && w.op == 'D') return true;
    } else if (o.command == "delete notice line") {
      if (w.table == "b_outstock_detail" && w.op == 'D') return true;
    } else if (w.table == "b_outstock" && w.op == 'U' && w.old_status != w.new_status &&
               !w.new_status.empty() && Contains(o.moved_to, w.new_status.c_str())) {
      return true;
    }
  }
  return false;
}

// What is left over is a save: it leads to no status and is neither of the two deletes.
bool MovesTheBill(const Outcome& o) {
  return !o.moved_to.empty() || o.command == "delete notice" || o.command == "delete notice line";
}

}  // namespace

// A report outranks a cancelled question, and only a command with neither counts as done. The
// writes never choose the kind; they only decide whether there is a fault.
Verdict JudgeByWrites(const Outcome& o, const std::vector<Write>& writes,
                      const rt::ui::HeadlessFrontend& ui) {
  Verdict v;
  if (o.command.empty()) return v;
  bool cancelled = false;
  const auto& boxes = ui.boxes();
  for (size_t i = o.boxes_at_press; i < boxes.size(); ++i) {
    const auto& b = boxes[i];
    // The first OK box that tells of trouble becomes the report. A text holding both 成功 and 失败 is
    // taken as trouble, so a partial success is reported.
    if (b.buttons != rt::ui::Buttons::OK) {
      cancelled = cancelled || b.answer != 1;
    } else if (v.report.empty() && !(Contains(b.text, "成功") && !Contains(b.text, "失败")) &&
               (b.title == "提示" || b.icon == rt::ui::Icon::StopSign ||
                b.icon == rt::ui::Icon::Exclamation)) {
      // (An untitled box, like the void's quantity of each line released, tells no outcome.)
      v.report = b.text;
    }
  }
  const auto& events = ui.events();
  for (size_t i = o.events_at_press; i < events.size() && v.report.empty(); ++i) {
    if (events[i].rfind("itemerror ", 0) == 0 || events[i].rfind("dberror ", 0) == 0) {
      v.report = events[i];
    }
  }
  // A save's own word on it: the frame's flag.
  if (v.report.empty() && !MovesTheBill(o) && o.refused) v.report = "(the save did not store)";
  const bool moved = Moved(o, writes);

  if (!v.report.empty()) {
    // "出库失败! error:可用库存不足" is Failed because it holds "error"; "没有该权限，请联系相关人员！" is Refused. Both
    // kinds of event hold "error", so they end up as Failed.
    const bool error = Contains(v.report, "error") || Contains(v.report, "dberror") ||
                       Contains(v.report, "数据库");
    v.kind = error ? Verdict::Failed : Verdict::Refused;
    bool allowed = writes.empty() || o.untouched == Untouched::Nothing;
    if (o.untouched == Untouched::StockAndLines) {
      allowed = true;
      // Only the head of its own bill, still confirmed or picked, stored as confirmed.
      for (const Write& w : writes) {
        // A head stored 3->4 passes, and so does an empty list. One b_stock_sum row beside it
        // makes the whole refusal a fault.
        allowed = allowed && w.table == "b_outstock" && w.op == 'U' && w.billid == o.billid &&
                  (w.old_status == "3" || w.old_status == "4") && w.new_status == "4";
      }
    }
    // The move is tested first because it is a fault even where the rule lets the command store
    // anything. A failed completion's 3->4 is no move, as that command leads to "9".
    if (moved && MovesTheBill(o)) {
      v.fault = "reported \"" + v.report + "\" but committed the move: " + Describe(writes);
    } else if (!allowed) {
      v.fault = "reported \"" + v.report + "\" but committed " + Describe(writes);
    }
    return v;
  }
  if (cancelled) {
    v.kind = Verdict::Cancelled;
    // Only the bill's move is held against a cancelled command; other writes pass here.
    if (MovesTheBill(o) && moved) v.fault = "the clerk cancelled, yet the bill moved: " + Describe(writes);
    return v;
  }
  v.kind = Verdict::Done;
  if (o.command == "reverse unentitled" && moved) {
    v.fault = "a clerk not entitled reversed the bill: " + Describe(writes);
  } else if (MovesTheBill(o) && !moved) {
    v.fault = "reported success but did not move the bill; committed " + Describe(writes);
  } else if (!MovesTheBill(o) && o.had_edits && writes.empty()) {
    // A save on an unchanged page may store nothing, so `had_edits` is needed before silence
    // counts as a fault.
    v.fault = "reported success on a changed page but stored nothing";
  }
  return v;
}

std::string VerdictText(const Verdict& v) {
  switch (v.kind) {
    case Verdict::NotPressed: return "-";
    case Verdict::Done: return "done";
    case Verdict::Refused: return "refused: " + v.report;
    case Verdict::Failed: return "failed: " + v.report;
    case Verdict::Cancelled: return "cancelled";
  }
  return "?";
}

}  // namespace workflow
