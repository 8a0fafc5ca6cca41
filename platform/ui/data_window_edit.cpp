// platform/ui/data_window_edit.cpp: the edit cycle of the data-view control: the pending text of
// the current cell, its check against the column's edit style, and AcceptText's itemchanged.
//
// The check turns a typed text into the value the column would hold, or says why it cannot:
// masks through platform/value/format.hpp, code tables by code or display text, drop-down views
// by data or display value, plain edits by the column's limit and type.
#include <vector>

#include "platform/ui/data_window.hpp"
#include "platform/ui/frontend.hpp"
#include "platform/value/format.hpp"

namespace rt::ui {

namespace {

struct Checked {
  bool ok = false;
  rt::Value value;
  std::string data;  // the value as itemchanged's data: the code, or the text of the value
  ItemErrorKind kind = ItemErrorKind::NotAValue;
  bool half_date = false;  // a date still being typed: refused without telling the clerk
};

Checked Accepted(rt::Value value, std::string data) {
  Checked c;
  c.ok = true;
  c.value = std::move(value);
  c.data = std::move(data);
  return c;
}

Checked Refused(ItemErrorKind kind, bool half_date = false) {
  Checked c;
  c.kind = kind;
  c.half_date = half_date;
  return c;
}

std::size_t CharCount(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char ch : text) n += (ch & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// A text (a code, a data value) as a value of the column's type.
Checked AsColumnType(const rt::ColumnDef& col, const std::string& text) {
  rt::Type type = col.type.type;
  if (type == rt::Type::String) return Accepted(rt::Value::FromString(text), text);
  std::string trimmed = rt::TrimBoth(text);
  if (trimmed.empty()) return Accepted(rt::Value::Null(type), "");
  rt::Value v = rt::Value::FromString(trimmed).CastTo(type);
  if (v.IsNull()) {
    bool number = type == rt::Type::Decimal || type == rt::Type::Long;
    return Refused(number ? ItemErrorKind::NotANumber : ItemErrorKind::NotAValue);
  }
  return Accepted(v, v.ToText());
}

Checked CheckText(const rt::ColumnDef& col, const std::string& text, rt::DataView& view) {
  rt::Type type = col.type.type;
  switch (col.edit) {
    case rt::EditStyle::DropDownList: {
      if (text.empty()) return AsColumnType(col, text);
      for (const auto& [display, code] : col.codes) {
        if (code == text) return AsColumnType(col, code);
      }
      for (const auto& [display, code] : col.codes) {
        if (display == text) return AsColumnType(col, code);
      }
      return Refused(ItemErrorKind::NotInList);
    }
    case rt::EditStyle::DropDownView: {
      // A display text chosen from the child becomes its data value; anything else is kept as
      // typed, since scripts check typed ids themselves (the storage-space entry does).
      if (col.dddw && !text.empty()) {
        if (rt::DataView* child = view.GetChild(col.name)) {
          for (long r = 1; r <= child->RowCount(); ++r) {
            if (child->GetItemString(r, col.dddw->data) == text) return AsColumnType(col, text);
          }
          for (long r = 1; r <= child->RowCount(); ++r) {
            if (child->GetItemString(r, col.dddw->display) == text) {
              return AsColumnType(col, child->GetItemString(r, col.dddw->data));
            }
          }
        }
      }
      return AsColumnType(col, text);
    }
    case rt::EditStyle::CheckBox: {
      rt::ColumnDef::Check check = col.checkbox.value_or(rt::ColumnDef::Check{});
      if (text != check.on && text != check.off) return Refused(ItemErrorKind::NotAValue);
      return AsColumnType(col, text);
    }
    case rt::EditStyle::Mask: {
      if (type == rt::Type::Decimal || type == rt::Type::Long) {
        rt::MaskResult r = rt::ParseWithNumberMask(text, col.mask, col.type.scale);
        if (!r.ok) return Refused(ItemErrorKind::MaskMismatch);
        if (r.value.IsNull()) return Accepted(rt::Value::Null(type), "");
        rt::Value v = r.value.CastTo(type);
        return Accepted(v, v.ToText());
      }
      if (type == rt::Type::Date || type == rt::Type::DateTime) {
        rt::MaskResult r = rt::ParseWithDateMask(text, col.mask, type == rt::Type::DateTime);
        // A date that stops short may still be being typed: refused, nobody told. A complete one
        // naming no day (2026-02-30, month 13) is wrong however long one waits: told.
        if (!r.ok) return Refused(ItemErrorKind::MaskMismatch, /*half_date=*/r.incomplete);
        if (r.value.IsNull()) return Accepted(rt::Value::Null(type), "");
        rt::Value v = r.value.CastTo(type);
        return Accepted(v, v.ToText());
      }
      return AsColumnType(col, text);
    }
    case rt::EditStyle::Edit:
    case rt::EditStyle::None:
      break;
  }
  if (col.limit > 0 && CharCount(text) > static_cast<std::size_t>(col.limit)) {
    return Refused(ItemErrorKind::TooLong);
  }
  return AsColumnType(col, text);
}

// Sets a flag for as long as it lives; the flag goes back down however the scope is left.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = false; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
};

// UTF-8 prefixes of a text, one per character, the last the whole text.
std::vector<std::string> KeyByKey(const std::string& text) {
  std::vector<std::string> prefixes;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      prefixes.push_back(text.substr(0, i));
    }
  }
  return prefixes;
}

}  // namespace

