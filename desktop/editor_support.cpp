// desktop/editor_support.cpp: mask validators, key codes, cell editors by edit style.
#include "desktop/editor_support.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QValidator>

#include "desktop/calendar_editor.hpp"
#include "desktop/dispatch.hpp"
#include "desktop/units.hpp"

namespace desktop {

namespace {

// Accepts what a number mask can hold: an optional sign (unless the minimum forbids it), at most
// the mask's digits before the point (separators ignored) and its places after.
class NumberMaskValidator : public QValidator {
 public:
  // `whole` and `places` are digit counts as CountMask finds them, so a mask "###,###.0000"
  // arrives here as 6 and 4.
  NumberMaskValidator(int whole, int places, bool allow_negative, QObject* parent)
      : QValidator(parent), whole_(whole), places_(places), negative_(allow_negative) {}

  // Walks the text once, counting digits on each side of the point. QLineEdit refuses a keystroke
  // that gives Invalid, so unfinished text such as "", "-" or "." must come back as Intermediate
  // or the clerk could not go on typing. With 6 and 4 digits, "-123,456.5" is Acceptable and
  // "1234567" is Invalid at its seventh digit.
  State validate(QString& input, int&) const override {
    QString s = input.trimmed();
    if (s.isEmpty()) return Intermediate;
    int i = 0;
    if (s[0] == '-' || s[0] == '+') {
      if (s[0] == '-' && !negative_) return Invalid;
      ++i;
    }
    int before = 0, after = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
      QChar c = s[i];
      // Commas are skipped without checking the grouping, so "1,2,3" counts as three digits. After
      // the point a comma is no digit and makes the text Invalid.
      if (c == ',' && !point) continue;
      if (c == '.') {
        if (point || places_ == 0) return Invalid;
        point = true;
        continue;
      }
      if (!c.isDigit()) return Invalid;
      if (point) {
        if (++after > places_) return Invalid;
      } else if (++before > whole_) {
        return Invalid;
      }
    }
    return before + after == 0 ? Intermediate : Acceptable;
  }

 private:
  int whole_, places_;
  bool negative_;
};

// Counts the digit places of a mask on either side of its first point; "#" and "0" count alike and
// every other character is passed over. "###,###.0000" gives whole 6 and places 4.
void CountMask(const std::string& mask, int& whole, int& places) {
  whole = 0;
  places = 0;
  bool point = false;
  for (char c : mask) {
    if (c == '.') {
      point = true;
    } else if (c == '#' || c == '0') {
      (point ? places : whole) += 1;
    }
  }
  if (whole == 0 && places == 0) whole = 18;  // "[general]" and the like: any number
}

// Asks the getter anew on each call instead of keeping the window's pointer, so an editor that
// outlives its window gets nullptr here. A widget without the property also yields nullptr.
rt::ui::DataWindow* Target(const QWidget* editor) {
  auto getter = editor->property("wms_target").value<void*>();
  if (getter == nullptr) return nullptr;
  return (*static_cast<DataWindowGetter*>(getter))();
}

// Keeps the getter alive as long as the editor.
class TargetHolder : public QObject {
 public:
  // The property must hold the address of the member, hence `this->getter`: the parameter of the
  // same name has been moved from and ends with the constructor. The address stays good because
  // the holder is a child of the editor and is deleted with it.
  TargetHolder(DataWindowGetter getter, QWidget* editor) : QObject(editor), getter(std::move(getter)) {
    editor->setProperty("wms_target", QVariant::fromValue<void*>(&this->getter));
  }
  DataWindowGetter getter;
};

// Passes the text on without AcceptText, so a keystroke only changes the pending text. The string
// is converted first and captured by value.
void Typed(const QWidget* editor, const QString& text) {
  rt::ui::DataWindow* dw = Target(editor);
  if (dw == nullptr) return;
  Dispatch([dw, t = S(text)] { dw->SetEditText(t); });
}

// A pick is a finished choice: the runtime's drop-down accepts it at once.
void Picked(QWidget* editor, const std::string& data) {
  rt::ui::DataWindow* dw = Target(editor);
  if (dw == nullptr) return;
  QPointer<QWidget> guard(editor);
  Dispatch([dw, data] {
    if (dw->SetEditText(data) == 1) dw->AcceptText();
  });
}

// A drop-down list that is filled again every time it opens, so a child view filtered by a
// script since the last opening offers only its current rows.
class ChoiceCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // Refilling clears the list, so the chosen code is remembered and looked up again afterwards. If
  // the child's filter has dropped that code, findData answers -1 and the list opens with nothing
  // selected. Signals are blocked because restoring the index is not a choice by the clerk.
  void showPopup() override {
    if (rt::ui::DataWindow* dw = Target(this)) {
      QString current = currentData().toString();
      RefillChoices(this, *dw, EditorColumn(this));
      int found = findData(current);
      blockSignals(true);
      setCurrentIndex(found);
      blockSignals(false);
    }
    QComboBox::showPopup();
  }
};

}  // namespace

