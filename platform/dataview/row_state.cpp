// platform/dataview/row_state.cpp: the status transitions of one row (table in row_state.hpp).
//
// Every change of a row or column status in the engine goes through here, so the table in the
// header is the whole truth about statuses.
#include "platform/dataview/row_state.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace rt {

// ---- packed rows (the layout is drawn in row_state.hpp) ----

namespace {

constexpr uint8_t kNull = RowPacker::kNullTag;
constexpr size_t kDecimalBytes = 17;  // the mantissa's 16 and the scale

// Copied out byte by byte, since BlockRoom hands out room without aligning it and a 16-bit end may
// start at an odd address.
uint16_t Get16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// Bytes of a value's payload.
size_t PayloadSize(const Value& v) {
  // These sizes must match what PutPayload writes, because Cell reserves exactly this many bytes.
  // A null takes none; its tag alone tells it apart from an empty string.
  if (v.IsNull()) return 0;
  switch (v.type()) {
    case Type::String: return v.AsString().size();
    case Type::Decimal: return kDecimalBytes;
    case Type::Long: return 8;
    case Type::Date: return 4;
    case Type::DateTime: return 7;
    case Type::Boolean: return 1;
  }
  return 0;
}

void PutDate(uint8_t* p, const Date& d) {
  const int16_t y = static_cast<int16_t>(d.year);
  std::memcpy(p, &y, 2);
  p[2] = static_cast<uint8_t>(d.month);
  p[3] = static_cast<uint8_t>(d.day);
}

Date GetDate(const uint8_t* p) {
  int16_t y;
  std::memcpy(&y, p, 2);
  return Date{y, p[2], p[3]};
}

// The mantissa keeps the machine's own byte order, which GetPayload reads back the same way.
void PutDecimal(uint8_t* p, const Decimal& d) {
  const Int128 m = d.mantissa();
  std::memcpy(p, &m, 16);
  p[16] = static_cast<uint8_t>(d.scale());
}

void PutPayload(uint8_t* p, const Value& v) {
  switch (v.type()) {
    case Type::String: std::memcpy(p, v.AsString().data(), v.AsString().size()); break;
    case Type::Decimal: PutDecimal(p, v.AsDecimal()); break;
    case Type::Long: {
      const int64_t n = v.AsLong();
      std::memcpy(p, &n, 8);
      break;
    }
    case Type::Date: PutDate(p, v.AsDate()); break;
    case Type::DateTime: {
      const DateTime t = v.AsDateTime();
      PutDate(p, t.date);
      p[4] = static_cast<uint8_t>(t.hour);
      p[5] = static_cast<uint8_t>(t.minute);
      p[6] = static_cast<uint8_t>(t.second);
      break;
    }
    case Type::Boolean: p[0] = v.AsBool() ? 1 : 0; break;
  }
}

// Only a string uses `size`; every other type has a fixed width.
Value GetPayload(Type t, const uint8_t* p, size_t size) {
  switch (t) {
    case Type::String: return Value::FromString(std::string(reinterpret_cast<const char*>(p), size));
    case Type::Decimal: {
      Int128 m;
      std::memcpy(&m, p, 16);
      return Value::FromDecimal(Decimal::FromParts(m, p[16]));
    }
    case Type::Long: {
      int64_t n;
      std::memcpy(&n, p, 8);
      return Value::FromLong(n);
    }
    case Type::Date: return Value::FromDate(GetDate(p));
    case Type::DateTime: return Value::FromDateTime(DateTime{GetDate(p), p[4], p[5], p[6]});
    case Type::Boolean: return Value::FromBool(p[0] != 0);
  }
  return Value::Null(t);
}

}  // namespace

size_t RowState::size() const { return packed_ ? Get16(packed_.get()) : current_.size(); }

