// desktop/dw_form.cpp: labels and editors of a freeform view at their positions.
#include "desktop/dw_form.hpp"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "desktop/dispatch.hpp"
#include "desktop/dw_table_model.hpp"
#include "desktop/units.hpp"

namespace desktop {

namespace {

// Shows the current record of a freeform view as labels and editors placed on a scrollable canvas.
// Build() creates the widgets once from the definition; afterwards the refresh methods rewrite
// their contents, mostly through ShowCell(), which picks the text and enabled state for one
// column. Input takes the opposite way: the event filter turns presses, focus changes and keys
// into dispatched model calls. Editors are keyed by zero-based definition index while the model
// counts columns from one, hence the +1 and -1 throughout. A dispatched script may close the
// window, so dw() is asked again before the model is used further.
bool HasHeaderItems(const rt::ViewDef& def) {
  for (const auto& t : def.texts) {
    if (t.band == rt::Band::Header && t.visible) return true;
  }
  for (const auto& c : def.columns) {
    if (c.band == rt::Band::Header && c.visible) return true;
  }
  for (const auto& c : def.computes) {
    if (c.band == rt::Band::Header && c.visible) return true;
  }
  return false;
}

// The header band's height on screen: a form shows one record, so a header with nothing to show
// (a definition that kept the default height) takes no room above the fields.
int HeaderHeight(const rt::ViewDef& def) { return HasHeaderItems(def) ? def.header_height : 0; }

// Band tops in layout units: header, detail, summary, footer follow each other.
int BandTop(const rt::ViewDef& def, rt::Band band) {
  // With heights of 100, 400 and 50 for header, detail and summary, the detail starts at 100, the
  // summary at 500 and the footer at 550. If the header has no visible item, they start at 0, 400
  // and 450.
  int header = HeaderHeight(def);
  switch (band) {
    case rt::Band::Header: return 0;
    case rt::Band::Detail: return header;
    case rt::Band::Summary: return header + def.detail_height;
    case rt::Band::Footer: return header + def.detail_height + def.summary_height;
  }
  return 0;
}

// Gives the defined height, even for a header that HeaderHeight() collapses. Build() uses it to
// leave out items whose band has no height.
int BandHeight(const rt::ViewDef& def, rt::Band band) {
  switch (band) {
    case rt::Band::Header: return def.header_height;
    case rt::Band::Detail: return def.detail_height;
    case rt::Band::Summary: return def.summary_height;
    case rt::Band::Footer: return def.footer_height;
  }
  return 0;
}

void ApplyBorder(QLabel* label, rt::Border border) {
  if (border == rt::Border::Box) {
    label->setFrameShape(QFrame::Box);
  } else if (border == rt::Border::Underline) {
    label->setStyleSheet("border-bottom: 1px solid black;");
  }
}

}  // namespace

DwForm::DwForm(DataWindowGetter target, QWidget* parent) : DwPresenter(std::move(target), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Created without a parent; setWidget() below hands its ownership to the scroll area.
  canvas_ = new QWidget;
  canvas_->installEventFilter(this);
  scroll_->setWidget(canvas_);
  layout->addWidget(scroll_);
  Build();
}

void DwForm::Build() {
  rt::ui::DataWindow* dw = this->dw();
  if (dw == nullptr || !dw->HasView()) return;
  const rt::ViewDef& def = dw->view().def();
  int right = 0, bottom = 0;
  auto place = [&](QWidget* w, rt::Band band, const rt::Geometry& g) {
    // Item positions are relative to their band, so the band's top is added. The furthest edges
    // are kept in layout units: a band top of 100, y of 20 and height of 80 give a bottom of 200.
    w->setGeometry(ToPixels(g.x, BandTop(def, band) + g.y, g.width, g.height));
    right = std::max(right, g.x + g.width);
    bottom = std::max(bottom, BandTop(def, band) + g.y + g.height);
  };
  for (const auto& t : def.texts) {
    if (!t.visible || BandHeight(def, t.band) <= 0) continue;
    auto* label = new QLabel(Q(t.text), canvas_);
    label->setObjectName(Q(t.name));
    label->setAlignment(ToQtAlignment(t.alignment));
    if (t.font) label->setFont(ToQFont(*t.font));
    ApplyBorder(label, t.border);
    place(label, t.band, t.geometry);
  }
  // Editors in tab order first, so Tab walks them as the view orders them; read-only ones after.
  std::vector<int> order;
  for (std::size_t i = 0; i < def.columns.size(); ++i) {
    const rt::ColumnDef& col = def.columns[i];
    if (col.visible && col.geometry.width > 0 && BandHeight(def, col.band) > 0) {
      order.push_back(static_cast<int>(i));
    }
  }
  // A tab value of 0 sorts as 1 << 30, behind the ordinary tab values. Columns 0, 1 and 2 with
  // tabs 20, 0 and 10 come out as 2, 0, 1; the stable sort keeps definition order among equal
  // tabs.
  std::stable_sort(order.begin(), order.end(), [&def](int a, int b) {
    int ta = def.columns[static_cast<std::size_t>(a)].tab, tb = def.columns[static_cast<std::size_t>(b)].tab;
    return (ta == 0 ? 1 << 30 : ta) < (tb == 0 ? 1 << 30 : tb);
  });
  QWidget* previous = nullptr;
  for (int index : order) {
    const rt::ColumnDef& col = def.columns[static_cast<std::size_t>(index)];
    bool read_only = col.tab <= 0 || col.edit == rt::EditStyle::None;
    QWidget* editor = CreateCellEditor(canvas_, target(), index, read_only);
    if (editor == nullptr) continue;
    editor->setObjectName(Q(col.name));
    // A read-only field can still be clicked into, but Tab passes it by.
    if (read_only) editor->setFocusPolicy(Qt::ClickFocus);
    editor->installEventFilter(this);
    // A composite editor, such as a combo box with a line edit inside, may deliver focus and keys
    // to its inner widget. ColumnOf() leads those events back to the column.
    for (QObject* child : editor->children()) {
      if (child->isWidgetType()) child->installEventFilter(this);
    }
    place(editor, col.band, col.geometry);
    editors_[index] = editor;
    if (!read_only) {
      if (previous != nullptr) QWidget::setTabOrder(previous, editor);
      previous = editor;
    }
  }
  for (const auto& c : def.computes) {
    if (!c.visible || BandHeight(def, c.band) <= 0) continue;
    auto* label = new QLabel(canvas_);
    label->setObjectName(Q(c.name));
    label->setAlignment(ToQtAlignment(c.alignment));
    if (c.font) label->setFont(ToQFont(*c.font));
    ApplyBorder(label, c.border);
    place(label, c.band, c.geometry);
    computes_[c.name] = label;
  }
  // The canvas covers all bands, and grows further when an item reaches below the last one.
  int height = HeaderHeight(def) + def.detail_height + def.summary_height + def.footer_height;
  canvas_->setFixedSize(ToPixels(right), ToPixels(std::max(height, bottom)));
  Reset();
}

// A column that was hidden, had no width or lay in a band without height has no entry, so the
// result is nullptr.
QWidget* DwForm::Editor(const std::string& column) const {
  rt::ui::DataWindow* dw = this->dw();
  if (dw == nullptr || !dw->HasView()) return nullptr;
  auto it = editors_.find(dw->view().def().ColumnIndex(column));
  return it == editors_.end() ? nullptr : it->second;
}

QWidget* DwForm::FocusTarget() {
  rt::ui::DataWindow* dw = this->dw();
  if (dw != nullptr) {
    auto it = editors_.find(dw->GetColumn() - 1);
    if (it != editors_.end()) return it->second;
  }
  return canvas_;
}

// A column without an editor is ignored, so callers may pass the -1 that comes from a model with
// no current column.
void DwForm::ShowCell(int def_column) {
  rt::ui::DataWindow* dw = this->dw();
  auto it = editors_.find(def_column);
  if (dw == nullptr || !dw->HasView() || it == editors_.end()) return;
  QWidget* editor = it->second;
  long row = dw->GetRow();
  // Without a current row the field is blanked and disabled, so nothing can be typed into a record
  // that does not exist.
  if (!dw->HasRow(row)) {
    ShowInEditor(editor, *dw, def_column, "", "");
    editor->setEnabled(false);
    return;
  }
  const rt::ColumnDef& col = dw->view().def().columns[static_cast<std::size_t>(def_column)];
  bool protect = false;
  if (auto p = dw->view().CellProperty(row, col.name, "protect")) protect = *p != 0;
  // Protection disables a field only if it has a tab position; a column with tab 0 is read-only
  // already and stays enabled.
  editor->setEnabled(dw->enabled() && !(protect && col.tab > 0));
  bool focused = editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget());
  bool current = dw->GetColumn() == def_column + 1;
  // The text being typed stays as the clerk typed it.
  if (focused && current && dw->HasPendingEdit()) return;
  std::string display = CellDisplayText(*dw, row, def_column);
  std::string value;
  // A line edit holds one string, so it switches between edit text and display text. Other editors
  // get the stored value, with the display text passed beside it.
  if (qobject_cast<QLineEdit*>(editor) != nullptr) {
    value = focused && current ? EditStartText(*dw, row, def_column) : display;
  } else {
    value = dw->view().GetItemString(row, col.name);
  }
  ShowInEditor(editor, *dw, def_column, value, display);
}

