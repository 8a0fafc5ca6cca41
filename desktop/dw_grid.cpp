// desktop/dw_grid.cpp: the grid's table, its cell delegate and its totals band.
#include "desktop/dw_grid.hpp"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "desktop/dispatch.hpp"
#include "desktop/dw_table_model.hpp"
#include "desktop/units.hpp"

namespace desktop {

// ---- the table ----

class GridTable : public QTableView {
 public:
  GridTable(DwGrid& grid, DwTableModel& model) : QTableView(&grid), grid_(grid), model_(model) {
    setModel(&model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editors open where the clerk goes (click, keys), never because a script moved the row.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    // The grid scrolls to its current cell itself (DwGrid::SyncCurrent, RevealCurrent): Qt's own
    // scroll on showing a page would bring a far column of lines never visited into view.
    setAutoScroll(false);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setWordWrap(false);
  }

  bool syncing = false;

  void EditIfEditable(const QModelIndex& index) {
    if (index.isValid() && state() != EditingState && !IsCheckBox(index) &&
        model_.Editable(index.row() + 1, model_.DefColumn(index.column()))) {
      edit(index);
    }
  }

  // A check box cell has no editor over it (that would be a second box beside the one the cell
  // shows): a click or the space bar on the current cell ticks or unticks it through the edit
  // cycle, so itemchanged decides as for a typed value.
  bool IsCheckBox(const QModelIndex& index) const {
    rt::ui::DataWindow* dw = model_.dw();
    int def = model_.DefColumn(index.column());
    return dw != nullptr && dw->HasView() && def >= 0 &&
           dw->view().def().columns[static_cast<std::size_t>(def)].edit == rt::EditStyle::CheckBox;
  }
  void Toggle(const QModelIndex& index) {
    rt::ui::DataWindow* dw = model_.dw();
    const long row = index.row() + 1;
    const int def = model_.DefColumn(index.column());
    if (!IsCheckBox(index) || !model_.Editable(row, def) || dw->GetRow() != row ||
        dw->GetColumn() != def + 1) {
      return;
    }
    const rt::ColumnDef& col = dw->view().def().columns[static_cast<std::size_t>(def)];
    const rt::ColumnDef::Check check = col.checkbox.value_or(rt::ColumnDef::Check{});
    const std::string next = dw->view().GetItemString(row, col.name) == check.on ? check.off : check.on;
    Dispatch([dw, &next] {
      if (dw->SetEditText(next) == 1) dw->AcceptText();
    });
  }

 protected:
  struct Hit {
    long row = 0;
    std::string column;
    int x = 0, y = 0;
    QModelIndex index;
  };

  Hit HitAt(const QPoint& pos) const {
    Hit hit;
    hit.index = indexAt(pos);
    hit.x = ToUnits(pos.x() + horizontalOffset());
    hit.y = ToUnits(pos.y() + verticalOffset());
    rt::ui::DataWindow* dw = model_.dw();
    if (hit.index.isValid() && dw != nullptr && dw->HasView()) {
      hit.row = hit.index.row() + 1;
      int def = model_.DefColumn(hit.index.column());
      if (def >= 0) hit.column = dw->view().def().columns[static_cast<std::size_t>(def)].name;
    }
    return hit;
  }

  void mousePressEvent(QMouseEvent* event) override {
    rt::ui::DataWindow* dw = model_.dw();
    if (dw == nullptr) return;
    // Leaving an open editor accepts its text first (the editor's focus-out); a refused text
    // keeps the clerk in that cell and the press does nothing else.
    setFocus(Qt::MouseFocusReason);
    if (model_.dw() == nullptr || dw->HasPendingEdit()) return;
    Hit hit = HitAt(event->pos());
    if (event->button() == Qt::RightButton) {
      Dispatch([&] { dw->InputRightClick(hit.row, hit.column, hit.x, hit.y); });
      if (model_.dw() != nullptr) grid_.SyncCurrent();
      return;
    }
    if (event->button() != Qt::LeftButton) return;
    Dispatch([&] { dw->InputClick(hit.row, hit.column, hit.x, hit.y); });
    if (model_.dw() == nullptr) return;
    grid_.SyncCurrent();
    if (hit.index.isValid() && dw->GetRow() == hit.row &&
        dw->GetColumn() == model_.DefColumn(hit.index.column()) + 1) {
      if (IsCheckBox(hit.index)) {
        Toggle(hit.index);
      } else {
        EditIfEditable(hit.index);
      }
    }
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) DoubleClickAt(event->pos());
  }

