// outbound/common/void_bill.hpp: VoidBill, the status-guarded void of the bill in a window's
// head, and RunVoidCommand, the question, void and message around it, shared by every bill
// window that voids.
//
// One transaction: take the write lock, re-read head and lines (so nothing moves the bill on
// between the re-read and the update), refuse a bill that is gone or whose stored status is not
// one the caller allows, delete its fee receipts (before their receivables, through which they
// are found) and receivables, set status "0" with the allowed statuses in the update's
// condition, release the lines' locks when asked, then COMMIT; any failure is rolled back. Asks
// nothing and shows nothing: the window asks its question first and tells the outcome with its
// own texts after this returns (the transaction has ended by then).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "outbound/common/line_stock.hpp"

class w_bill;

namespace outbound {

enum class VoidOutcome {
  Voided,         // committed: status "0", fees gone, locks released when asked
  Gone,           // the re-read found no head row for the bill id
  MovedOn,        // the stored status is not one of the allowed ones
  Failed,         // the write lock, a statement or the COMMIT failed (error says why)
  ReleaseFailed,  // a line's f_stock_unlock failed (error says why; release.failed_row which)
};

struct VoidResult {
  VoidOutcome outcome = VoidOutcome::Failed;
  std::string billid;  // the head's billid as text before the re-read ("" for a null one)
  std::string error;   // sqlca.SQLErrText, read before the ROLLBACK; "" when none applies
  StockWalk release;   // the release walk (ReleaseFailed only names a line)
};

struct VoidRule {
  std::vector<std::string> allowed;  // stored statuses that may be voided: {"1"}, {"3", "4"}
  bool release_locks = false;        // UnlockLines(dw_detail) after the status update
  NullQuantity nulls = NullQuantity::PassNull;  // how the release hands on a null quantity
};

// Voids the bill of window.dw_head row 1 (no head row: Gone, nothing done). dw_head and
// dw_detail are bound to sqlca and retrieved again with the bill id (unsaved edits are dropped),
// so the release uses the lines as stored. Every outcome but Voided leaves the database as it
// was and the transaction ended (ROLLBACK).
VoidResult VoidBill(w_bill& window, const VoidRule& rule);

// The message of an outcome, in the bill windows' words, for f_box: "单据<id>作废成功!",
// "单据<id>已经不存在,无法作废!", "单据<id>已不是<state>状态,无法作废!" (state: the window's
// status name, "出库通知", "已拣货", ...), "单据<id>作废失败! error:<error>", and for a failed
// release "解锁库存失败，单据<id>作废失败! error:<error>".
std::string VoidMessage(const VoidResult& result, const std::string& state);

// The void command of a bill window, for its ue_blankout after the frame's script. With no head
// row it does nothing. Otherwise it asks "单据是否需要作废?" (title "提示", yes/no, no the
// default); on yes it runs VoidBill(window, rule), then `before_tell` when given (the transaction
// has ended by then), then tells VoidMessage(result, state) through f_box. true only when the
// bill was voided: the caller then clears what it shows of the bill and retrieves its list.
bool RunVoidCommand(w_bill& window, const VoidRule& rule, const std::string& state,
                    const std::function<void(const VoidResult&)>& before_tell = {});

}  // namespace outbound
