// desktop/dw_grid.hpp: a grid data view: a table over the rows and a totals band under them.
//
// The clerk's input becomes the control's input calls: a press is InputClick(row, column) with
// the position in layout units (row 0 and no column outside the rows), a double press
// doubleclicked, a right press InputRightClick, a key InputKey; moving the current cell by keys is
// SetRow/SetColumn, and a refused move puts the model's row back. Editors come from the column's
// edit style; every keystroke is SetEditText, and leaving the cell (Tab, Enter, focus elsewhere,
// another row) is AcceptText: a refused text keeps the editor open with the focus in it.
#pragma once

#include "desktop/dw_presenter.hpp"

class QTableView;
class QLabel;

namespace desktop {

class DwTableModel;
class GridTable;
class GridDelegate;
class TotalsBand;

class DwGrid : public DwPresenter {
  Q_OBJECT
 public:
  DwGrid(DataWindowGetter target, QWidget* parent);

  void Reset() override;
  void CellChanged(long row, int column) override;
  void SyncCurrent() override;
  void PendingChanged() override;
  void PropertiesChanged() override;
  QWidget* FocusTarget() override;

  QTableView* table() const;
  DwTableModel* model() const { return model_; }
  // The text of a summary item (computed field or text) as the band shows it; "" when absent.
  QString TotalText(const std::string& name) const;
  // The editor open in the current cell, or nullptr.
  QWidget* OpenEditor() const;

 private:
  void ApplySizes();
  void ApplyScrollBars();  // the control's own scroll-bar settings
  // Scrolls the current cell into sight, in the table and in the window, while the control
  // holds the focus (a script put it there, or the clerk is in it).
  void RevealCurrent();
  DwTableModel* model_;
  GridTable* table_;
  GridDelegate* delegate_;
  TotalsBand* totals_;
};

}  // namespace desktop
