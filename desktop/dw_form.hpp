// desktop/dw_form.hpp: a freeform data view: its texts as labels and its columns as editors at
// their layout positions, showing the current row.
//
// An editor shows the display text while the clerk is elsewhere and the editable text while it
// has the focus. Focus on an editor is SetColumn; typing is SetEditText; leaving (Tab, Enter,
// focus elsewhere) is AcceptText, and a refused text keeps the focus in that editor. Presses are
// InputClick / InputRightClick / doubleclicked with the column under the pointer.
#pragma once

#include <map>

#include "desktop/dw_presenter.hpp"

class QScrollArea;
class QLabel;

namespace desktop {

class DwForm : public DwPresenter {
  Q_OBJECT
 public:
  DwForm(DataWindowGetter target, QWidget* parent);

  void Reset() override;
  void CellChanged(long row, int column) override;
  void SyncCurrent() override;
  void PendingChanged() override;
  void PropertiesChanged() override;  // repaints the cells; the lists stay as they are
  QWidget* FocusTarget() override;

  QWidget* Editor(const std::string& column) const;  // nullptr when the column is not placed

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void Build();
  void ShowCell(int def_column);
  void RefreshComputes();
  bool Accept();
  int ColumnOf(QObject* object) const;

  QScrollArea* scroll_;
  QWidget* canvas_;
  std::map<int, QWidget*> editors_;   // definition index -> editor
  std::map<std::string, QLabel*> computes_;
  bool accepting_ = false;  // see dw_grid.cpp: a message box during AcceptText must not re-enter
};

}  // namespace desktop
