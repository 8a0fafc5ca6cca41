// desktop/dw_table_model.cpp: rows, columns, texts and colours of a grid.
#include "desktop/dw_table_model.hpp"

#include <algorithm>

#include <QBrush>
#include <QFont>

#include "desktop/units.hpp"
#include "platform/value/format.hpp"

namespace desktop {

// Presents the data window's rows to Qt as a flat table, translating between three numberings:
// Qt's 0-based rows and columns, the engine's 1-based rows, and positions in the view definition's
// column list. Reset rebuilds the column map and the row count, and the lookups and cell queries
// rely on both. Cell contents are not cached: data asks the view afresh on each call. The row
// count may lag behind what the view has read, and grows through fetchMore and ShowRow, which
// announce new rows to Qt before the count changes.
DwTableModel::DwTableModel(DataWindowGetter target, QObject* parent)
    : QAbstractTableModel(parent), target_(std::move(target)) {
  Reset();
}

void DwTableModel::Reset() {
  beginResetModel();
  columns_.clear();
  rows_ = 0;
  if (rt::ui::DataWindow* d = dw(); d != nullptr && d->HasView()) {
    const auto& cols = d->view().def().columns;
    for (std::size_t i = 0; i < cols.size(); ++i) {
      // Stores positions in the definition, not model columns, so hidden columns and those outside
      // the detail band leave gaps in the numbers.
      if (cols[i].visible && cols[i].band == rt::Band::Detail) columns_.push_back(static_cast<int>(i));
    }
    // Screen order follows x, and equal x keeps definition order. With x of 300, 100 and 200 for
    // columns 0, 1 and 2, columns_ becomes 1, 2, 0, so DefColumn(0) is 1 and ModelColumn(0) is 2.
    std::stable_sort(columns_.begin(), columns_.end(), [&cols](int a, int b) {
      return cols[static_cast<std::size_t>(a)].geometry.x < cols[static_cast<std::size_t>(b)].geometry.x;
    });
    rows_ = static_cast<int>(d->view().RowsRead());
  }
  endResetModel();
}

void DwTableModel::RowChanged(long row) {
  // Rows count from 1 here. A row not yet announced to Qt has no valid index, so its change is
  // dropped; its contents are read once it is shown.
  if (row < 1 || row > rows_ || columns_.empty()) return;
  emit dataChanged(index(static_cast<int>(row - 1), 0),
                   index(static_cast<int>(row - 1), static_cast<int>(columns_.size()) - 1));
}

void DwTableModel::AllChanged() {
  if (rows_ == 0 || columns_.empty()) return;
  emit dataChanged(index(0, 0), index(rows_ - 1, static_cast<int>(columns_.size()) - 1));
}

int DwTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

bool DwTableModel::canFetchMore(const QModelIndex& parent) const {
  rt::ui::DataWindow* d = dw();
  if (parent.isValid() || d == nullptr || !d->HasView()) return false;
  // True while the view holds rows not yet announced, or may still read further ones.
  return rows_ < d->view().RowsRead() || !d->view().AllRowsRead();
}

void DwTableModel::fetchMore(const QModelIndex& parent) {
  if (canFetchMore(parent)) ShowRow(rows_ + kFetchStep);
}

// Makes rows up to the given 1-based row known to Qt; it never shrinks the count.
void DwTableModel::ShowRow(long row) {
  rt::ui::DataWindow* d = dw();
  if (d == nullptr || !d->HasView() || row <= rows_) return;
  d->HasRow(row);  // reads the list up to the row
  // Capped at the requested row, even if the view read further. With rows_ at 100 and row 150, 120
  // rows read announces indexes 100 to 119, while 500 read announces 100 to 149.
  const int read = static_cast<int>(std::min<long>(d->view().RowsRead(), row));
  if (read <= rows_) return;
  beginInsertRows(QModelIndex(), rows_, read - 1);
  rows_ = read;
  endInsertRows();
}

int DwTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

int DwTableModel::DefColumn(int model_column) const {
  if (model_column < 0 || model_column >= static_cast<int>(columns_.size())) return -1;
  return columns_[static_cast<std::size_t>(model_column)];
}

int DwTableModel::ModelColumn(int def_column) const {
  auto it = std::find(columns_.begin(), columns_.end(), def_column);
  return it == columns_.end() ? -1 : static_cast<int>(it - columns_.begin());
}

bool DwTableModel::Editable(long row, int def_column) const {
  rt::ui::DataWindow* d = dw();
  if (d == nullptr || !d->HasView() || !d->enabled() || def_column < 0) return false;
  const rt::ColumnDef& col = d->view().def().columns[static_cast<std::size_t>(def_column)];
  if (col.tab <= 0 || col.edit == rt::EditStyle::None) return false;
  if (d->HasRow(row)) {
    // Protection is looked up per row, so one column can be editable in some rows and not in
    // others. An absent value counts as unprotected.
    auto protect = d->view().CellProperty(row, col.name, "protect");
    if (protect && *protect != 0) return false;
  }
  return true;
}

QVariant DwTableModel::data(const QModelIndex& index, int role) const {
  rt::ui::DataWindow* d = dw();
  int def = DefColumn(index.column());
  if (d == nullptr || !d->HasView() || def < 0) return {};
  long row = index.row() + 1;
  if (!d->HasRow(row)) return {};  // the rows changed; the reset is on its way
  const rt::ColumnDef& col = d->view().def().columns[static_cast<std::size_t>(def)];
  switch (role) {
    case Qt::DisplayRole:
      // A checkbox cell gives no text, as its value shows through the check state instead.
      if (col.edit == rt::EditStyle::CheckBox) return {};
      return Q(CellDisplayText(*d, row, def));
    case Qt::CheckStateRole: {
      if (col.edit != rt::EditStyle::CheckBox) return {};
      rt::ColumnDef::Check check = col.checkbox.value_or(rt::ColumnDef::Check{});
      // Any value other than the "on" text, including the "off" one, shows as unchecked.
      return d->view().GetItemString(row, col.name) == check.on ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::EditRole:
      return Q(EditStartText(*d, row, def));
    case Qt::BackgroundRole: {
      // The cell's own colour wins over the column's background; with neither, the empty result
      // leaves the choice to the Qt view.
      auto color = ToQColor(d->view().CellProperty(row, col.name, "background.color"));
      if (!color) color = ToQColor(col.background);
      if (color) return QBrush(*color);
      return {};
    }
    case Qt::ForegroundRole: {
      auto color = ToQColor(d->view().CellProperty(row, col.name, "color"));
      if (color) return QBrush(*color);
      return {};
    }
    case Qt::TextAlignmentRole:
      return static_cast<int>(ToQtAlignment(col.alignment));
    case Qt::FontRole:
      if (col.font) return ToQFont(*col.font);
      return {};
    default:
      return {};
  }
}

QVariant DwTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) {
    return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  }
  rt::ui::DataWindow* d = dw();
  int def = DefColumn(section);
  if (d == nullptr || !d->HasView() || def < 0) return {};
  const rt::ColumnDef& col = d->view().def().columns[static_cast<std::size_t>(def)];
  if (role == Qt::DisplayRole) return Q(col.label);
  if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
  return {};
}

Qt::ItemFlags DwTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (Editable(index.row() + 1, DefColumn(index.column()))) f |= Qt::ItemIsEditable;
  return f;
}

std::string CellDisplayText(rt::ui::DataWindow& dw, long row, int def_column) {
  const rt::ColumnDef& col = dw.view().def().columns[static_cast<std::size_t>(def_column)];
  return dw.view().GetDisplayText(row, col.name);
}

std::string EditStartText(rt::ui::DataWindow& dw, long row, int def_column) {
  const rt::ColumnDef& col = dw.view().def().columns[static_cast<std::size_t>(def_column)];
  // GetColumn counts from 1, so def_column 2 matches column 3. On the cell being edited, the
  // clerk's unaccepted text is returned, so reopening an editor does not fall back to the stored
  // value.
  if (dw.HasPendingEdit() && dw.GetRow() == row && dw.GetColumn() == def_column + 1) {
    return dw.GetText();
  }
  rt::Value value = dw.view().GetItem(row, col.name);
  if (value.IsNull()) return "";
  if (col.edit == rt::EditStyle::Mask && !col.mask.empty()) return rt::FormatValue(value, col.mask);
  return value.ToText();
}

}  // namespace desktop
