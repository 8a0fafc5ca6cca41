// bench/raw_read.hpp: the reference figures: the same rows and columns read with the sqlite3 C
// API alone (prepared once, every column read into plain vectors), and the raw prepared UPDATE.
//
// Nothing here goes through the engine or the transaction, so a scenario's ratio says what the
// engine adds over the database itself.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace bench {

using RawCell = std::variant<std::monostate, int64_t, double, std::string>;
using RawRow = std::vector<RawCell>;
using RawRows = std::vector<RawRow>;

// Runs `sql` with `args` bound as text (1-based, in order) and reads every column of every row.
// Throws std::runtime_error with the database's message when the select fails.
RawRows RawRead(sqlite3* db, const std::string& sql, const std::vector<std::string>& args = {});

// Runs a statement that returns no rows; throws std::runtime_error on failure.
void RawExec(sqlite3* db, const std::string& sql);

// BEGIN IMMEDIATE, `UPDATE <table> SET <column> = ? WHERE <key> = ?` once per (value, key) with
// one prepared statement, COMMIT.
void RawUpdateByKey(sqlite3* db, const std::string& table, const std::string& column,
                    const std::string& key, const std::vector<std::pair<std::string, int64_t>>& rows);

// The list's colour rule written by hand over raw rows: light red once order_time plus
// valid_period days lies before `today` (yyyy-mm-dd), light yellow otherwise.
std::vector<long> RawColours(const RawRows& rows, int order_time_col, int valid_period_col,
                             const std::string& today);

}  // namespace bench
