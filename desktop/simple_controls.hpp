// desktop/simple_controls.hpp: bindings of the small controls: command button, single-line edit,
// edit mask, radio button, group box, static text, picture.
//
// The clerk's input goes back as the runtime's own calls: a click is the control's "clicked"
// event, typing is SetText (per keystroke for an edit; for a mask when the clerk leaves it, since
// the model reformats a number mask's text), a radio button's pick is its Click().
#pragma once

#include <string>

#include "desktop/control_binding.hpp"
#include "platform/ui/controls.hpp"

class QPushButton;
class QLineEdit;
class QRadioButton;
class QGroupBox;
class QLabel;

namespace desktop {

class ButtonBinding : public ControlBinding {
 public:
  ButtonBinding(rt::ui::CommandButton& button, QWidget* parent, WindowView& view);

 protected:
  void ApplyText() override;

 private:
  QPushButton* button_;
};

class EditBinding : public ControlBinding {
 public:
  EditBinding(rt::ui::SingleLineEdit& edit, QWidget* parent, WindowView& view);

 protected:
  void ApplyText() override;

 private:
  QLineEdit* line_;
};

class MaskBinding : public ControlBinding {
 public:
  MaskBinding(rt::ui::EditMask& mask, QWidget* parent, WindowView& view);

 protected:
  void ApplyText() override;
  void ApplyState() override;

 private:
  void Commit();
  QLineEdit* line_;
  std::string shown_mask_;  // the mask, kind and minimum the validator was made for
};

class RadioBinding : public ControlBinding {
 public:
  RadioBinding(rt::ui::RadioButton& radio, QWidget* parent, WindowView& view);

 protected:
  void ApplyText() override;
  void ApplyState() override;

 private:
  QRadioButton* radio_;
};

class GroupBinding : public ControlBinding {
 public:
  GroupBinding(rt::ui::Control& group, QWidget* parent, WindowView& view);
  QWidget* ChildContainer() override;

 protected:
  void ApplyText() override;

 private:
  QGroupBox* box_;
};

class TextBinding : public ControlBinding {
 public:
  TextBinding(rt::ui::Control& text, QWidget* parent, WindowView& view);
  QWidget* ChildContainer() override;

 protected:
  void ApplyText() override;

 private:
  QLabel* label_;
};

}  // namespace desktop
