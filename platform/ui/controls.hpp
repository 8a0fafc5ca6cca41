// platform/ui/controls.hpp: the small controls: command button, single-line edit, edit mask,
// radio button, group box, static text.
//
// Each control's events are slots (`on.clicked`) that the owning window fills in its constructor
// with a call of its virtual handler (`cb_save_clicked`), so a derived window's override runs.
// An empty slot answers nullopt, i.e. the message object's return value (Answer()).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/control.hpp"
#include "platform/value/decimal.hpp"

namespace rt::ui {

class CommandButton : public Control {
 public:
  explicit CommandButton(std::string name);
  struct Events {
    std::function<EventResult()> clicked;
  } on;
  // Raises clicked (also when disabled: a script may trigger it; the clerk's click checks).
  long Click();
  long TriggerEvent(const std::string& event, const EventArgs& args = {}) override;
};

class SingleLineEdit : public Control {
 public:
  explicit SingleLineEdit(std::string name);
  int limit() const { return limit_; }  // characters; 0 = no limit
  void SetLimit(int limit) { limit_ = limit; }
  // Text longer than the limit is cut at the limit, as the editor stops typing there.
  void SetText(const std::string& text) override;

 private:
  int limit_ = 0;
};

// An entry field with a mask. A number mask ("###,###.0000") shows its number through the mask:
// SetText("12.5") shows "12.5000"; a text that is no number is kept as typed and reads as no
// number. Date masks keep the text as typed.
class EditMask : public Control {
 public:
  enum class MaskKind { String, Number, Date, DateTime };
  explicit EditMask(std::string name);

  const std::string& mask() const { return mask_; }
  MaskKind mask_kind() const { return mask_kind_; }
  void SetMask(const std::string& mask, MaskKind kind);
  // The range setting: "0~" is SetMinMax(0, nullopt). Told to the front end, which keeps the
  // clerk inside it; a script's SetText is not checked against it.
  std::optional<rt::Decimal> min() const { return min_; }
  std::optional<rt::Decimal> max() const { return max_; }
  void SetMinMax(std::optional<rt::Decimal> min, std::optional<rt::Decimal> max);

  void SetText(const std::string& text) override;
  // Whether the clerk can type `text` here: a number mask takes at most its digits before and
  // after the point and nothing outside the range; other masks take any text (checked on use).
  bool Takes(const std::string& text) const;
  // The number the field shows; nullopt when it is empty or holds no number.
  std::optional<rt::Decimal> Number() const;

 private:
  std::string mask_;
  MaskKind mask_kind_ = MaskKind::String;
  std::optional<rt::Decimal> min_, max_;
};

// Radio buttons group by parent: checking one unchecks its radio siblings.
class RadioButton : public Control {
 public:
  explicit RadioButton(std::string name);
  bool checked() const { return checked_; }
  void SetChecked(bool checked);
  struct Events {
    std::function<EventResult()> clicked;
  } on;
  long Click();  // checks it, then raises clicked
  long TriggerEvent(const std::string& event, const EventArgs& args = {}) override;

 private:
  bool checked_ = false;
};

class GroupBox : public Control {
 public:
  explicit GroupBox(std::string name);
};

class StaticText : public Control {
 public:
  explicit StaticText(std::string name);
};

}  // namespace rt::ui