 public:
  // A key the window binds in this control's key event: it wins over the tools' shortcuts.
  bool TakesKey(const QKeyEvent& key) const {
    rt::ui::DataWindow* dw = model_.dw();
    const int code = RuntimeKeyCode(key);
    return dw != nullptr && code != 0 && dw->BindsKey(code, RuntimeKeyFlags(key));
  }

  void LeaveByTab(bool forward) { QWidget::focusNextPrevChild(forward); }

  bool event(QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride && TakesKey(*static_cast<QKeyEvent*>(event))) {
      event->accept();
      return true;
    }
    return QTableView::event(event);
  }

  // doubleclicked of the row and column at `pos` (viewport pixels). Also raised for a double
  // click that lands in the editor the first press opened, which would otherwise only select
  // a word of its text.
  void DoubleClickAt(const QPoint& pos) {
    rt::ui::DataWindow* dw = model_.dw();
    if (dw == nullptr) return;
    Hit hit = HitAt(pos);
    Dispatch([&] { dw->RaiseDoubleClicked(hit.x, hit.y, hit.row, rt::ui::Dwo{hit.column}); });
  }

 protected:
  void mouseMoveEvent(QMouseEvent*) override {}  // no drag selection: the model keeps it

  void keyPressEvent(QKeyEvent* event) override {
    rt::ui::DataWindow* dw = model_.dw();
    if (dw == nullptr) return;
    int code = RuntimeKeyCode(*event);
    if (code != 0) {
      Dispatch([&] { dw->InputKey(code, RuntimeKeyFlags(*event)); });
      if (model_.dw() == nullptr) return;
    }
    if (event->key() == Qt::Key_Space && IsCheckBox(currentIndex())) {
      Toggle(currentIndex());
      return;
    }
    QTableView::keyPressEvent(event);
  }

  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
    QTableView::currentChanged(current, previous);
    rt::ui::DataWindow* dw = model_.dw();
    if (syncing || dw == nullptr || !current.isValid()) return;
    long row = current.row() + 1;
    int column = model_.DefColumn(current.column()) + 1;
    Dispatch([&] {
      if (dw->GetRow() != row) dw->SetRow(row);
      if (dw->GetRow() == row && column > 0 && dw->GetColumn() != column) dw->SetColumn(column);
    });
    if (model_.dw() == nullptr) return;
    if (dw->GetRow() != row) {
      // Refused (rowfocuschanging, or the edit of the old row): back to the model's row.
      QTimer::singleShot(0, &grid_, [g = &grid_] { g->SyncCurrent(); });
      return;
    }
    // After Tab out of an editor Qt opens the next cell's editor itself.
    if (hasFocus() && !closing_editor_) EditIfEditable(current);
  }

  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    closing_editor_ = true;
    QTableView::closeEditor(editor, hint);
    closing_editor_ = false;
  }

 private:
  DwGrid& grid_;
  DwTableModel& model_;
  bool closing_editor_ = false;  // Qt is moving to the next cell after an editor closed
};

// ---- the cell delegate: editors, the edit cycle, colours and the current row ----