// Finds the cell by its ends: a column begins where the one before it ends. For a Long and then
// the text "ab", n is 2, the ends are 8 and 10, the tags are bytes 6 and 7, and the payload starts
// at byte 8, so column 1 is bytes 16 and 17.
Value RowState::current(size_t column) const {
  if (!packed_) return current_.at(column);
  const uint8_t* b = packed_.get();
  const size_t n = Get16(b);
  // The same exception type as vector::at gives, so a caller sees no difference between packed and
  // unpacked rows.
  if (column >= n) throw std::out_of_range("RowState: no column " + std::to_string(column));
  const uint8_t tag = b[2 + 2 * n + column];
  const Type type = static_cast<Type>(tag & 0x7F);
  if (tag & kNull) return Value::Null(type);
  const size_t begin = column == 0 ? 0 : Get16(b + 2 + 2 * (column - 1));
  const size_t end = Get16(b + 2 + 2 * column);
  return GetPayload(type, b + 2 + 3 * n + begin, end - begin);
}

// Gives the text without copying it out of a packed row. The view points into the row's own bytes,
// so it must not be used after a call that unpacks the row, such as Set or Store. On false `out`
// is left as it was.
bool RowState::text(size_t column, std::string_view& out) const {
  if (!packed_) {
    const Value& v = current_.at(column);
    if (v.IsNull() || v.type() != Type::String) return false;
    out = v.AsString();
    return true;
  }
  const uint8_t* b = packed_.get();
  const size_t n = Get16(b);
  if (column >= n) throw std::out_of_range("RowState: no column " + std::to_string(column));
  if (b[2 + 2 * n + column] != static_cast<uint8_t>(Type::String)) return false;  // null, or no text
  const size_t begin = column == 0 ? 0 : Get16(b + 2 + 2 * (column - 1));
  const size_t end = Get16(b + 2 + 2 * column);
  out = std::string_view(reinterpret_cast<const char*>(b + 2 + 3 * n + begin), end - begin);
  return true;
}

std::vector<Value> RowState::values() const {
  if (!packed_) return current_;
  std::vector<Value> out;
  const size_t n = size();
  out.reserve(n);
  for (size_t c = 0; c < n; ++c) out.push_back(current(c));
  return out;
}

void RowState::Unpack() {
  if (!packed_) return;
  // Must come before the reset: values() decodes from packed_, and without it would answer the old
  // current_.
  current_ = values();
  packed_.reset();
}

RowState RowState::Packed(std::vector<Value> values) {
  // One writer of the buffer's layout: the packer a cursor's cells go through.
  RowPacker packer;
  for (const Value& v : values) packer.Cell(v);
  return packer.Take();
}

// Makes room for `n` more payload bytes and for one more column. With 250 of 256 bytes used and
// 300 wanted, the new room is the largest of 256, 512 and 550, so a single long cell fits at once.
void RowPacker::Grow(size_t n) {
  if (used_ + n > room_) {
    const size_t room = std::max<size_t>({256, 2 * room_, used_ + n});
    std::unique_ptr<uint8_t[]> grown(new uint8_t[room]);
    if (used_ > 0) std::memcpy(grown.get(), payload_.get(), used_);
    payload_ = std::move(grown);
    room_ = room;
  }
  if (count_ == columns_room_) {
    const size_t room = std::max<size_t>(32, 2 * columns_room_);
    std::unique_ptr<size_t[]> ends(new size_t[room]);
    std::unique_ptr<uint8_t[]> tags(new uint8_t[room]);
    if (count_ > 0) {
      std::memcpy(ends.get(), ends_.get(), count_ * sizeof(size_t));
      std::memcpy(tags.get(), tags_.get(), count_);
    }
    ends_ = std::move(ends);
    tags_ = std::move(tags);
    columns_room_ = room;
  }
}

uint8_t* RowPacker::BlockRoom(size_t bytes) {
  if (block_room_ - block_used_ < bytes) {
    // The first block is the first row's size, so a row packed alone takes no more room than
    // its own buffer; a run of rows then gets blocks of 4 KB, doubling up to 64 KB.
    constexpr size_t kLargestBlock = 64 * 1024;
    // A row can be larger than the largest block size, so its own size wins then. What is left of
    // the previous block stays unused.
    block_room_ = std::max(bytes, next_block_);
    next_block_ = next_block_ == 0 ? 4096 : std::min(2 * next_block_, kLargestBlock);
    // This gives up only the packer's share of the previous block; rows taken from it hold shares
    // of their own.
    block_ = std::make_shared_for_overwrite<uint8_t[]>(block_room_);
    block_used_ = 0;
  }
  uint8_t* at = block_.get() + block_used_;
  block_used_ += bytes;
  return at;
}