int DataWindow::SetEditText(const std::string& text) {
  if (view_ == nullptr || current_row_ < 1 || current_column_ < 1) return -1;
  pending_ = text;
  Notify(Change::Text);
  RaiseEditChanged(current_row_, Dwo{GetColumnName()}, text);
  return 1;
}

int DataWindow::InputType(const std::string& text) {
  if (view_ == nullptr || current_row_ < 1 || current_column_ < 1) return -1;
  if (text.empty()) return SetEditText(text);  // the clerk cleared the cell
  for (const std::string& prefix : KeyByKey(text)) {
    if (SetEditText(prefix) < 0) return -1;
  }
  return 1;
}

std::string DataWindow::GetText() const {
  if (pending_) return *pending_;
  if (view_ == nullptr || current_row_ < 1 || current_column_ < 1) return "";
  return view_->GetItem(current_row_, current_column_).ToText();
}

void DataWindow::DiscardEdit() {
  if (!pending_) return;
  pending_.reset();
  Notify(Change::Text);
}

int DataWindow::AcceptText() {
  if (!pending_) return 1;
  if (view_ == nullptr || current_row_ < 1 || current_row_ > RowCount() || current_column_ < 1) {
    pending_.reset();
    return 1;
  }
  const long row = current_row_;
  const int column = current_column_;
  const rt::ColumnDef& col = view_->def().columns[static_cast<std::size_t>(column - 1)];
  const std::string text = *pending_;
  const Dwo dwo{col.name};
  Checked checked = CheckText(col, text, *view_);

  if (!checked.ok) {
    long answer = RaiseItemError(row, dwo, text);
    if (answer == 0 || answer == 1) {
      // Refused: the text stays for the clerk to mend, the focus stays in the cell.
      if (answer == 0 && !checked.half_date) {
        frontend().ItemError(*this, row, col.name, text, checked.kind);
      }
      return -1;
    }
    pending_.reset();  // 2 and 3: the text is dropped, the old value stays, the focus moves on
    Notify(Change::Text);
    return 1;
  }

  if (in_itemchanged_) {
    // AcceptText inside the same itemchanged does not raise it again: that script is already
    // deciding about this very edit and would recurse without end. The value is placed now.
    pending_.reset();
    view_->SetItem(row, column, checked.value);
    return 1;
  }

  long answer;
  {
    ScopedFlag guard(in_itemchanged_);
    answer = RaiseItemChanged(row, dwo, checked.data);
  }
  if (answer == 1) {
    // Rejected: the text stays and so does the focus. A script that accepted the text itself
    // (AcceptText inside itemchanged) has already placed it; nothing is left to keep.
    return pending_ ? -1 : 1;
  }
  if (!pending_) return 1;  // placed by the script's own AcceptText, or dropped with its row
  pending_.reset();
  Notify(Change::Text);
  if (answer == 2) return 1;  // the script took care of the value; the text is dropped
  // 0: the value goes into the row, unless the script removed the row or moved the cell.
  if (row <= RowCount() && current_row_ == row && current_column_ == column) {
    view_->SetItem(row, column, checked.value);
  }
  return 1;
}

}  // namespace rt::ui