class GridDelegate : public QStyledItemDelegate {
 public:
  GridDelegate(DwGrid& grid, DwTableModel& model) : QStyledItemDelegate(&grid), grid_(grid), model_(model) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    rt::ui::DataWindow* dw = model_.dw();
    int def = model_.DefColumn(index.column());
    if (dw == nullptr || def < 0) return nullptr;
    long row = index.row() + 1;
    Dispatch([&] {
      if (dw->GetRow() != row) dw->SetRow(row);
      if (dw->GetRow() == row && dw->GetColumn() != def + 1) dw->SetColumn(def + 1);
    });
    if (model_.dw() == nullptr || dw->GetRow() != row || dw->GetColumn() != def + 1) return nullptr;
    if (dw->view().def().columns[static_cast<std::size_t>(def)].edit == rt::EditStyle::CheckBox) {
      return nullptr;  // ticked in place (GridTable::Toggle)
    }
    QWidget* editor = CreateCellEditor(parent, grid_.target(), def, false);
    if (editor != nullptr) editor->setAutoFillBackground(true);
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    rt::ui::DataWindow* dw = model_.dw();
    int def = model_.DefColumn(index.column());
    if (dw == nullptr || def < 0 || !dw->HasRow(index.row() + 1)) return;
    long row = index.row() + 1;
    // A repaint of the row while the clerk types must not put the text (and the caret) back.
    if (dw->HasPendingEdit() && dw->GetRow() == row && dw->GetColumn() == def + 1) return;
    RefillChoices(editor, *dw, def);
    ShowInEditor(editor, *dw, def, EditStartText(*dw, row, def), CellDisplayText(*dw, row, def));
  }

  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {
    // The text is already the control's pending edit; leaving the cell accepted it (eventFilter).
    rt::ui::DataWindow* dw = model_.dw();
    if (dw != nullptr && dw->HasPendingEdit() && !accepting_) Accept();
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    rt::ui::DataWindow* dw = model_.dw();
    long row = index.row() + 1;
    QVariant back = index.data(Qt::BackgroundRole);
    painter->fillRect(opt.rect, back.isValid() ? back.value<QBrush>() : opt.palette.base());
    if (dw != nullptr && (dw->GetRow() == row || dw->IsSelected(row))) {
      QColor mark = opt.palette.color(QPalette::Highlight);
      bool coloured = back.isValid() && back.value<QBrush>().color() != opt.palette.color(QPalette::Base);
      if (coloured && !dw->IsSelected(row)) {
        // A cell coloured by its expression keeps its colour on the current row (a tint would
        // turn the list's yellow into green, a colour that means nothing); the row is marked by
        // its edges instead.
        painter->fillRect(opt.rect.left(), opt.rect.top(), opt.rect.width(), 2, mark);
        painter->fillRect(opt.rect.left(), opt.rect.bottom() - 1, opt.rect.width(), 2, mark);
      } else {
        mark.setAlpha(dw->IsSelected(row) ? 150 : 70);
        painter->fillRect(opt.rect, mark);
      }
    }
    opt.state &= ~QStyle::State_Selected;
    opt.state &= ~QStyle::State_HasFocus;
    opt.backgroundBrush = Qt::NoBrush;
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor == nullptr) return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      auto* table = static_cast<GridTable*>(grid_.table());
      const QPoint pos = editor->mapTo(table->viewport(),
                                       static_cast<QMouseEvent*>(event)->position().toPoint());
      QPointer<QWidget> keep(editor);
      table->DoubleClickAt(pos);
      // What the event's script put into the cell shows in the editor still open over it.
      rt::ui::DataWindow* dw = model_.dw();
      if (keep && dw != nullptr && !dw->HasPendingEdit()) {
        const QModelIndex index = table->indexAt(pos);
        if (index.isValid()) setEditorData(keep, index);
      }
      return true;
    }
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<GridTable*>(grid_.table())->TakesKey(*static_cast<QKeyEvent*>(event))) {
      event->accept();
      return true;
    }
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      rt::ui::DataWindow* dw = model_.dw();
      int code = RuntimeKeyCode(*key);
      const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
      const bool escape = key->key() == Qt::Key_Escape;
      bool leaves = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || enter;
      // Keys that only move inside the text are the editor's; the rest are the control's too.
      bool control_key = leaves || escape || code == 0 || key->modifiers() & Qt::ControlModifier ||
                         key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                         key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
      if (dw != nullptr && code != 0 && control_key) {
        Dispatch([&] { dw->InputKey(code, RuntimeKeyFlags(*key)); });
      }
      if (escape) {
        // The typing is given up: the cell shows the value it had, nothing is raised.
        if (model_.dw() != nullptr) Dispatch([this] { model_.dw()->DiscardEdit(); });
        emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return true;
      }
      if (leaves && !Accept()) return true;
      if (leaves && !enter && model_.dw() != nullptr && model_.dw()->tab_leaves()) {
        // A list of documents: Tab goes on to the next control.
        auto* table = grid_.table();
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        table->setFocus(Qt::TabFocusReason);
        static_cast<GridTable*>(table)->LeaveByTab(key->key() != Qt::Key_Backtab &&
                                                   !(key->modifiers() & Qt::ShiftModifier));
        return true;
      }
      if (enter) {
        // Enter leaves the cell as Tab does, on to the next one.
        emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      auto* focus = static_cast<QFocusEvent*>(event);
      if (accepting_ || focus->reason() == Qt::ActiveWindowFocusReason ||
          focus->reason() == Qt::PopupFocusReason) {
        return true;  // a message box or a drop-down list took the focus for a moment
      }
      QWidget* now = QApplication::focusWidget();
      if (now != nullptr && editor->isAncestorOf(now)) return false;
      if (!Accept()) {
        QPointer<QWidget> keep(editor);
        QTimer::singleShot(0, editor, [keep] {
          if (keep) keep->setFocus(Qt::OtherFocusReason);
        });
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  // AcceptText of the pending edit; false when it was refused.
  bool Accept() const { return AcceptPendingEdit(model_.dw(), accepting_); }

  DwGrid& grid_;
  DwTableModel& model_;
  mutable bool accepting_ = false;  // an AcceptText runs; its message box must not re-enter it
};

// ---- the totals band: summary computes and texts under the columns they belong to ----

class TotalsBand : public QWidget {
 public:
  TotalsBand(DwGrid& grid, DwTableModel& model) : QWidget(&grid), grid_(grid), model_(model) {}

  void Rebuild() {
    qDeleteAll(labels_);
    labels_.clear();
    rt::ui::DataWindow* dw = model_.dw();
    if (dw == nullptr || !dw->HasView()) {
      hide();
      return;
    }
    const rt::ViewDef& def = dw->view().def();
    for (const auto& c : def.computes) {
      if (c.band == rt::Band::Summary && c.visible) AddLabel(c.name, c.geometry, c.alignment, c.font);
    }
    for (const auto& t : def.texts) {
      if (t.band == rt::Band::Summary && t.visible) {
        QLabel* label = AddLabel(t.name, t.geometry, t.alignment, t.font);
        label->setText(Q(t.text));
      }
    }
    int height = ToPixels(def.summary_height);
    if (labels_.isEmpty() || height <= 0) {
      hide();
      return;
    }
    setFixedHeight(std::max(height, fontMetrics().height() + 4));
    show();
    Refresh();
  }

  void Refresh() {
    rt::ui::DataWindow* dw = model_.dw();
    if (dw == nullptr || !dw->HasView()) return;
    for (QLabel* label : labels_) {
      std::string name = S(label->objectName());
      bool compute = false;
      for (const auto& c : dw->view().def().computes) compute = compute || c.name == name;
      if (compute) label->setText(Q(dw->view().GetComputedText(name)));
    }
    Place();
  }

  void Place() {
    rt::ui::DataWindow* dw = model_.dw();
    if (dw == nullptr || !dw->HasView()) return;
    QTableView* table = grid_.table();
    const auto& cols = dw->view().def().columns;
    int offset = table->frameWidth();
    for (QLabel* label : labels_) {
      QRect g = label->property("wms_geometry").toRect();  // layout units
      int center = g.x() + g.width() / 2;
      // Under the column whose layout span holds the item's middle, as wide as that column.
      QRect place(ToPixels(g.x()) - table->horizontalScrollBar()->value() + offset, 0, ToPixels(g.width()),
                  height());
      for (int mc = 0; mc < model_.columnCount(); ++mc) {
        const rt::ColumnDef& col = cols[static_cast<std::size_t>(model_.DefColumn(mc))];
        if (center >= col.geometry.x && center < col.geometry.x + col.geometry.width) {
          place.setX(table->columnViewportPosition(mc) + offset);
          place.setWidth(table->columnWidth(mc));
          break;
        }
      }
      label->setGeometry(place);
    }
  }

 private:
  QLabel* AddLabel(const std::string& name, const rt::Geometry& g, rt::Align align,
                   const std::optional<rt::Font>& font) {
    auto* label = new QLabel(this);
    label->setObjectName(Q(name));
    label->setAlignment(ToQtAlignment(align));
    label->setProperty("wms_geometry", QRect(g.x, g.y, g.width, g.height));
    if (font) label->setFont(ToQFont(*font));
    label->show();
    labels_.append(label);
    return label;
  }

  DwGrid& grid_;
  DwTableModel& model_;
  QList<QLabel*> labels_;
};

// ---- the grid ----

DwGrid::DwGrid(DataWindowGetter target, QWidget* parent) : DwPresenter(std::move(target), parent) {
  model_ = new DwTableModel(this->target(), this);
  table_ = new GridTable(*this, *model_);
  delegate_ = new GridDelegate(*this, *model_);
  table_->setItemDelegate(delegate_);
  // By pixel: by column, a grid sized while its page was hidden kept the offset of that tiny
  // viewport once shown, and showed its last column only.
  table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  totals_ = new TotalsBand(*this, *model_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(table_, 1);
  layout->addWidget(totals_, 0);
  connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { totals_->Place(); });
  connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { totals_->Place(); });
  setFocusProxy(table_);
  Reset();
}

