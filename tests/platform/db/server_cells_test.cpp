// tests/platform/db/server_cells_test.cpp: a server result read binary gives the same value as
// the same result read as text, cell by cell, for every type the driver reads binary; the text
// reading is the reference, and a few expected values pin it.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>
#include <vector>

#include "platform/db/server_cells.hpp"
#include "platform/db/transaction.hpp"
#include "tests/support/test_database.hpp"

namespace {

using rt::ColumnType;
using rt::Type;
using rt::Value;

struct Case {
  const char* literal;
  const char* type;    // the server type it is cast to
  ColumnType wanted;
  const char* expect;  // the reading as Shown
};

// A decimal with every place it holds, so that a reading of another scale shows.
std::string Shown(const Value& v) {
  if (v.IsNull()) return "null";
  return v.type() == Type::Decimal ? v.AsDecimal().ToString() : v.ToText();
}

// The cells a row hands over (RowInto), each as the Value it stands for.
class Collect : public rt::db::CellSink {
 public:
  void Text(std::string_view text) override { cells.push_back(Value::FromString(std::string(text))); }
  void Cell(const Value& v) override { cells.push_back(v); }
  void Number(const rt::Decimal& d) override { cells.push_back(Value::FromDecimal(d)); }
  void EndRow() override {}
  std::vector<Value> cells;
};

// Each form read both ways a reader reads (Read, and RowInto with no Value on the way); the
// text form goes through the short road for the numbers it can and the full parse for the
// rest (NaN, more than 18 digits or places).
TEST(ServerCells, BinaryReadsAsTheTextDoes) {
  if (wmstest::ServerTarget().empty()) GTEST_SKIP() << "WMS_TEST_DATABASE names no server";
  rt::Transaction db;
  ASSERT_EQ(db.Connect(wmstest::ServerTarget()), 0) << db.SQLErrText;
  auto* conn = static_cast<PGconn*>(db.NativeHandle());
  const ColumnType dec4{Type::Decimal, 0, 4}, dec0{Type::Decimal, 0, 0}, lng{Type::Long}, str{Type::String},
      dt{Type::DateTime}, day{Type::Date}, bln{Type::Boolean};
  const std::vector<Case> cases = {
      {"0", "numeric", dec4, "0.0000"},
      {"-0.5", "numeric", dec4, "-0.5000"},
      {"12345678.12345", "numeric(18,5)", dec4, "12345678.1235"},
      {"0.000000000000000001", "numeric", {Type::Decimal, 0, 18}, "0.000000000000000001"},
      {"10000", "numeric", dec0, "10000"},
      {"99990000.0001", "numeric", dec4, "99990000.0001"},
      {"123456789012345678.123456789012345678", "numeric", dec4, "123456789012345678.1235"},
      {"1e-20", "numeric", dec4, "0.0000"},
      {"NaN", "numeric", dec4, "null"},
      {"-12.7", "numeric", lng, "-12"},
      {"2.0000", "numeric", str, "2"},
      {"-32768", "int2", lng, "-32768"},
      {"-32768", "int2", dec4, "-32768.0000"},
      {"-1234567890123456789", "int8", dec0, "-1234567890123456789"},
      {"2147483647", "int4", dec4, "2147483647.0000"},
      {"-9007199254740993", "int8", lng, "-9007199254740993"},
      {"42", "int8", str, "42"},
      {"2026-07-03 09:30:00", "timestamp", dt, "2026-07-03 09:30:00"},
      {"1999-12-31 23:59:59.5", "timestamp", dt, "1999-12-31 23:59:59"},
      {"1969-07-20 20:17:40", "timestamp", day, "1969-07-20"},
      {"0001-01-01 00:00:00", "timestamp", dt, "0001-01-01 00:00:00"},
      {"infinity", "timestamp", dt, "null"},
      {"2026-02-28", "date", day, "2026-02-28"},
      {"1900-03-01", "date", dt, "1900-03-01 00:00:00"},
      {"true", "bool", bln, "true"},
      {"false", "bool", str, "0"},
      {"abc  ", "bpchar", str, "abc  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.literal) + "::" + c.type);
    const std::string sql = std::string("SELECT CAST($1 AS ") + c.type + "), NULL::" + c.type;
    const char* values[] = {c.literal};
    std::vector<Value> read[2];
    for (int binary : {0, 1}) {
      PGresult* res = PQexecParams(conn, sql.c_str(), 1, nullptr, values, nullptr, nullptr, binary);
      ASSERT_EQ(PQresultStatus(res), PGRES_TUPLES_OK) << PQerrorMessage(conn);
      std::vector<unsigned> oids = {PQftype(res, 0), PQftype(res, 1)};
      if (binary) {
        EXPECT_TRUE(rt::db::BinaryFits(oids, {c.wanted, c.wanted}, true));
      }
      rt::db::CellReader reader(res, {c.wanted, c.wanted}, binary == 1);
      read[binary] = {reader.Read(0, 0), reader.Read(0, 1)};
      Collect row;
      reader.RowInto(0, row);
      PQclear(res);
      ASSERT_EQ(row.cells.size(), 2u);
      EXPECT_EQ(Shown(row.cells[0]), Shown(read[binary][0])) << "a row's cell as Read reads it, binary " << binary;
      EXPECT_EQ(row.cells[0].type(), read[binary][0].type());
      EXPECT_TRUE(row.cells[1].IsNull());
    }
    EXPECT_EQ(Shown(read[0][0]), c.expect) << "the text reading";
    EXPECT_EQ(Shown(read[1][0]), Shown(read[0][0])) << "binary as text";
    EXPECT_EQ(read[1][0].type(), read[0][0].type());
    EXPECT_TRUE(read[1][1].IsNull() && read[0][1].IsNull());
    EXPECT_EQ(read[1][1].type(), c.wanted.type) << "a null keeps its type";
  }
}

// Only pairs of a server type and a wanted type that read alike both ways go binary, and only a
// result that holds a time is asked for so.
TEST(ServerCells, BinaryOnlyWhereItReadsAlike) {
  const unsigned text = 25, numeric = 1700, timestamp = 1114, interval = 1186;
  EXPECT_TRUE(rt::db::BinaryFits({text, numeric, timestamp}, {{Type::Boolean}, {Type::Decimal}, {Type::Date}}, true));
  EXPECT_FALSE(rt::db::BinaryFits({timestamp}, {{Type::String}}, true)) << "a time as text keeps its fraction";
  EXPECT_FALSE(rt::db::BinaryFits({timestamp}, {{Type::DateTime}}, false)) << "times not kept as integers";
  EXPECT_FALSE(rt::db::BinaryFits({numeric}, {{Type::Boolean}}, true));
  EXPECT_FALSE(rt::db::BinaryFits({text, interval}, {{Type::String}}, true)) << "an unread column of another type";
  const unsigned date = 1082, int8 = 20;
  EXPECT_TRUE(rt::db::ComesBinary({text, numeric, date}, {{Type::String}, {Type::Decimal}, {Type::Date}}, true));
  EXPECT_FALSE(rt::db::ComesBinary({text, numeric, int8}, {{Type::String}, {Type::Decimal}, {Type::Long}}, true))
      << "numbers and texts alone come as text";
  EXPECT_FALSE(rt::db::ComesBinary({timestamp}, {{Type::String}}, true)) << "a time that does not fit";
}

}  // namespace
