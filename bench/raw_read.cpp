// bench/raw_read.cpp: reading and updating with the sqlite3 C API alone (see raw_read.hpp).
#include "bench/raw_read.hpp"

#include <cstdio>
#include <stdexcept>

namespace bench {
namespace {

// Reads and updates straight through the sqlite3 C API, as the plain counterpart to measure
// against. A read prepares, binds, steps and copies each value into a row of variants; an update
// runs one prepared statement per key inside a transaction. This guard finalizes its statement on
// every way out, which matters because failed checks throw. The colour rule is worked out
// separately, over rows already read.
struct Stmt {
  sqlite3_stmt* s = nullptr;
  ~Stmt() { sqlite3_finalize(s); }
};

// `ok` is the code expected at that point: SQLITE_OK after preparing or binding, SQLITE_DONE after
// the last step.
void Check(sqlite3* db, int rc, int ok) {
  if (rc != ok) throw std::runtime_error(sqlite3_errmsg(db));
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long DayNumber(int y, int m, int d) {
  // Counts years from March, so a leap day falls at the end of its year. For 1970-01-01 the year
  // becomes 1969: era 4, year 369 of it, day 306, and 584388 + 135080 - 719468 = 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

long DayOf(const std::string& text) {
  int y = 0, m = 0, d = 0;
  // Reads only the leading date and ignores a time after it; text that is not a date counts as day
  // 0.
  if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) != 3) return 0;
  return DayNumber(y, m, d);
}

}  // namespace

RawRows RawRead(sqlite3* db, const std::string& sql, const std::vector<std::string>& args) {
  Stmt st;
  Check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &st.s, nullptr), SQLITE_OK);
  for (size_t i = 0; i < args.size(); ++i)
    Check(db, sqlite3_bind_text(st.s, static_cast<int>(i) + 1, args[i].data(), static_cast<int>(args[i].size()),
                                SQLITE_TRANSIENT),
          SQLITE_OK);
  const int ncols = sqlite3_column_count(st.s);
  RawRows rows;
  int rc;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    RawRow row;
    row.reserve(static_cast<size_t>(ncols));
    for (int c = 0; c < ncols; ++c) {
      switch (sqlite3_column_type(st.s, c)) {
        case SQLITE_INTEGER: row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(st.s, c))); break;
        case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st.s, c)); break;
        case SQLITE_NULL: row.emplace_back(std::monostate{}); break;
        default: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, c));
          // The length comes from SQLite, so text with a zero byte inside is copied whole.
          row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(st.s, c))));
        }
      }
    }
    rows.push_back(std::move(row));
  }
  // The loop ends on any code but a row, so this tells the end of the data from an error midway.
  Check(db, rc, SQLITE_DONE);
  return rows;
}

void RawExec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string text = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    throw std::runtime_error(text);
  }
}

void RawUpdateByKey(sqlite3* db, const std::string& table, const std::string& column,
                    const std::string& key, const std::vector<std::pair<std::string, int64_t>>& rows) {
  RawExec(db, "BEGIN IMMEDIATE");
  {
    // The inner block finalizes the statement before the commit.
    Stmt st;
    const std::string sql = "UPDATE " + table + " SET " + column + " = ? WHERE " + key + " = ?";
    Check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &st.s, nullptr), SQLITE_OK);
    for (const auto& [value, id] : rows) {
      sqlite3_bind_text(st.s, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(st.s, 2, id);
      Check(db, sqlite3_step(st.s), SQLITE_DONE);
      // A statement must be reset before it can be bound and run for the next row.
      sqlite3_reset(st.s);
    }
  }
  RawExec(db, "COMMIT");
}

std::vector<long> RawColours(const RawRows& rows, int order_time_col, int valid_period_col,
                             const std::string& today) {
  constexpr long kLightRed = 255 + 128 * 256 + 128 * 65536;
  constexpr long kLightYellow = 255 + 255 * 256 + 128 * 65536;
  const long now = DayOf(today);
  std::vector<long> colours;
  colours.reserve(rows.size());
  for (const RawRow& row : rows) {
    const auto* time = std::get_if<std::string>(&row[static_cast<size_t>(order_time_col)]);
    const auto* days = std::get_if<int64_t>(&row[static_cast<size_t>(valid_period_col)]);
    // A null on either side makes the comparison fail, so the rule's else branch applies.
    bool expired = time && days && DayOf(*time) + *days < now;
    colours.push_back(expired ? kLightRed : kLightYellow);
  }
  return colours;
}

}  // namespace bench