void DwForm::RefreshComputes() {
  rt::ui::DataWindow* dw = this->dw();
  if (dw == nullptr || !dw->HasView()) return;
  // With no current row, 0 becomes 1, so the computes are always asked for a row number of at
  // least 1.
  long row = std::max(1L, dw->GetRow());
  for (auto& [name, label] : computes_) label->setText(Q(dw->view().GetComputedText(name, row)));
}

void DwForm::Reset() {
  for (auto& [index, editor] : editors_) {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // Clearing a combo box changes its current index; with signals blocked, that change is not
      // taken for a choice by the clerk.
      QSignalBlocker block(combo);
      combo->clear();  // filled again from the child as it stands now
    }
    ShowCell(index);
  }
  RefreshComputes();
}

void DwForm::PropertiesChanged() {
  for (auto& [index, editor] : editors_) ShowCell(index);
  RefreshComputes();
}

void DwForm::CellChanged(long row, int column) {
  rt::ui::DataWindow* dw = this->dw();
  // The form shows a single record, so a change in another row has no field to update here.
  if (dw == nullptr || row != dw->GetRow()) return;
  ShowCell(column - 1);
  RefreshComputes();
}

void DwForm::SyncCurrent() {
  for (auto& [index, editor] : editors_) ShowCell(index);
  RefreshComputes();
  rt::ui::DataWindow* dw = this->dw();
  if (dw == nullptr || !dw->HasFocus()) return;
  // The model moved the column while the clerk is in this form: the focus follows it.
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr || !canvas_->isAncestorOf(focused)) return;
  auto it = editors_.find(dw->GetColumn() - 1);
  // Focus on a widget inside the right editor counts as being there. When setFocus() does run, the
  // FocusIn branch finds the column already current and does not call SetColumn again.
  if (it != editors_.end() && it->second != focused && !it->second->isAncestorOf(focused)) {
    it->second->setFocus(Qt::OtherFocusReason);
  }
}

