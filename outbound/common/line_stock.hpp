// outbound/common/line_stock.hpp: a bill line's stock quantities by the fee-unit rule, and the
// walks that take a view's lines through the host's stock operations.
//
// Fee-unit rule (fee_unit.hpp): the weight columns for a material whose fee unit is "001", the
// volume columns otherwise, a material without a c_materiel row included. The fee unit is read
// anew for every line, never carried over from the line before; a read that fails is a failure
// of that line, never a silent "volume".
//
// A walk visits the lines in the order the view holds them and stops at the first line that
// fails: it answers that line and the reason (sqlca.SQLErrText as the failing step left it).
// It never ends the transaction: what earlier lines did stays pending in sqlca until the caller's
// COMMIT or ROLLBACK (a failed walk is the caller's to roll back). Every value is passed from the
// line as it stands; a null quantity is handled as the caller states (NullQuantity).
//
// Naming: locals keep plain English names; names the bill windows' scripts give (ll_row,
// ls_billid, dw_detail, ...) stay in those windows.
#pragma once

#include <string>

#include "platform/value/value.hpp"

namespace rt::ui {
class DataWindow;
}

namespace outbound {

// Which quantities of a line: the planned ones (amount_plan, weight_plan / volume_plan) or the
// actual ones (amount_fact, weight_fact / volume_fact).
enum class Quantities { Planned, Actual };

// What a walk does with a line whose amount or weight-or-volume is null.
enum class NullQuantity {
  PassNull,  // hand the null on to the stock operation (the host then moves none of it)
  Refuse,    // fail the line: "第n行数量为空" style reason in the answer, nothing called
  // fail a line whose amount is null, as Refuse; a null weight-or-volume is handed on (the host
  // moves none of it): how the preparation step locked its lines.
  RefuseAmount,
};

// A line's quantities as the fee-unit rule picks them.
struct LineQuantity {
  bool by_weight = false;  // the material's fee unit is "001"
  rt::Value amount;        // amount_plan or amount_fact
  rt::Value weight;        // weight_* when by_weight, else volume_* (may be null)
};

// Whether `materiel_code` is charged by weight: true for fee unit "001", false for any other
// value, a null one, a null material or no c_materiel row. Answers false and sets `*failed`
// (when given) when the select itself failed (SQLCode -1, SQLErrText says why).
bool ChargedByWeight(const rt::Value& materiel_code, bool* failed = nullptr);

// The quantities of `row` of `lines` (a line view with materiel_code and the six quantity
// columns). false when the fee-unit read failed (SQLErrText says why); `out` is then untouched.
bool ReadLineQuantity(const rt::ui::DataWindow& lines, long row, Quantities which,
                      LineQuantity& out);

// The weight or volume follows the amount (a line's itemchanged on amount_plan / amount_fact):
// writes weight_* ("001") or volume_* (else) of `row` as f_unit_conversion(material, unit,
// "001"/"002") times the amount; an unknown factor or a null amount writes a null decimal.
// Answers false and writes nothing when the fee-unit read failed.
bool FollowAmount(rt::ui::DataWindow& lines, long row, Quantities which);

// The host operation a walk step calls.
enum class StockCall { None, Lock, Unlock, Update };

// The answer of a walk (also of CheckActualQuantities, which calls no stock operation).
struct StockWalk {
  long failed_row = 0;  // 0: every line done; else the first line that failed
  // Borrowed: the view that line belongs to (a lock move walks two views); nullptr when ok.
  const rt::ui::DataWindow* failed_lines = nullptr;
  std::string error;    // the host's reason (SQLErrText) or the walk's own for a null
  // The operation of the failing step (None when ok, or when the line failed before any call:
  // a failed fee-unit read or a refused null). Tells a booking from a lock in a two-step walk.
  StockCall failed_call = StockCall::None;
  bool ok() const { return failed_row == 0; }
};

// f_stock_lock of every line's planned amount and weight-or-volume on its space_id.
[[nodiscard]] StockWalk LockLines(const rt::ui::DataWindow& lines, NullQuantity nulls);
// f_stock_unlock of every line's planned quantities: releases what LockLines took.
[[nodiscard]] StockWalk UnlockLines(const rt::ui::DataWindow& lines, NullQuantity nulls);
// Per line: f_stock_unlock of the planned quantities, then f_stock_update of the actual ones
// negated (booked out of the space, spec matched): completing a bill.
[[nodiscard]] StockWalk BookOutLines(const rt::ui::DataWindow& lines, NullQuantity nulls);
// Whether every line can be booked out (a completion) or back (a reversal) exactly: its actual
// amount is there, and so is its actual weight-or-volume wherever the planned one is (both
// empty: none of that measure was locked, none is booked), and none of its planned or actual
// amount and weight-or-volume is negative. The first line that fails is answered with
// "实际数量为空" or "实际重量为空" / "实际体积为空", or "实际数量为负数", "计划重量为负数" and the
// like; a failed fee-unit read with SQLErrText. Calls no stock operation.
[[nodiscard]] StockWalk CheckActualQuantities(const rt::ui::DataWindow& lines);
// The lock move of a save: UnlockLines(stored) (the lines as last stored, which hold the
// locks), then LockLines(edited) (the lines as the clerk left them). Every line is released
// and locked again, changed or not. Stops at the first failing line of either pass; the lock
// pass does not run after a failed release.
[[nodiscard]] StockWalk MoveLocks(const rt::ui::DataWindow& stored, const rt::ui::DataWindow& edited,
                    NullQuantity nulls);
// The same with a rule of its own for each pass: what a release hands on need not be what a new
// lock accepts.
[[nodiscard]] StockWalk MoveLocks(const rt::ui::DataWindow& stored, const rt::ui::DataWindow& edited,
                    NullQuantity release_nulls, NullQuantity lock_nulls);

}  // namespace outbound
