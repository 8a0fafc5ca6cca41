// desktop/simple_controls.cpp: buttons, edits, masks, radio buttons, group boxes, static texts.
#include "desktop/simple_controls.hpp"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "desktop/dispatch.hpp"
#include "desktop/editor_support.hpp"
#include "desktop/units.hpp"

namespace desktop {

// ---- command button ----

ButtonBinding::ButtonBinding(rt::ui::CommandButton& button, QWidget* parent, WindowView& view)
    : ControlBinding(button, new QPushButton(parent), view),
      button_(static_cast<QPushButton*>(widget())) {
  // A modal window is shown in a QDialog, where Qt makes push buttons auto-default. Left on, Enter
  // typed in an edit could press a button the clerk never chose.
  button_->setAutoDefault(false);
  QObject::connect(button_, &QPushButton::clicked, this, [this] {
    if (applying_ || control() == nullptr) return;
    // The call carries the model's control and not this binding, because the script behind a click
    // may close its window and so make the view let go of the model.
    rt::ui::Control* c = control();
    Dispatch([c] { c->TriggerEvent("clicked"); });
  });
}

// Qt reads an ampersand in the caption as the mnemonic mark: "&OK" shows as OK and answers to
// Alt+O.
void ButtonBinding::ApplyText() { button_->setText(Q(control()->text())); }

// ---- single-line edit ----

EditBinding::EditBinding(rt::ui::SingleLineEdit& edit, QWidget* parent, WindowView& view)
    : ControlBinding(edit, new QLineEdit(parent), view), line_(static_cast<QLineEdit*>(widget())) {
  if (edit.limit() > 0) line_->setMaxLength(edit.limit());
  // textEdited fires for the clerk's typing but not for setText, so text written by ApplyText
  // doesn't come back as input.
  QObject::connect(line_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (applying_ || control() == nullptr) return;
    rt::ui::Control* c = control();
    Dispatch([c, t = S(text)] { c->SetText(t); });
  });
}

void EditBinding::ApplyText() {
  auto& edit = static_cast<rt::ui::SingleLineEdit&>(*control());
  // The length goes first, since QLineEdit cuts longer text to the limit in force. A limit of 10
  // allows 10 characters; 0 or less restores Qt's default of 32767.
  line_->setMaxLength(edit.limit() > 0 ? edit.limit() : 32767);
  QString text = Q(edit.text());
  // setText moves the cursor to the end and drops the selection, so rewriting equal text would
  // disturb a clerk typing in the middle of the line.
  if (line_->text() != text) line_->setText(text);
}

// ---- edit mask ----

MaskBinding::MaskBinding(rt::ui::EditMask& mask, QWidget* parent, WindowView& view)
    : ControlBinding(mask, new QLineEdit(parent), view), line_(static_cast<QLineEdit*>(widget())) {
  QObject::connect(line_, &QLineEdit::editingFinished, this, [this] { Commit(); });
}

void MaskBinding::Commit() {
  if (applying_ || control() == nullptr) return;
  rt::ui::Control* c = control();
  std::string text = S(line_->text());
  // Enter and then leaving the field can both report the same input; the second finds the model's
  // text already equal and runs no script.
  if (text == c->text()) return;
  Dispatch([c, text] { c->SetText(text); });
}

void MaskBinding::ApplyText() {
  ApplyState();  // SetMask tells only its text; the mask comes with it
  QString text = Q(control()->text());
  if (line_->text() != text) line_->setText(text);
}

void MaskBinding::ApplyState() {
  auto& mask = static_cast<rt::ui::EditMask&>(*control());
  using Kind = rt::ui::EditMask::MaskKind;
  // "-" stands for no minimum, which keeps it apart from a minimum of zero. The key holds two bars
  // even for an empty mask, so it never equals the initial empty shown_mask_ and the first call
  // sets the field up.
  std::string key = mask.mask() + "|" + std::to_string(static_cast<int>(mask.mask_kind())) + "|" +
                    (mask.min() ? mask.min()->ToString() : std::string("-"));
  if (key == shown_mask_) return;
  shown_mask_ = key;
  switch (mask.mask_kind()) {
    case Kind::Number:
      line_->setValidator(MakeNumberValidator(mask.mask(), mask.min(), line_));
      line_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      break;
    case Kind::Date:
    case Kind::DateTime:
      line_->setValidator(MakeDateValidator(line_));
      line_->setPlaceholderText(Q(mask.mask()));
      break;
    case Kind::String:
      // Drops the validator an earlier mask kind may have left, which would go on rejecting plain
      // text.
      line_->setValidator(nullptr);
      break;
  }
}

// ---- radio button ----

RadioBinding::RadioBinding(rt::ui::RadioButton& radio, QWidget* parent, WindowView& view)
    : ControlBinding(radio, new QRadioButton(parent), view),
      radio_(static_cast<QRadioButton*>(widget())) {
  // The model groups radio buttons by parent and unchecks the others; Qt's own grouping would
  // decide before the model does.
  radio_->setAutoExclusive(false);
  // clicked, unlike toggled, stays silent when setChecked changes the button, so the model's
  // unchecking of a sibling isn't taken for a pick.
  QObject::connect(radio_, &QRadioButton::clicked, this, [this] {
    if (applying_ || control() == nullptr) return;
    auto* r = static_cast<rt::ui::RadioButton*>(control());
    Dispatch([r] { r->Click(); });
    // Without auto-exclusion Qt toggles a checked button off when it is clicked again. If the
    // model still says checked, the mark is put back here. The control is asked for anew because
    // the script may have closed the window.
    if (control() != nullptr) {
      Applying guard(applying_);
      radio_->setChecked(r->checked());
    }
  });
}

void RadioBinding::ApplyText() { radio_->setText(Q(control()->text())); }

void RadioBinding::ApplyState() {
  radio_->setChecked(static_cast<rt::ui::RadioButton*>(control())->checked());
}

// ---- group box ----

GroupBinding::GroupBinding(rt::ui::Control& group, QWidget* parent, WindowView& view)
    : ControlBinding(group, new QGroupBox(parent), view), box_(static_cast<QGroupBox*>(widget())) {
  // A group box frames its siblings; it must not catch their clicks.
  box_->setAttribute(Qt::WA_TransparentForMouseEvents, group.children().empty());
}

// Nested controls become children of the box. The mouse-transparent attribute would cut off their
// clicks too, which is why the constructor sets it only for a group without children.
QWidget* GroupBinding::ChildContainer() { return box_; }

void GroupBinding::ApplyText() { box_->setTitle(Q(control()->text())); }

// ---- static text (and picture, which shows its text if any) ----

TextBinding::TextBinding(rt::ui::Control& text, QWidget* parent, WindowView& view)
    : ControlBinding(text, new QLabel(parent), view), label_(static_cast<QLabel*>(widget())) {
  label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QWidget* TextBinding::ChildContainer() { return label_; }

void TextBinding::ApplyText() { label_->setText(Q(control()->text())); }

}  // namespace desktop