void RowPacker::Cell(const Value& v) {
  if (v.IsNull()) {
    Null(v.type());
    return;
  }
  // The tag and the end are recorded by Add, and the payload is then written into the room it
  // returns.
  PutPayload(Add(PayloadSize(v), static_cast<uint8_t>(v.type())), v);
}

// Stores the same bytes as Cell does for a decimal, without a Value being built first.
void RowPacker::Number(const Decimal& d) {
  PutDecimal(Add(kDecimalBytes, static_cast<uint8_t>(Type::Decimal)), d);
}

// Ends the row collected so far and starts the next one. The cells were gathered in growing
// scratch arrays because the head's size depends on the number of columns, known only now.
RowState RowPacker::Take() {
  const size_t n = count_, data = used_;
  RowState r({}, RowStatus::NotModified);
  // The ends only grow, so testing the total covers each of them: 65535 payload bytes still fit,
  // 65536 do not.
  if (n > 0xFFFF || data > 0xFFFF) {
    // Too long for the 16-bit ends: kept as Values.
    std::vector<Value> values;
    values.reserve(n);
    for (size_t c = 0; c < n; ++c) {
      const Type type = static_cast<Type>(tags_[c] & 0x7F);
      const size_t begin = c == 0 ? 0 : ends_[c - 1];
      values.push_back((tags_[c] & kNull) ? Value::Null(type)
                                          : GetPayload(type, payload_.get() + begin, ends_[c] - begin));
    }
    r.current_ = std::move(values);
  } else {
    const size_t head = 2 + 3 * n;
    uint8_t* buf = BlockRoom(head + data);  // every byte is written below
    const uint16_t count = static_cast<uint16_t>(n);
    std::memcpy(buf, &count, 2);
    for (size_t c = 0; c < n; ++c) {
      const uint16_t end = static_cast<uint16_t>(ends_[c]);
      std::memcpy(buf + 2 + 2 * c, &end, 2);
    }
    if (n > 0) std::memcpy(buf + 2 + 2 * n, tags_.get(), n);
    if (data > 0) std::memcpy(buf + head, payload_.get(), data);
    // Points at this row's bytes but shares ownership of the whole block, so one row kept alive
    // keeps its entire block in memory.
    r.packed_ = std::shared_ptr<const uint8_t>(block_, buf);
  }
  // Only the counts go back to zero; the scratch arrays are kept for the next row.
  used_ = 0;
  count_ = 0;
  return r;
}

RowState::RowState(std::vector<Value> values, RowStatus s) : current_(std::move(values)), status_(s) {}

RowState RowState::Retrieved(std::vector<Value> values) {
  return RowState(std::move(values), RowStatus::NotModified);
}

RowState RowState::Inserted(std::vector<Value> values) {
  return RowState(std::move(values), RowStatus::New);
}

RowState RowState::Copied(std::vector<Value> values) {
  RowState r(std::move(values), RowStatus::NewModified);
  // A copy carries every value into its INSERT, so every column counts as set.
  r.SetAllChanged(true);
  return r;
}

// Made on the first edit, so a row never edited carries just a null pointer.
RowState::Edits& RowState::edits() {
  if (!edits_) edits_ = std::make_unique<Edits>();
  return *edits_;
}

// One bit per column, 64 to a word: column 70 is bit 6 of word 1. An empty bitmap means no column
// is changed.
bool RowState::column_changed(size_t column) const {
  if (column >= size()) throw std::out_of_range("RowState: no column " + std::to_string(column));
  return edits_ && !edits_->changed.empty() && (edits_->changed[column / 64] >> (column % 64) & 1U);
}

RowStatus RowState::column_status(size_t column) const {
  return column_changed(column) ? RowStatus::DataModified : RowStatus::NotModified;
}

// The value from before the first Set, if one was kept; a column without one still has its
// original as the current value.
Value RowState::original(size_t column) const {
  if (edits_)
    for (const auto& [c, v] : edits_->original)
      if (c == column) return v;
  return current(column);
}