// Without a minimum the minus sign is allowed; with one, only when the minimum itself is negative.
QValidator* MakeNumberValidator(const std::string& mask, std::optional<rt::Decimal> min,
                                QObject* parent) {
  int whole = 0, places = 0;
  CountMask(mask, whole, places);
  bool negative = !min.has_value() || min->IsNegative();
  return new NumberMaskValidator(whole, places, negative, parent);
}

QValidator* MakeDateValidator(QObject* parent) {
  // Digits and the separators of "yyyy-mm-dd hh:mm:ss"; the mask itself is AcceptText's check.
  static const QRegularExpression pattern(QStringLiteral("[0-9\\-/: ]{0,19}"));
  return new QRegularExpressionValidator(pattern, parent);
}

// Letters and digits become their ASCII codes, letters in upper case whether or not Shift is held.
// Function keys are offset from kF1, F5 giving kF1 + 4, which relies on the runtime's codes
// running in sequence.
int RuntimeKeyCode(const QKeyEvent& event) {
  namespace k = rt::ui::key;
  int key = event.key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return k::kF1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return k::kBackspace;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own. Both become kTab here, and RuntimeKeyFlags puts
    // the Shift back.
    case Qt::Key_Backtab: return k::kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return k::kEnter;
    case Qt::Key_Escape: return k::kEscape;
    case Qt::Key_Space: return k::kSpace;
    case Qt::Key_PageUp: return k::kPageUp;
    case Qt::Key_PageDown: return k::kPageDown;
    case Qt::Key_End: return k::kEnd;
    case Qt::Key_Home: return k::kHome;
    case Qt::Key_Left: return k::kLeft;
    case Qt::Key_Up: return k::kUp;
    case Qt::Key_Right: return k::kRight;
    case Qt::Key_Down: return k::kDown;
    case Qt::Key_Insert: return k::kInsert;
    case Qt::Key_Delete: return k::kDelete;
    default: return 0;
  }
}

// Only Shift and Control are passed on; other modifiers are dropped.
int RuntimeKeyFlags(const QKeyEvent& event) {
  int flags = 0;
  if (event.modifiers() & Qt::ShiftModifier || event.key() == Qt::Key_Backtab) {
    flags |= rt::ui::key::kShift;
  }
  if (event.modifiers() & Qt::ControlModifier) flags |= rt::ui::key::kControl;
  return flags;
}

// An untagged widget has to be told apart from column 0, since toInt on an invalid variant would
// also give 0.
int EditorColumn(const QWidget* editor) {
  if (editor == nullptr) return -1;
  QVariant v = editor->property("wms_column");
  return v.isValid() ? v.toInt() : -1;
}

