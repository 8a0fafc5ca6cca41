// platform/db/server_cells.hpp: how the cells of a server's result become values of the types a
// caller asked for. Internal to the server driver.
//
// A result comes as text, or in the server's binary form where every column's type is one whose
// binary form is read here and the caller's type for it is one that reading it binary gives
// alike (BinaryFits). Both forms give the same value for every cell: a numeric read binary is the
// decimal its text would parse to, a timestamp the same second.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <vector>

#include "platform/db/driver.hpp"
#include "platform/value/value.hpp"

namespace rt::db {

// Whether a result whose columns have the server types `oids` can come binary when its first
// `types.size()` columns are read as `types`. `integer_times`: the server keeps timestamps as
// integers (its "integer_datetimes" setting).
bool BinaryFits(const std::vector<unsigned>& oids, const std::vector<ColumnType>& types, bool integer_times);
// Whether such a result is asked for binary: where it fits and holds a time (a timestamp or a
// date). The server writes a number or a text binary slower than as text, and both read here
// as fast either way; a time it writes faster binary, and its text is parsed here. So a result
// of numbers and texts alone (a bill's lines) comes as text.
bool ComesBinary(const std::vector<unsigned>& oids, const std::vector<ColumnType>& types, bool integer_times);

// Reads the cells of one result, each column as planned once for its server type and wanted type.
class CellReader {
 public:
  // `res` is borrowed and must outlive the reader; `binary` says which form it came in (only
  // where BinaryFits allowed it).
  CellReader(const PGresult* res, const std::vector<ColumnType>& types, bool binary);
  // Reads `res` from now on, a result of the same select (the next row of a select read a row at
  // a time), keeping the plan made for the first.
  void Reset(const PGresult* res) { res_ = res; }
  Value Read(int row, int col) const;
  // Every cell of one row, as Read reads each.
  std::vector<Value> Values(int row) const;
  // The cells of one row handed to `sink`, then its end: a text as it lies in the result, with
  // no copy, a decimal with no Value around it.
  void RowInto(int row, CellSink& sink) const;

 private:
  enum class Form : uint8_t { Text, Numeric, Int2, Int4, Int8, Timestamp, Date, Bool };
  // How RowInto hands a cell over: as the text it is, as a decimal, or as the Value Read makes.
  enum class Into : uint8_t { AsText, AsNumber, AsValue };
  struct Column {
    Form form;
    unsigned oid;
    ColumnType type;
    Into into;
  };
  // A cell with bytes, read in its column's form (a text form as ReadText reads it).
  Value ReadCell(const Column& c, const char* data, int length) const;
  void CellInto(const Column& c, int row, int col, CellSink& sink) const;
  // A binary whole number of the form (Int2, Int4 or Int8) as it lies in the result.
  static int64_t WholeNumber(Form form, const char* data);

  const PGresult* res_;
  std::vector<Column> plan_;
};

}  // namespace rt::db