void RowState::SetChanged(size_t column, bool on) {
  // Clearing a flag that cannot be set returns early, so it allocates nothing.
  if (!on && (!edits_ || edits_->changed.empty())) return;
  std::vector<uint64_t>& changed = edits().changed;
  // Rounded up to whole words: 70 columns take 2.
  if (changed.empty()) changed.assign((size() + 63) / 64, 0);
  if (on) {
    changed[column / 64] |= uint64_t{1} << (column % 64);
  } else {
    changed[column / 64] &= ~(uint64_t{1} << (column % 64));
  }
}

void RowState::SetAllChanged(bool on) {
  // An empty bitmap stands for all flags off. The original values are kept.
  if (edits_) edits_->changed.clear();
  if (on)
    for (size_t c = 0; c < size(); ++c) SetChanged(c, true);
}

void RowState::MarkModified() {
  if (status_ == RowStatus::New) status_ = RowStatus::NewModified;
  if (status_ == RowStatus::NotModified) status_ = RowStatus::DataModified;
}

void RowState::Set(size_t column, Value v) {
  Unpack();
  // A column out of range throws here, before any edit is recorded or the status moves.
  Value& slot = current_.at(column);
  auto& original = edits().original;
  bool kept = std::any_of(original.begin(), original.end(), [column](const auto& o) { return o.first == column; });
  // Only the first Set keeps the old value: after 5 is set to 7 and then to 9, the original is
  // still 5.
  if (!kept) original.emplace_back(column, std::move(slot));
  slot = std::move(v);
  SetChanged(column, true);
  MarkModified();
}

// Replaces a value without marking the column or row as modified. The kept original is dropped, so
// original() answers the new value too; a changed flag already set stays.
void RowState::Store(size_t column, Value v) {
  Unpack();
  current_.at(column) = std::move(v);
  if (!edits_) return;
  auto& original = edits_->original;
  original.erase(std::remove_if(original.begin(), original.end(), [column](const auto& o) { return o.first == column; }),
                 original.end());
}

// A negative `column` addresses the whole row, otherwise just that column; a column past the end
// is ignored rather than thrown on.
void RowState::SetStatus(int column, RowStatus s) {
  if (column >= 0) {
    size_t c = static_cast<size_t>(column);
    if (c >= size()) return;
    if (s == RowStatus::DataModified || s == RowStatus::NewModified) {
      SetChanged(c, true);
      MarkModified();
    } else {
      SetChanged(c, false);
      bool any = edits_ && std::any_of(edits_->changed.begin(), edits_->changed.end(), [](uint64_t w) { return w != 0; });
      // Clearing the last flag takes a stored row back to NotModified; a NewModified row keeps its
      // status.
      if (!any && status_ == RowStatus::DataModified) status_ = RowStatus::NotModified;
    }
    return;
  }
  switch (status_) {
    case RowStatus::NotModified:
    case RowStatus::DataModified:
      if (s == RowStatus::NotModified) {
        SetAllChanged(false);
        status_ = RowStatus::NotModified;
      } else if (s == RowStatus::DataModified) {
        // The column flags stay as they are, so the row may be DataModified with no column marked.
        status_ = RowStatus::DataModified;
      } else {
        // A stored row declared new is written by INSERT with every value.
        SetAllChanged(true);
        status_ = RowStatus::NewModified;
      }
      break;
    case RowStatus::New:
      // Asking for NotModified or New changes nothing here.
      if (s == RowStatus::DataModified || s == RowStatus::NewModified) status_ = RowStatus::NewModified;
      break;
    case RowStatus::NewModified:
      // A row not stored yet cannot become NotModified, so both requests lead back to New.
      // DataModified is ignored.
      if (s == RowStatus::NotModified || s == RowStatus::New) {
        SetAllChanged(false);
        status_ = RowStatus::New;
      }
      break;
  }
}

// Drops the originals along with the flags, unlike SetStatus to NotModified, so the current values
// become the originals of later edits.
void RowState::MarkStored() {
  edits_.reset();
  status_ = RowStatus::NotModified;
}

}  // namespace rt
