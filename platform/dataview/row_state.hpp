// platform/dataview/row_state.hpp: one row of a data view: its values as read, its current values,
// and its row and column statuses. The statuses change only through this class's methods.
//
//     Retrieved(...) / MarkStored() ------> NotModified --Set--> DataModified
//     Inserted(...) ----------------------> New ---------Set--> NewModified
//     Copied(...) (RowsCopy) -------------> NewModified
//     Set with a value equal to the old one still makes the transition above.
//     A column's status is NotModified until it is set, then DataModified, until MarkStored().
//
//     SetStatus (SetItemStatus of the scripts), row as a whole:
//       from \ to     NotModified   DataModified   New           NewModified
//       NotModified   -             DataModified   NewModified   NewModified
//       DataModified  NotModified   -              NewModified   NewModified
//       New           -             NewModified    -             NewModified
//       NewModified   New           NewModified    New           -
//     ("-" leaves it as it is). Setting a column DataModified makes the row modified as Set does;
//     setting the last modified column NotModified makes a DataModified row NotModified again.
//
// Storage: a row keeps one vector of current values; a column's value as read is kept apart only
// once the column has been set, since most rows are read and shown, never changed, and a list of
// 100,000 rows would otherwise hold every value twice. A row of a long list (Packed) keeps its
// values in one buffer instead, read in place:
//
//     uint16 count | uint16 end[count] | uint8 tag[count] | payloads, one after the other
//
// where a column's payload runs from the previous column's end to its own, and its tag is its
// type, with 0x80 for a null (no payload): a text is its bytes, a whole number 8 bytes, a decimal
// its 16-byte mantissa and its scale, a date 4 bytes (year, month, day), a date-time 7 (and the
// time), a boolean 1. A Value takes 48 bytes whatever it holds, and its text more once past 15
// bytes; a list's row of some thirty mostly short columns packs into a fifth of that. The first
// change of a packed row unpacks it into the vector, where edits work as for any row.
//
// The buffers of the rows one packer makes lie one after the other in shared blocks (a few KB
// at first, growing to 64 KB), so a read of 100,000 rows makes a few dozen allocations, not
// 100,000; a block goes when the last row in it does (or is unpacked).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dataview/data_view.hpp"
#include "platform/value/value.hpp"

namespace rt {

class RowState {
 public:
  static RowState Retrieved(std::vector<Value> values);  // NotModified
  // NotModified, its values packed (see Storage above); as Retrieved when they do not fit.
  static RowState Packed(std::vector<Value> values);
  static RowState Inserted(std::vector<Value> values);   // New
  static RowState Copied(std::vector<Value> values);     // NewModified, every column set

  RowStatus status() const { return status_; }
  RowStatus column_status(size_t column) const;  // NotModified or DataModified
  bool column_changed(size_t column) const;
  bool IsStored() const { return status_ == RowStatus::NotModified || status_ == RowStatus::DataModified; }
  bool IsModified() const { return status_ == RowStatus::DataModified || status_ == RowStatus::NewModified; }

  size_t size() const;
  // std::out_of_range past the last column.
  Value current(size_t column) const;
  // The current value itself, for a reader that borrows it while the row stays unchanged;
  // nullptr when the row is packed (current() then makes it).
  const Value* cell(size_t column) const { return packed_ ? nullptr : &current_.at(column); }
  // The column's text viewed in place, while the row stays unchanged; false when the column is
  // null or holds no text.
  bool text(size_t column, std::string_view& out) const;
  bool packed() const { return packed_ != nullptr; }
  // As retrieved or last stored, whatever was set since; the WHERE of UPDATE and DELETE.
  Value original(size_t column) const;
  std::vector<Value> values() const;

  // Sets a column's value (the caller has converted it to the column's type) and moves the status.
  void Set(size_t column, Value v);
  // Writes a value read back from the database (an identity key) without changing any status.
  void Store(size_t column, Value v);
  // SetItemStatus: row as a whole when `column` is negative, see the table above.
  void SetStatus(int column, RowStatus s);
  // After a successful update: the current values become the values as read, nothing modified.
  void MarkStored();

  // Where the row stands among the rows it was shown with (retrieve order, then sort order), so
  // a row that a filter hid comes back to its place. Not a status: the buffers' code sets it.
  double position = 0;

 private:
  friend class RowPacker;
  RowState(std::vector<Value> values, RowStatus s);
  void MarkModified();
  void SetChanged(size_t column, bool on);
  void SetAllChanged(bool on);
  // What a row set since it was read; made on the first change, so a row only read costs a
  // pointer for it.
  struct Edits {
    // The value as read of each column set since, in the order first set; the others read as
    // read in current_.
    std::vector<std::pair<size_t, Value>> original;
    std::vector<uint64_t> changed;  // a bit per column; empty while none is set
  };
  Edits& edits();
  // Makes a packed row one of Values, before its first change.
  void Unpack();
  std::vector<Value> current_;   // empty while packed
  std::shared_ptr<const uint8_t> packed_;  // into its packer's block, which it keeps
  std::unique_ptr<Edits> edits_;
  RowStatus status_ = RowStatus::NotModified;
};

// Packs one row at a time cell by cell, as a cursor hands them over: a text goes from the
// cursor's result straight into the row's buffer, with no Value made of it on the way.
class RowPacker {
 public:
  void Text(std::string_view text) {
    uint8_t* p = Add(text.size(), static_cast<uint8_t>(Type::String));
    if (!text.empty()) std::memcpy(p, text.data(), text.size());
  }
  void Cell(const Value& v);
  void Number(const Decimal& d);
  void Null(Type t) { Add(0, static_cast<uint8_t>(static_cast<uint8_t>(t) | kNullTag)); }
  size_t size() const { return count_; }
  // The row of the cells given, packed (as Values when too long for the 16-bit ends); the
  // packer is then empty for the next.
  RowState Take();
  static constexpr uint8_t kNullTag = 0x80;  // beside the type, in a null column's tag

 private:
  // Room for `n` more bytes of payload, which the caller writes; the buffers are kept from row
  // to row, so they grow only to the longest row.
  uint8_t* Add(size_t n, uint8_t tag) {
    if (used_ + n > room_ || count_ == columns_room_) Grow(n);
    uint8_t* at = payload_.get() + used_;
    used_ += n;
    ends_[count_] = used_;
    tags_[count_] = tag;
    ++count_;
    return at;
  }
  void Grow(size_t n);
  // `bytes` of the current block for one row's buffer, starting a new block when it is full.
  uint8_t* BlockRoom(size_t bytes);
  std::unique_ptr<uint8_t[]> payload_;
  size_t used_ = 0, room_ = 0;
  std::unique_ptr<size_t[]> ends_;
  std::unique_ptr<uint8_t[]> tags_;
  size_t count_ = 0, columns_room_ = 0;
  std::shared_ptr<uint8_t[]> block_;
  size_t block_used_ = 0, block_room_ = 0, next_block_ = 0;
};

}  // namespace rt
