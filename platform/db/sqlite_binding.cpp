// platform/db/sqlite_binding.cpp: values into SQLite parameters and result cells into values.
//
// Decimals are stored as REAL because SQLite has no exact decimal; a value is rounded to its
// column's scale before it is stored, so the REAL holds the nearest double to a short decimal
// and reading it back at that scale gives the same decimal again. Dates are stored as text
// "yyyy-mm-dd hh:mm:ss", which sorts and compares in time order as plain text.
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "platform/db/sqlite_driver.hpp"

namespace rt::db::sqlite {
namespace {

// The cell's bytes as text; the pointer is fetched before the size, as SQLite requires.
// `cell` is the cell's sqlite3_column_type, which the caller has read already (each call into
// SQLite takes the connection's mutex, and a retrieve makes millions).
std::string CellText(sqlite3_stmt* stmt, int index, int cell) {
  const void* bytes = cell == SQLITE_BLOB
                          ? sqlite3_column_blob(stmt, index)
                          : static_cast<const void*>(sqlite3_column_text(stmt, index));
  const int size = sqlite3_column_bytes(stmt, index);
  return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size))
               : std::string();
}

Value ReadTemporal(sqlite3_stmt* stmt, int index, Type type, int cell) {
  if (cell != SQLITE_TEXT) return Value::Null(type);
  // Parsed where SQLite holds the text: a date-time's 19 characters would need a copy of their own.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
  const int size = sqlite3_column_bytes(stmt, index);
  auto dt = text ? ParseDateTime(std::string_view(text, static_cast<std::size_t>(size))) : std::nullopt;
  if (!dt) return Value::Null(type);
  return type == Type::Date ? Value::FromDate(dt->date) : Value::FromDateTime(*dt);
}

}  // namespace

int BindValue(sqlite3_stmt* stmt, int index, const Value& v) {
  if (v.IsNull()) return sqlite3_bind_null(stmt, index);
  switch (v.type()) {
    case Type::String: {
      const std::string& s = v.AsString();
      return sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    case Type::Decimal: return sqlite3_bind_double(stmt, index, v.AsDecimal().ToDouble());
    case Type::Long: return sqlite3_bind_int64(stmt, index, v.AsLong());
    case Type::Date:
    case Type::DateTime: {
      // A date goes in at midnight, in the one storage form, so it compares with stored times.
      const std::string s = v.AsDateTime().ToString();
      return sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    case Type::Boolean: return sqlite3_bind_int(stmt, index, v.AsBool() ? 1 : 0);
  }
  return SQLITE_MISUSE;
}

Value ReadColumn(sqlite3_stmt* stmt, int index, const ColumnType& type) {
  const int cell = sqlite3_column_type(stmt, index);
  if (cell == SQLITE_NULL) return Value::Null(type.type);
  try {
    switch (type.type) {
      case Type::String:
        if (cell == SQLITE_INTEGER) return Value::FromString(std::to_string(sqlite3_column_int64(stmt, index)));
        if (cell == SQLITE_FLOAT) {
          // A number read as text shows as the runtime shows a decimal ("2", not "2.0").
          const Decimal d = Decimal::FromDouble(sqlite3_column_double(stmt, index), Decimal::kMaxScale);
          return Value::FromString(d.Normalized().ToString());
        }
        return Value::FromString(CellText(stmt, index, cell));
      case Type::Decimal:
        if (cell == SQLITE_INTEGER) {
          return Value::FromDecimal(Decimal::FromInt(sqlite3_column_int64(stmt, index)).RoundToScale(type.scale));
        }
        if (cell == SQLITE_FLOAT) {
          return Value::FromDecimal(Decimal::FromDouble(sqlite3_column_double(stmt, index), type.scale));
        }
        if (auto d = Decimal::TryParse(CellText(stmt, index, cell))) {
          return Value::FromDecimal(d->RoundToScale(type.scale));
        }
        return Value::Null(Type::Decimal);
      case Type::Long:
        if (cell == SQLITE_INTEGER) return Value::FromLong(sqlite3_column_int64(stmt, index));
        if (cell == SQLITE_FLOAT) {
          return Value::FromLong(Decimal::FromDouble(sqlite3_column_double(stmt, index), 0).ToInt64());
        }
        return Value::FromString(CellText(stmt, index, cell)).CastTo(Type::Long);
      case Type::Date:
      case Type::DateTime: return ReadTemporal(stmt, index, type.type, cell);
      case Type::Boolean:
        if (cell == SQLITE_INTEGER) return Value::FromBool(sqlite3_column_int64(stmt, index) != 0);
        if (cell == SQLITE_FLOAT) return Value::FromBool(sqlite3_column_double(stmt, index) != 0.0);
        return Value::FromString(CellText(stmt, index, cell)).CastTo(Type::Boolean);
    }
  } catch (const std::overflow_error&) {
    // A REAL beyond 10^38 is no quantity this runtime stores; it reads as unknown.
  }
  return Value::Null(type.type);
}

void ReadColumnInto(sqlite3_stmt* stmt, int index, const ColumnType& type, CellSink& sink) {
  const int cell = sqlite3_column_type(stmt, index);
  if (cell == SQLITE_NULL) {
    sink.Null(type.type);
    return;
  }
  if (type.type == Type::String && cell == SQLITE_TEXT) {
    // The pointer before the size, as SQLite requires.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
    const int size = sqlite3_column_bytes(stmt, index);
    if (text) {
      sink.Text(std::string_view(text, static_cast<std::size_t>(size)));
      return;
    }
  } else if (type.type == Type::Decimal && cell == SQLITE_FLOAT) {
    try {
      sink.Number(Decimal::FromDouble(sqlite3_column_double(stmt, index), type.scale));
      return;
    } catch (const std::overflow_error&) {
      sink.Cell(Value::Null(Type::Decimal));  // as ReadColumn reads it
      return;
    }
  }
  sink.Cell(ReadColumn(stmt, index, type));
}

}  // namespace rt::db::sqlite