QTableView* DwGrid::table() const { return table_; }

QWidget* DwGrid::FocusTarget() { return table_; }

QWidget* DwGrid::OpenEditor() const {
  QModelIndex current = table_->currentIndex();
  return current.isValid() ? table_->indexWidget(current) : nullptr;
}

void DwGrid::ApplySizes() {
  rt::ui::DataWindow* dw = this->dw();
  if (dw == nullptr || !dw->HasView()) return;
  const rt::ViewDef& def = dw->view().def();
  for (int mc = 0; mc < model_->columnCount(); ++mc) {
    const rt::ColumnDef& col = def.columns[static_cast<std::size_t>(model_->DefColumn(mc))];
    table_->setColumnWidth(mc, std::max(ToPixels(col.geometry.width), 12));
  }
  int line = fontMetrics().height();
  table_->verticalHeader()->setMinimumSectionSize(1);
  table_->verticalHeader()->setDefaultSectionSize(std::max(ToPixels(def.detail_height), line + 4));
  table_->horizontalHeader()->setFixedHeight(std::max(ToPixels(def.header_height), line + 6));
}

void DwGrid::ApplyScrollBars() {
  rt::ui::DataWindow* dw = this->dw();
  if (dw == nullptr) return;
  table_->setHorizontalScrollBarPolicy(dw->hscrollbar() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  table_->setVerticalScrollBarPolicy(dw->vscrollbar() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void DwGrid::Reset() {
  bool had_focus = table_->hasFocus() || (OpenEditor() != nullptr);
  model_->Reset();
  rt::ui::DataWindow* shown = dw();
  table_->setTabKeyNavigation(shown == nullptr || !shown->tab_leaves());
  ApplySizes();
  ApplyScrollBars();
  totals_->Rebuild();
  SyncCurrent();
  // New rows are shown from their first column, as a grid opens; the current cell (often an
  // editable column far to the right) is scrolled to when the clerk moves to it, or when the
  // grid holds the focus (a refused check put it on that cell before the rows were read again).
  table_->horizontalScrollBar()->setValue(0);
  if (had_focus) table_->setFocus(Qt::OtherFocusReason);
  RevealCurrent();
}

void DwGrid::RevealCurrent() {
  rt::ui::DataWindow* dw = this->dw();
  const QModelIndex index = table_->currentIndex();
  if (dw == nullptr || !dw->HasFocus() || !index.isValid()) return;
  table_->scrollTo(index);
  // A window larger than its sub-window scrolls as a whole: the cell is brought into that view
  // too, or the clerk would still hunt for it.
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(w);
    if (area == nullptr || area->widget() == nullptr || !area->widget()->isAncestorOf(table_)) continue;
    const QRect cell = table_->visualRect(index);
    const QPoint at = table_->viewport()->mapTo(area->widget(), cell.center());
    area->ensureVisible(at.x(), at.y(), cell.width() / 2 + 4, cell.height() / 2 + 4);
    break;
  }
}

void DwGrid::PropertiesChanged() {
  ApplyScrollBars();
  model_->AllChanged();
  totals_->Refresh();
}

void DwGrid::CellChanged(long row, int) {
  model_->RowChanged(row);
  totals_->Refresh();
}

void DwGrid::PendingChanged() {
  // An edit placed or dropped: the cell shows the row's value again once its editor is closed.
  rt::ui::DataWindow* dw = this->dw();
  if (dw != nullptr && !dw->HasPendingEdit()) model_->RowChanged(dw->GetRow());
}

void DwGrid::SyncCurrent() {
  rt::ui::DataWindow* dw = this->dw();
  if (dw == nullptr) return;
  table_->syncing = true;
  long row = dw->GetRow();
  int mc = model_->ModelColumn(dw->GetColumn() - 1);
  if (mc < 0) mc = table_->currentIndex().isValid() ? table_->currentIndex().column() : 0;
  model_->ShowRow(row);
  if (row >= 1 && row <= model_->rowCount() && model_->columnCount() > 0) {
    QModelIndex index = model_->index(static_cast<int>(row - 1), mc);
    // The row comes into sight; the columns move only for the clerk's cell (RevealCurrent): a
    // script choosing a column while the grid is elsewhere leaves the first columns shown.
    const int across = table_->horizontalScrollBar()->value();
    if (table_->currentIndex() != index) {
      table_->selectionModel()->setCurrentIndex(
          index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    table_->scrollTo(index);
    table_->horizontalScrollBar()->setValue(across);
  } else {
    table_->selectionModel()->clear();
  }
  table_->syncing = false;
  table_->viewport()->update();
  RevealCurrent();
}

QString DwGrid::TotalText(const std::string& name) const {
  auto* label = totals_->findChild<QLabel*>(Q(name));
  return label != nullptr ? label->text() : QString();
}

}  // namespace desktop