void DwForm::PendingChanged() {
  rt::ui::DataWindow* dw = this->dw();
  // While an edit is pending the editor already holds the typed text; once it is accepted or
  // dropped, the model's value is shown again.
  if (dw != nullptr && !dw->HasPendingEdit()) ShowCell(dw->GetColumn() - 1);
}

int DwForm::ColumnOf(QObject* object) const {
  for (const auto& [index, editor] : editors_) {
    // An object that is not a widget casts to null, which matches no editor, and the result is -1.
    if (editor == object || editor->isAncestorOf(qobject_cast<QWidget*>(object))) return index;
  }
  return -1;
}

// Also answers true when nothing was accepted because another AcceptText is still running; false
// means the text was refused.
bool DwForm::Accept() { return AcceptPendingEdit(dw(), accepting_); }

bool DwForm::eventFilter(QObject* object, QEvent* event) {
  rt::ui::DataWindow* dw = this->dw();
  if (dw == nullptr) return false;
  int column = object == canvas_ ? -1 : ColumnOf(object);
  std::string name;
  if (column >= 0) name = dw->view().def().columns[static_cast<std::size_t>(column)].name;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      if (object != canvas_ && column < 0) return false;
      auto* mouse = static_cast<QMouseEvent*>(event);
      // The press may come from an editor or its inner widget, each with its own coordinates.
      // Going through the global position gives a point on the whole canvas, whatever the scroll
      // offset.
      QPoint at = canvas_->mapFromGlobal(mouse->globalPosition().toPoint());
      int x = ToUnits(at.x()), y = ToUnits(at.y());
      long row = dw->GetRow();
      if (event->type() == QEvent::MouseButtonDblClick) {
        Dispatch([&] { dw->RaiseDoubleClicked(x, y, row, rt::ui::Dwo{name}); });
        return false;
      }
      if (mouse->button() == Qt::RightButton) {
        Dispatch([&] { dw->InputRightClick(row, name, x, y); });
        return true;
      }
      // On the bare canvas column is -1, so the comparison is with 0 and a pending edit in any
      // column is accepted before the click is passed on.
      if (mouse->button() == Qt::LeftButton) {
        // A refused edit elsewhere keeps the clerk where it is.
        if (dw->HasPendingEdit() && dw->GetColumn() != column + 1 && !Accept()) return true;
        Dispatch([&] { dw->InputClick(row, name, x, y); });
        if (object == canvas_) canvas_->setFocus(Qt::MouseFocusReason);
      }
      return false;
    }
    case QEvent::FocusIn: {
      if (column < 0) return false;
      if (dw->GetColumn() != column + 1) {
        Dispatch([&] { dw->SetColumn(column + 1); });
        // The column change may have run a script that closed the window; the dw pointer must not
        // be used until this check has passed.
        if (this->dw() == nullptr) return false;
        if (dw->GetColumn() != column + 1) {
          // The edit of the column being left was refused: back to it.
          QTimer::singleShot(0, this, [this] {
            if (QWidget* back = FocusTarget()) back->setFocus(Qt::OtherFocusReason);
          });
          return false;
        }
      }
      // With focus and column now in agreement, ShowCell() puts the edit text in place of the
      // display text. Selecting comes afterwards, because setting new text drops a selection.
      ShowCell(column);
      if (auto* line = qobject_cast<QLineEdit*>(editors_[column])) line->selectAll();
      return false;
    }
    case QEvent::FocusOut: {
      if (column < 0) return false;
      auto* focus = static_cast<QFocusEvent*>(event);
      // A message box raised by AcceptText, a switch to another window or an opened drop-down list
      // does not count as leaving the field.
      if (accepting_ || focus->reason() == Qt::ActiveWindowFocusReason ||
          focus->reason() == Qt::PopupFocusReason) {
        return false;
      }
      QWidget* now = QApplication::focusWidget();
      if (now != nullptr && editors_[column]->isAncestorOf(now)) return false;
      if (dw->GetColumn() == column + 1 && !Accept()) {
        // The editor may be freed before the timer fires, so it is held by a guarded pointer.
        QPointer<QWidget> keep(editors_[column]);
        QTimer::singleShot(0, this, [keep] {
          if (keep) keep->setFocus(Qt::OtherFocusReason);
        });
        return false;
      }
      // Queued so that the focus has settled elsewhere and ShowCell() chooses the display text.
      // The timer belongs to the form and is dropped with it.
      QTimer::singleShot(0, this, [this, column] { ShowCell(column); });
      return false;
    }
    case QEvent::KeyPress: {
      if (column < 0) return false;
      auto* key = static_cast<QKeyEvent*>(event);
      int code = RuntimeKeyCode(*key);
      bool leaves = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                    key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
      // Plain typing stays with the editor: the letter A is not reported to the model, while
      // Ctrl+A is, provided it has a runtime key code.
      bool control_key = leaves || key->modifiers() & Qt::ControlModifier ||
                         (code >= rt::ui::key::kF1) || key->key() == Qt::Key_Escape ||
                         key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
      if (code != 0 && control_key) Dispatch([&] { dw->InputKey(code, RuntimeKeyFlags(*key)); });
      if (this->dw() == nullptr) return true;
      // Escape is consumed only while this field has typing to give up; otherwise it goes on to
      // Qt.
      if (key->key() == Qt::Key_Escape && dw->GetColumn() == column + 1 && dw->HasPendingEdit()) {
        // The typing is given up: the field shows the value it had, nothing is raised.
        Dispatch([dw] { dw->DiscardEdit(); });
        ShowCell(column);
        return true;
      }
      // Both ways out need the text accepted first. Tab then returns false and Qt moves the focus
      // along the chain set in Build(); Enter has no such handling, so the move is made here and
      // the key is consumed.
      if (leaves) {
        if (!Accept()) return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
          focusNextChild();
          return true;
        }
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace desktop
