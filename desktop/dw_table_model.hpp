// desktop/dw_table_model.hpp: a Qt table model over one data-view control's rows.
//
// Thin, as a query model is: rows are the primary buffer, columns the view's visible detail
// columns from left to right (by x), texts are CellDisplayText (below), backgrounds the cell's
// "background.color" (an expression set by Modify is evaluated per row) or the column's own.
// It writes nothing: editing goes through the control's pending edit (dw_grid.cpp). The row count
// is cached and replaced only in Reset(), so a view never sees the count change between the
// engine's notice and the reset; cells beyond the engine's rows read as empty meanwhile.
// A list the engine has not read to its end shows the rows read; more are read as the clerk
// scrolls to the last one shown (fetchMore) or the current row moves beyond it (ShowRow).
#pragma once

#include <vector>

#include <QAbstractTableModel>

#include "desktop/editor_support.hpp"

namespace desktop {

class DwTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  DwTableModel(DataWindowGetter target, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  // Shows the rows up to `row` (1-based), reading them when they are not read yet.
  void ShowRow(long row);

  // Columns and rows taken again from the control.
  void Reset();
  // One cell changed (row and column 1-based, as the engine counts): the whole row is repainted,
  // since a colour expression may read any of its columns.
  void RowChanged(long row);
  void AllChanged();

  int DefColumn(int model_column) const;  // 0-based in the definition; -1 out of range
  int ModelColumn(int def_column) const;  // -1 when the column is not shown
  bool Editable(long row, int def_column) const;
  rt::ui::DataWindow* dw() const { return target_(); }

 private:
  DataWindowGetter target_;
  std::vector<int> columns_;  // definition indices, left to right
  int rows_ = 0;
  static constexpr long kFetchStep = 200;  // rows shown more at a time as the clerk scrolls
};

// The text a cell shows while no editor is open in it: the engine's display text.
std::string CellDisplayText(rt::ui::DataWindow& dw, long row, int def_column);

// The text an editor starts with: the pending text of the current cell, else the value written
// as the column's mask writes it (so AcceptText reads it back unchanged), else the value as text.
std::string EditStartText(rt::ui::DataWindow& dw, long row, int def_column);

}  // namespace desktop
