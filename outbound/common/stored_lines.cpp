// outbound/common/stored_lines.cpp: LinesAsStored.
#include "outbound/common/stored_lines.hpp"

#include <compare>
#include <map>
#include <string>
#include <vector>

#include "platform/dataview/data_view.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/data_window.hpp"

namespace outbound {

namespace {

// The compared columns, in the order the select reads them after detail_id.
const char* const kColumns[] = {"materiel_code", "space_id",    "unit_id",    "batch_no",
                                "amount_plan",   "weight_plan", "volume_plan"};

// One compared value: null apart from every text (the empty one included), a quantity by its
// exact value at four places, a text as it stands. Kept as values, never joined into one text,
// so no character inside a value can make two different lines compare equal.
struct Cell {
  bool null = true;
  std::string text;
  auto operator<=>(const Cell&) const = default;
};
using LineKey = std::vector<Cell>;

Cell Key(const rt::Value& v) {
  if (v.IsNull()) return {};
  if (v.type() == rt::Type::Decimal) return {false, v.AsDecimal().RoundToScale(4).Normalized().ToString()};
  return {false, v.ToText()};
}

}  // namespace

bool LinesAsStored(const rt::ui::DataWindow& lines, const rt::Value& billid, bool* failed) {
  if (failed != nullptr) *failed = false;
  const rt::ColumnType text{rt::Type::String};
  const rt::ColumnType dec4{rt::Type::Decimal, 0, 4};
  std::vector<std::vector<rt::Value>> rows;
  if (sqlca.Query("SELECT detail_id, materiel_code, space_id, unit_id, batch_no, amount_plan, "
                  "weight_plan, volume_plan FROM b_outstock_detail WHERE outstock_id = ?",
                  {billid}, {rt::ColumnType{rt::Type::Long}, text, text, text, text, dec4, dec4, dec4},
                  rows) < 0) {
    if (failed != nullptr) *failed = true;
    return false;
  }
  std::map<Cell, LineKey> stored;
  for (const auto& r : rows) {
    LineKey line;
    for (size_t c = 1; c < r.size(); ++c) line.push_back(Key(r[c]));
    stored[Key(r[0])] = std::move(line);
  }

  const rt::DataView& view = lines.view();
  std::map<Cell, LineKey> retrieved;
  for (rt::BufferKind buffer :
       {rt::BufferKind::Primary, rt::BufferKind::Filter, rt::BufferKind::Delete}) {
    const long count = buffer == rt::BufferKind::Primary  ? view.RowCount()
                       : buffer == rt::BufferKind::Filter ? view.FilteredCount()
                                                          : view.DeletedCount();
    for (long row = 1; row <= count; ++row) {
      const rt::RowStatus status = view.GetItemStatus(row, "", buffer);
      if (status == rt::RowStatus::New || status == rt::RowStatus::NewModified) continue;
      const rt::Value id = view.GetItem(row, "detail_id", buffer, true);
      if (id.IsNull()) return false;
      LineKey line;
      for (const char* column : kColumns) line.push_back(Key(view.GetItem(row, column, buffer, true)));
      retrieved[Key(id)] = std::move(line);
    }
  }
  return stored == retrieved;
}

}  // namespace outbound
