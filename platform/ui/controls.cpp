// platform/ui/controls.cpp: button, edits, edit mask, radio button, group box, static text.
// Each control keeps its own state and tells its observers; events go through the `on` slots
// and answer through Answer(), so an empty slot gives the message object's return value.
#include "platform/ui/controls.hpp"

#include "platform/ui/message.hpp"
#include "platform/value/format.hpp"

namespace rt::ui {

namespace {
// Cuts a UTF-8 text after `limit` characters (not bytes: the texts are Chinese).
std::string CutAtChars(const std::string& text, int limit) {
  int chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (chars == limit) return text.substr(0, i);
      ++chars;
    }
  }
  return text;
}
}  // namespace

CommandButton::CommandButton(std::string name)
    : Control(ControlKind::CommandButton, std::move(name)) {}

long CommandButton::Click() { return Answer(on.clicked ? on.clicked() : EventResult{}); }

long CommandButton::TriggerEvent(const std::string& event, const EventArgs&) {
  if (event == "clicked") return Click();
  return -1;
}

SingleLineEdit::SingleLineEdit(std::string name)
    : Control(ControlKind::SingleLineEdit, std::move(name)) {}

void SingleLineEdit::SetText(const std::string& text) {
  Control::SetText(limit_ > 0 ? CutAtChars(text, limit_) : text);
}

EditMask::EditMask(std::string name) : Control(ControlKind::EditMask, std::move(name)) {}

namespace {

// A number mask shows thousands separators, so the field's own text ("1,234.5000") is read
// with them dropped: the number is the one the clerk sees. Separators after the point are no
// number.
std::optional<rt::Decimal> ReadMaskedNumber(const std::string& text) {
  std::string plain;
  bool point = false;
  for (char c : rt::TrimBoth(text)) {
    if (c == '.') point = true;
    if (c == ',' && !point && !plain.empty()) continue;
    plain += c;
  }
  return rt::Decimal::TryParse(plain);
}

}  // namespace

void EditMask::SetMask(const std::string& mask, MaskKind kind) {
  mask_ = mask;
  mask_kind_ = kind;
  SetText(text());  // shown again through the new mask
}

void EditMask::SetMinMax(std::optional<rt::Decimal> min, std::optional<rt::Decimal> max) {
  min_ = min;
  max_ = max;
  Notify(Change::State);
}

void EditMask::SetText(const std::string& text) {
  if (mask_kind_ == MaskKind::Number) {
    if (auto d = ReadMaskedNumber(text)) {
      Control::SetText(rt::FormatDecimal(*d, mask_));
      return;
    }
  }
  Control::SetText(text);
}

bool EditMask::Takes(const std::string& text) const {
  if (mask_kind_ != MaskKind::Number) return true;
  rt::MaskResult typed = rt::ParseWithNumberMask(text, mask_, 18);
  if (!typed.ok) return false;
  if (typed.value.IsNull()) return true;  // an empty field
  const rt::Decimal number = typed.value.AsDecimal();
  if (min_ && number.Compare(*min_) < 0) return false;
  if (max_ && number.Compare(*max_) > 0) return false;
  return true;
}

std::optional<rt::Decimal> EditMask::Number() const {
  if (mask_kind_ != MaskKind::Number) return rt::Decimal::TryParse(rt::TrimBoth(text()));
  return ReadMaskedNumber(text());
}

RadioButton::RadioButton(std::string name) : Control(ControlKind::RadioButton, std::move(name)) {}

void RadioButton::SetChecked(bool checked) {
  if (checked && parent() != nullptr) {
    for (auto& sibling : parent()->children()) {
      if (sibling.get() != this && sibling->kind() == ControlKind::RadioButton) {
        auto* radio = static_cast<RadioButton*>(sibling.get());
        if (radio->checked_) {
          radio->checked_ = false;
          radio->Notify(Change::State);
        }
      }
    }
  }
  if (checked_ == checked) return;
  checked_ = checked;
  Notify(Change::State);
}

long RadioButton::Click() {
  SetChecked(true);
  return Answer(on.clicked ? on.clicked() : EventResult{});
}

long RadioButton::TriggerEvent(const std::string& event, const EventArgs&) {
  if (event == "clicked") return Click();
  return -1;
}

GroupBox::GroupBox(std::string name) : Control(ControlKind::GroupBox, std::move(name)) {}

StaticText::StaticText(std::string name) : Control(ControlKind::StaticText, std::move(name)) {}

}  // namespace rt::ui