// Chooses a list, a check box or a line by the edit style; a read-only column falls through to the
// line whatever its style. `column` is used as an index unchecked, so the caller must pass one the
// definition has. The result is nullptr when the window is gone or has no view.
QWidget* CreateCellEditor(QWidget* parent, const DataWindowGetter& target, int column,
                          bool read_only) {
  rt::ui::DataWindow* dw = target();
  if (dw == nullptr || !dw->HasView()) return nullptr;
  const rt::ColumnDef& col = dw->view().def().columns[static_cast<std::size_t>(column)];
  QWidget* editor = nullptr;

  bool list = col.edit == rt::EditStyle::DropDownList || col.edit == rt::EditStyle::DropDownView;
  if (!read_only && list) {
    auto* combo = new ChoiceCombo(parent);
    combo->setEditable(false);
    // `activated` comes only from the clerk's own choice, not from setCurrentIndex, so
    // ShowInEditor can select an entry without writing it back. The entry's data is the code that
    // is stored, its text only what is shown.
    QObject::connect(combo, &QComboBox::activated, combo, [combo](int index) {
      Picked(combo, S(combo->itemData(index).toString()));
    });
    editor = combo;
  } else if (!read_only && col.edit == rt::EditStyle::CheckBox) {
    auto* box = new QCheckBox(parent);
    rt::ColumnDef::Check check = col.checkbox.value_or(rt::ColumnDef::Check{});
    box->setText(Q(check.text));
    // `clicked` is not emitted by setChecked, so showing a value does not count as a pick.
    QObject::connect(box, &QCheckBox::clicked, box, [box, check](bool on) {
      Picked(box, on ? check.on : check.off);
    });
    editor = box;
  } else {
    auto* line = new QLineEdit(parent);
    line->setReadOnly(read_only);
    if (!read_only) {
      // A limit of 0 leaves the line's length at Qt's default.
      if (col.edit == rt::EditStyle::Edit && col.limit > 0) line->setMaxLength(col.limit);
      if (col.edit == rt::EditStyle::Mask) {
        // Masks on columns of other types get no validator; their text is held back by nothing
        // while it is typed.
        rt::Type type = col.type.type;
        if (type == rt::Type::Decimal || type == rt::Type::Long) {
          line->setValidator(MakeNumberValidator(col.mask, std::nullopt, line));
        } else if (type == rt::Type::Date || type == rt::Type::DateTime) {
          line->setValidator(MakeDateValidator(line));
          line->setPlaceholderText(Q(col.mask));
          if (col.calendar) {
            // A date chosen in the calendar is complete, so it goes through Picked and is accepted
            // at once, unlike typed text.
            AttachCalendar(line, type == rt::Type::DateTime,
                           [line](const std::string& text) { Picked(line, text); });
          }
        }
      }
      // `textEdited` rather than `textChanged`: setText in ShowInEditor would trigger the latter
      // and send the shown value back as if it had been typed.
      QObject::connect(line, &QLineEdit::textEdited, line,
                       [line](const QString& text) { Typed(line, text); });
    }
    line->setAlignment(ToQtAlignment(col.alignment));
    editor = line;
  }
  // Both tags are set after the signals are connected, which is early enough because the handlers
  // read them only when the clerk acts. EditorColumn reads this one when a list opens.
  editor->setProperty("wms_column", column);
  new TargetHolder(target, editor);
  if (col.font) editor->setFont(ToQFont(*col.font));
  return editor;
}

// Does nothing for an editor that is not a drop-down. Qt selects the first entry added to an empty
// list, so a caller must set the current index again afterwards.
void RefillChoices(QWidget* editor, rt::ui::DataWindow& dw, int column) {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (combo == nullptr || column < 0 || !dw.HasView()) return;
  const rt::ColumnDef& col = dw.view().def().columns[static_cast<std::size_t>(column)];
  QSignalBlocker block(combo);
  combo->clear();
  if (col.edit == rt::EditStyle::DropDownList) {
    for (const auto& [display, code] : col.codes) combo->addItem(Q(display), Q(code));
  } else if (col.dddw) {
    rt::DataView* child = nullptr;
    // The child view is looked up by the column's name. If none is found the list stays empty.
    Dispatch([&] { child = dw.GetChild(col.name); });
    if (child != nullptr) {
      // Rows of a data view count from 1, so the last one is RowCount() itself.
      for (long r = 1; r <= child->RowCount(); ++r) {
        combo->addItem(Q(child->GetDisplayText(r, col.dddw->display)),
                       Q(child->GetItemString(r, col.dddw->data)));
      }
    }
  }
}

void ShowInEditor(QWidget* editor, rt::ui::DataWindow& dw, int column, const std::string& value,
                  const std::string& display) {
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    QString text = Q(line->isReadOnly() ? display : value);
    // Setting equal text again would move the cursor and drop the selection while the clerk is
    // typing. The cursor goes to the start so that a long text shows its beginning.
    if (line->text() != text) {
      line->setText(text);
      line->setCursorPosition(0);
    }
  } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    QSignalBlocker block(combo);
    // A new drop-down is filled when it first shows a cell; later refills happen in showPopup.
    if (combo->count() == 0) RefillChoices(combo, dw, column);
    // An empty value without an entry of its own leaves -1, which shows the list with nothing
    // selected.
    int found = combo->findData(Q(value));
    if (found < 0 && !value.empty()) {
      // A value the list does not offer (filtered out, or unknown) still shows as it displays.
      combo->addItem(Q(display), Q(value));
      found = combo->count() - 1;
    }
    combo->setCurrentIndex(found);
  } else if (auto* box = qobject_cast<QCheckBox*>(editor)) {
    const rt::ColumnDef& col = dw.view().def().columns[static_cast<std::size_t>(column)];
    rt::ColumnDef::Check check = col.checkbox.value_or(rt::ColumnDef::Check{});
    QSignalBlocker block(box);
    // Only the exact "on" code ticks the box; the "off" code, an empty value and an unknown one
    // all show it unticked.
    box->setChecked(value == check.on);
  }
}

}  // namespace desktop
