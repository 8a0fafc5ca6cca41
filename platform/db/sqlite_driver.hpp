// platform/db/sqlite_driver.hpp: the SQLite driver's value conversions, shared by its statements
// (sqlite_driver.cpp) and kept apart from them (sqlite_binding.cpp). Internal to platform/db.
#pragma once

#include "platform/db/driver.hpp"
#include "platform/value/value.hpp"

struct sqlite3_stmt;

namespace rt::db::sqlite {

// Binds one value to a statement parameter (1-based); decimals go as REAL, dates as text.
// Answers the SQLite result code (SQLITE_OK is 0).
int BindValue(::sqlite3_stmt* stmt, int index, const Value& v);
// Reads result column `index` (0-based, as sqlite3_column_*) as `type`; a cell that does not
// convert reads as a null of that type.
Value ReadColumn(::sqlite3_stmt* stmt, int index, const ColumnType& type);
// The same cell handed to `sink`: a text where SQLite holds it, a REAL as its decimal, with no
// Value made of either.
void ReadColumnInto(::sqlite3_stmt* stmt, int index, const ColumnType& type, CellSink& sink);

}  // namespace rt::db::sqlite
