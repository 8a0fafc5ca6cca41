// outbound/common/line_split.cpp: the split of a bill line into the line and a copy below it.
//
// Null rule of the runtime: arithmetic with a null operand gives null, and a comparison with a
// null does not hold, so a null answer splits nothing and a null planned weight or volume stays
// null on both lines.
#include "outbound/common/line_split.hpp"

#include <optional>
#include <vector>

#include "platform/ui/data_window.hpp"

namespace outbound {

namespace {

constexpr int kScale = 4;  // the quantity columns are decimal(4)

std::optional<rt::Decimal> Dec(const rt::Value& v) {
  if (v.IsNull()) return std::nullopt;
  return v.AsDecimal();
}

rt::Value Put(const std::optional<rt::Decimal>& d) {
  return d ? rt::Value::FromDecimal(*d) : rt::Value::Null(rt::Type::Decimal);
}

// share of `whole` in the ratio a : A, rounded to the columns' places; null for a null whole.
std::optional<rt::Decimal> Share(const rt::Value& whole, const rt::Decimal& a,
                                 const rt::Decimal& A) {
  std::optional<rt::Decimal> w = Dec(whole);
  if (!w) return std::nullopt;
  std::optional<rt::Decimal> q = (*w * a).Divide(A);
  if (!q) return std::nullopt;
  return q->RoundToScale(kScale);
}

}  // namespace

SplitCase SplitCaseOf(const rt::Value& amount_split, const rt::Value& weight_split) {
  std::optional<rt::Decimal> a = Dec(amount_split), w = Dec(weight_split);
  if (!a || !w || !(*a > rt::Decimal::FromInt(0))) return SplitCase::None;
  if (w->IsZero()) return SplitCase::ByRatio;
  if (*w > rt::Decimal::FromInt(0)) return SplitCase::ByAmountAndWeight;
  return SplitCase::None;
}

bool SplitLine(rt::ui::DataWindow& lines, long row, const rt::Value& amount_split,
               const rt::Value& weight_split, SplitColumns columns) {
  const SplitCase split = SplitCaseOf(amount_split, weight_split);
  if (split == SplitCase::None || row < 1 || row > lines.RowCount()) return false;
  std::optional<rt::Decimal> A = Dec(lines.GetItem(row, "amount_plan"));
  if (!A || !(*A > rt::Decimal::FromInt(0))) return false;
  const rt::Decimal a = amount_split.AsDecimal().RoundToScale(kScale);

  if (lines.RowsCopy(row, row + 1) < 1) return false;
  const long copy = row + 1;
  lines.SetItem(copy, "amount_plan", rt::Value::FromDecimal(a));
  lines.SetItem(copy, "weight_plan",
                split == SplitCase::ByRatio
                    ? Put(Share(lines.GetItem(row, "weight_plan"), a, *A))
                    : rt::Value::FromDecimal(weight_split.AsDecimal().RoundToScale(kScale)));
  lines.SetItem(copy, "volume_plan", Put(Share(lines.GetItem(row, "volume_plan"), a, *A)));
  std::vector<const char*> reduced = {"amount_plan", "weight_plan", "volume_plan"};
  if (columns == SplitColumns::PlannedAndActual) {
    for (const char* column : {"amount_fact", "weight_fact", "volume_fact"}) {
      lines.SetItem(copy, column, rt::Value::FromDecimal(rt::Decimal::FromInt(0)));
      reduced.push_back(column);
    }
  }
  // The line keeps what the copy, as it now holds it, does not take.
  for (const char* column : reduced) {
    std::optional<rt::Decimal> whole = Dec(lines.GetItem(row, column));
    std::optional<rt::Decimal> part = Dec(lines.GetItem(copy, column));
    lines.SetItem(row, column, Put(whole && part ? std::optional(*whole - *part) : std::nullopt));
  }
  return true;
}

}  // namespace outbound
