// host/functions/f_checknull.cpp: f_checknull(control, column, row), the null check of the saves.
//
// Answers 1 when the item holds a value; a null, and a text of blanks only, hold none. Otherwise
// it shows "第<row>行<label>不能为空!" (label: the column's label, else its "<column>_t" text,
// else its name), puts the cursor on that row and column when the row exists, and answers 0.
// A row that does not exist is not filled. A null control or an unknown column is a fault of
// the caller: it is shown as such and answers -1. Reads only; sqlca is untouched.
#include "host/functions/globals.hpp"
#include "platform/dataview/data_view.hpp"
#include "platform/ui/convert.hpp"
#include "platform/ui/data_window.hpp"

namespace {

std::string ColumnLabel(const rt::ViewDef& def, const std::string& column) {
  int index = def.ColumnIndex(column);
  if (index >= 0) {
    const rt::ColumnDef& col = def.columns[static_cast<size_t>(index)];
    if (!rt::ui::Trim(col.label).empty()) return rt::ui::Trim(col.label);
    for (const rt::TextDef& text : def.texts) {
      if (text.name == col.name + "_t" && !rt::ui::Trim(text.text).empty()) {
        return rt::ui::Trim(text.text);
      }
    }
    return col.name;
  }
  return column;
}

}  // namespace

int f_checknull(rt::ui::DataWindow* dw, const std::string& column, long row) {
  if (dw == nullptr || !dw->HasView()) {
    f_box("检查失败: 没有数据窗口, 列 " + column);
    return -1;
  }
  const rt::ViewDef& def = dw->view().def();
  if (def.ColumnIndex(column) < 0) {
    f_box("检查失败: 数据窗口 " + def.name + " 没有列 " + column);
    return -1;
  }
  bool row_exists = row >= 1 && row <= dw->RowCount();
  if (row_exists) {
    rt::Value value = dw->GetItem(row, column);
    bool filled = !value.IsNull() &&
                  (value.type() != rt::Type::String || !rt::ui::Trim(value.AsString()).empty());
    if (filled) return 1;
  }
  f_box("第" + std::to_string(row) + "行" + ColumnLabel(def, column) + "不能为空!");
  if (row_exists) {
    // Cursor on the empty cell, so the clerk can type at once.
    dw->SetFocus();
    dw->SetRow(row);
    dw->ScrollToRow(row);
    dw->SetColumn(column);
  }
  return 0;
}

int f_checknull(rt::ui::DataWindow& dw, const std::string& column, long row) {
  return f_checknull(&dw, column, row);
}
