// platform/dataview/packed_rows.hpp: a cursor's cells packed straight into rows (RowPacker), as
// the cursor hands them over: no Value is made of a text on the way.
#pragma once

#include <deque>
#include <optional>

#include "platform/dataview/row_state.hpp"
#include "platform/db/driver.hpp"

namespace rt {

// Appends each row to `out` and gives it its place: the select's last column when `placed`
// (a column past `columns`), else its row number in `out`. The rows are packed by `packer`,
// which a reader that reads on in steps keeps from step to step, so the rows of all its steps
// fill its blocks one after the other.
class PackedRows : public db::CellSink {
 public:
  PackedRows(size_t columns, bool placed, std::deque<RowState>& out, RowPacker& packer)
      : columns_(columns), placed_(placed), out_(out), packer_(packer) {}
  void Text(std::string_view text) override {
    if (packer_.size() < columns_) packer_.Text(text);
  }
  void Cell(const Value& v) override {
    if (packer_.size() < columns_) packer_.Cell(v);
    else if (placed_ && !v.IsNull()) place_ = static_cast<double>(v.AsLong());
  }
  void Number(const Decimal& d) override {
    if (packer_.size() < columns_) packer_.Number(d);
    else Cell(Value::FromDecimal(d));
  }
  void Null(Type t) override {
    if (packer_.size() < columns_) packer_.Null(t);  // a null gives no place
  }
  void EndRow() override {
    const double place = place_.value_or(static_cast<double>(out_.size() + 1));
    out_.push_back(packer_.Take());
    out_.back().position = place;
    place_.reset();
  }

 private:
  size_t columns_;
  bool placed_;
  std::deque<RowState>& out_;
  RowPacker& packer_;
  std::optional<double> place_;
};

}  // namespace rt
