// tests/platform/db/contract_test.cpp: the transaction's contract (transaction.hpp), one table of
// cases run on each driver: the file, and the server when WMS_TEST_DATABASE names one.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <string>
#include <vector>

#include "platform/db/transaction.hpp"
#include "tests/platform/db/each_driver.hpp"
#include "tests/support/test_database.hpp"

namespace {

using rt::ColumnType;
using rt::Decimal;
using rt::Type;
using rt::Value;

Value S(const std::string& s) { return Value::FromString(s); }
// Parsed from text, so 12345678.1235 reaches the driver as that exact decimal and not as a rounded
// binary double.
Value N(const char* s) { return Value::FromDecimal(Decimal::Parse(s)); }

// In the file's types with their notes, as host/db/schema.sql writes them.
const char kTable[] =
    "CREATE TABLE item (\n"
    "  id     INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "  code   TEXT COLLATE RTRIM NOT NULL UNIQUE,  -- char(10)\n"
    "  amount REAL,                               -- decimal(4)\n"
    "  made   TEXT,                               -- datetime\n"
    "  note   TEXT COLLATE RTRIM                  -- char(40)\n"
    ");\n";

// Gives each test its own database on the driver named by the test parameter, holding one
// committed row, A01. The table's cases count from that row, so what a case adds it must roll back
// or delete before the next one runs.
class Contract : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // ConnectForDriver reports its failures with EXPECT, which does not stop the caller. An empty
    // target means skip; otherwise HasFailure ends the set-up before the insert runs on a
    // connection or table that isn't there.
    target_ = wmstest::ConnectForDriver(GetParam(), db_, kTable);
    if (target_.empty()) GTEST_SKIP() << "WMS_TEST_DATABASE names no server";
    if (HasFailure()) return;
    ASSERT_EQ(db_.Execute("INSERT INTO item (code, amount, made) VALUES (?, ?, ?)",
                          {S("A01"), N("1.5"), Value::FromDateTime(rt::DateTime{rt::Date{2026, 3, 4}, 5, 6, 7})}),
              0)
        << db_.SQLErrText;
    // Committed, because the cases end with Rollback and would otherwise take A01 away with their
    // own rows.
    ASSERT_EQ(db_.Commit(), 0) << db_.SQLErrText;
  }
  // Runs after a skipped or failed set-up too, so target_ may be empty. The connection is closed
  // before its database is removed, and a memory database leaves nothing to remove.
  void TearDown() override {
    db_.Disconnect();
    if (!target_.empty() && target_ != ":memory:") wmstest::RemoveDatabase(target_);
  }
 public:
  // Answers -1, which matches no expected count, if n is still null after the select. It is public
  // because the case lambdas reach it through a Contract&, and a derived test class may not use
  // protected members through a reference to its base.
  long Count() {
    Value n = Value::Null(Type::Long);
    EXPECT_EQ(db_.SelectInto("SELECT count(*) FROM item", {}, {&n}), 0) << db_.SQLErrText;
    return n.IsNull() ? -1 : static_cast<long>(n.AsLong());
  }
  bool server() const { return std::string(GetParam()) == "server"; }

 protected:

  std::string target_;
  rt::Transaction db_;
};

// Each case runs its statements and checks SQLCode, SQLNRows and what it read.
struct Case {
  const char* name;
  std::function<void(Contract&, rt::Transaction&)> run;
};

TEST_P(Contract, Cases) {
  const std::vector<Case> cases = {
      {"select-into found, not found, error",
       [](Contract&, rt::Transaction& db) {
         Value amount = Value::Null(Type::Decimal), made = Value::Null(Type::DateTime);
         EXPECT_EQ(db.SelectInto("SELECT amount, made FROM item WHERE code = ?", {S("A01")}, {&amount, &made}), 0);
         EXPECT_EQ(db.SQLNRows, 1);
         EXPECT_EQ(amount.ToText(), "1.5");
         EXPECT_EQ(made.ToText(), "2026-03-04 05:06:07");
         // A value unlike the stored 1.5, so that the check below can tell an untouched variable
         // from one that was filled again or set to null.
         amount = N("9.25");
         EXPECT_EQ(db.SelectInto("SELECT amount, made FROM item WHERE code = ?", {S("ZZ")}, {&amount, &made}), 100);
         EXPECT_EQ(db.SQLNRows, 0);
         EXPECT_EQ(amount.ToText(), "9.25") << "host variables untouched";
         EXPECT_EQ(db.SelectInto("SELECT nothing FROM item", {}, {&amount}), -1);
         EXPECT_EQ(db.SQLCode, -1);
         EXPECT_FALSE(db.SQLErrText.empty());
       }},
      {"execute 0, 100, -1 and no autocommit",
       [](Contract& t, rt::Transaction& db) {
         EXPECT_EQ(db.Execute("UPDATE item SET note = ? WHERE code = ?", {S("x"), S("A01")}), 0);
         EXPECT_EQ(db.SQLNRows, 1);
         EXPECT_TRUE(db.InTransaction()) << "a write opens the transaction";
         // No row matches, which is answer 100 and not an error, so the transaction opened by the
         // first update goes on and takes the insert too.
         EXPECT_EQ(db.Execute("UPDATE item SET note = ? WHERE code = ?", {S("x"), S("none")}), 100);
         EXPECT_EQ(db.Execute("INSERT INTO item (code) VALUES (?)", {S("B02")}), 0);
         EXPECT_EQ(t.Count(), 2) << "the own pending write is seen";
         EXPECT_EQ(db.Rollback(), 0);
         EXPECT_FALSE(db.InTransaction());
         EXPECT_EQ(t.Count(), 1) << "nothing was committed on its own";
         EXPECT_EQ(db.Execute("INSERT INTO item (nothing) VALUES (?)", {S("x")}), -1);
         EXPECT_FALSE(db.SQLErrText.empty());
         EXPECT_EQ(db.Rollback(), 0);
       }},
      {"values are bound, never read as SQL",
       [](Contract&, rt::Transaction& db) {
         // Spliced into the statement text, its quotes would end the literal early and leave the
         // DELETE to be read as SQL. Bound, the whole text must come back as the note.
         const std::string odd = "O'Brien'); DELETE FROM item; --";
         ASSERT_EQ(db.Execute("INSERT INTO item (code, note) VALUES (?, ?)", {S("Q1"), S(odd)}), 0) << db.SQLErrText;
         Value note = Value::Null(Type::String);
         EXPECT_EQ(db.SelectInto("SELECT note FROM item WHERE code = :code", {S("Q1")}, {&note}), 0);
         EXPECT_EQ(note.AsString(), odd);
         EXPECT_EQ(db.Rollback(), 0);
       }},
      {"exact decimals and datetimes both ways",
       [](Contract&, rt::Transaction& db) {
         ASSERT_EQ(db.Execute("INSERT INTO item (code, amount, made) VALUES (?, ?, ?)",
                              {S("D1"), N("12345678.1235"),
                               Value::FromDateTime(rt::DateTime{rt::Date{2026, 12, 31}, 23, 59, 58})}),
                   0)
             << db.SQLErrText;
         std::vector<std::vector<Value>> rows;
         // A01 was made on 2026-03-04, before the bound 2026-06-01, so D1 alone comes back. In the
         // file amount is REAL and the sum is done in binary floating point; reading it to 4
         // places gives 12345678.1235 + 0.3 = 12345678.4235 without stray digits.
         ASSERT_EQ(db.Query("SELECT amount, amount + 0.1 + 0.2, made FROM item WHERE made > ? ORDER BY made",
                            {Value::FromDateTime(rt::DateTime{rt::Date{2026, 6, 1}, 0, 0, 0})},
                            {ColumnType{Type::Decimal, 0, 4}, ColumnType{Type::Decimal, 0, 4}, ColumnType{Type::DateTime}},
                            rows),
                   0)
             << db.SQLErrText;
         ASSERT_EQ(rows.size(), 1u);
         EXPECT_EQ(rows[0][0].AsDecimal().ToString(), "12345678.1235");
         EXPECT_EQ(rows[0][1].AsDecimal().ToString(), "12345678.4235");
         EXPECT_EQ(rows[0][2].ToText(), "2026-12-31 23:59:58");
         EXPECT_EQ(db.Rollback(), 0);
       }},
      {"char comparisons ignore trailing blanks",
       [](Contract&, rt::Transaction& db) {
         Value id = Value::Null(Type::Long);
         EXPECT_EQ(db.SelectInto("SELECT id FROM item WHERE code = ?", {S("A01   ")}, {&id}), 0) << db.SQLErrText;
         // Joining with '' turns the column into an expression, which in the file no longer
         // carries the column's RTRIM collation. The stored code must equal A01 even so.
         EXPECT_EQ(db.SelectInto("SELECT id FROM item WHERE code || '' = 'A01'", {}, {&id}), 0) << db.SQLErrText;
         // The unique key compares with the column's collation, so A01 with a blank after it is a
         // duplicate of A01. The rollback clears what the failed statement left before the next
         // insert.
         EXPECT_EQ(db.Execute("INSERT INTO item (code) VALUES (?)", {S("A01 ")}), -1) << "the unique key holds";
         EXPECT_EQ(db.Rollback(), 0);
         ASSERT_EQ(db.Execute("INSERT INTO item (code, note) VALUES (?, ?)", {S("T1"), S("   ")}), 0);
         EXPECT_EQ(db.SelectInto("SELECT id FROM item WHERE note = ''", {}, {&id}), 0) << "blanks equal empty";
         EXPECT_EQ(db.Rollback(), 0);
       }},
      {"identity read back after insert",
       [](Contract&, rt::Transaction& db) {
         ASSERT_EQ(db.Execute("INSERT INTO item (code) VALUES (?)", {S("I1")}), 0) << db.SQLErrText;
         // Read straight after its own insert, since the next insert replaces it. The check below
         // asks that the second be greater, not that it be one more.
         const int64_t first = db.LastInsertId();
         ASSERT_EQ(db.Execute("INSERT INTO item (code) VALUES (?)", {S("I2")}), 0) << db.SQLErrText;
         const int64_t second = db.LastInsertId();
         Value id = Value::Null(Type::Long);
         EXPECT_EQ(db.SelectInto("SELECT id FROM item WHERE code = ?", {S("I2")}, {&id}), 0);
         EXPECT_EQ(id.AsLong(), second);
         EXPECT_GT(second, first);
         EXPECT_EQ(db.Rollback(), 0);
       }},
      {"a statement that fails inside a transaction",
       [](Contract& t, rt::Transaction& db) {
         ASSERT_EQ(db.Execute("INSERT INTO item (code) VALUES (?)", {S("F1")}), 0);
         // A duplicate of the committed A01, failing while F1 is still pending. In the file F1
         // survives and the commit makes 2 rows; on the server F1 is lost and 1 row remains.
         EXPECT_EQ(db.Execute("INSERT INTO item (code) VALUES (?)", {S("A01")}), -1);
         // The file undoes the one statement; the server ends the whole transaction, so its
         // COMMIT fails and stores nothing. Either way nothing half-done is committed unseen.
         if (t.server()) {
           EXPECT_EQ(db.Commit(), -1);
           EXPECT_NE(db.SQLErrText.find("rolled back"), std::string::npos) << db.SQLErrText;
           EXPECT_EQ(t.Count(), 1);
         } else {
           EXPECT_EQ(db.Commit(), 0);
           EXPECT_EQ(t.Count(), 2);
         }
         EXPECT_EQ(db.Rollback(), 0);
         // F1 is committed in the file, so the delete finds it and answers 0; on the server it was
         // not stored, hence 100. Committing the delete brings the table back to one row for the
         // next case.
         EXPECT_EQ(db.Execute("DELETE FROM item WHERE code = ?", {S("F1")}), t.server() ? 100 : 0);
         EXPECT_EQ(db.Commit(), 0) << "the next transaction works";
       }},
      {"transaction statements go through the transaction's calls",
       [](Contract&, rt::Transaction& db) {
         EXPECT_EQ(db.Execute("COMMIT", {}), -1);
         EXPECT_EQ(db.Execute("UPDATE item SET note = 'a' WHERE code = 'A01'; DELETE FROM item", {}), -1);
         EXPECT_EQ(db.Rollback(), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run(*this, db_);
    // The cases share one database. An open transaction is reported and the checks go on, but a
    // wrong row count stops the run, because later cases count from one row.
    EXPECT_FALSE(db_.InTransaction()) << "left open";
    ASSERT_EQ(Count(), 1) << "the case left rows behind";
  }
}

// Keeps each cell a cursor hands over as the Value it stands for.
class KeptCells : public rt::db::CellSink {
 public:
  void Text(std::string_view text) override { row_.push_back(Value::FromString(std::string(text))); }
  void Cell(const Value& v) override { row_.push_back(v); }
  void Number(const Decimal& d) override { row_.push_back(Value::FromDecimal(d)); }
  void EndRow() override { rows.push_back(std::move(row_)); row_.clear(); }
  std::vector<std::vector<Value>> rows;

 private:
  std::vector<Value> row_;
};

// Rows handed over cell by cell (as the lists and a bill's lines are read) read exactly as the
// same rows read as Values, whatever the cell: texts with trailing blanks, empty and null ones,
// decimals rounded to the column's places, whole numbers in a decimal column (a decimal's and an
// identity's), numbers read as text.
TEST_P(Contract, CellsHandedOverOneByOneReadAsTheirValues) {
  // Codes B01 to B05 sort after A01, so values[0] is the fixture's row and values[1] to values[5]
  // are these in order.
  const struct {
    const char* code;
    Value amount, note;
  } rows[] = {
      {"B01", N("2"), S("x  ")},
      {"B02", N("-1.2345"), S("")},
      {"B03", Value::Null(Type::Decimal), Value::Null(Type::String)},
      {"B04", N("12345678901.2345"), S("汉字")},
      {"B05", N("0.0001"), S(std::string(300, 'm'))},
  };
  for (const auto& r : rows)
    ASSERT_EQ(db_.Execute("INSERT INTO item (code, amount, note) VALUES (?, ?, ?)", {S(r.code), r.amount, r.note}), 0)
        << db_.SQLErrText;
  ASSERT_EQ(db_.Commit(), 0) << db_.SQLErrText;

  // One stored amount is read to 4 places, to 2 places and as text, and id both as a whole number
  // and as a decimal. The order by code matters, since the two readings are compared by position.
  const std::string select = "SELECT id, code, amount, amount, amount, made, note, id FROM item ORDER BY code";
  const std::vector<ColumnType> types = {{Type::Long},   {Type::String},   {Type::Decimal, 0, 4}, {Type::Decimal, 0, 2},
                                         {Type::String}, {Type::DateTime}, {Type::String}, {Type::Decimal, 0, 2}};
  std::vector<std::vector<Value>> values;
  std::string error;
  auto as_values = db_.OpenCursor(select, {}, types);
  ASSERT_TRUE(as_values) << db_.SQLErrText;
  ASSERT_EQ(as_values->Fetch(100, values, error), 6) << error;
  KeptCells cells;
  auto one_by_one = db_.OpenCursor(select, {}, types);
  ASSERT_TRUE(one_by_one) << db_.SQLErrText;
  // The six rows come in batches of 4 and 2, so the sink must gather across calls, and a further
  // call answers 0. Fetch above took all six at once.
  ASSERT_EQ(one_by_one->FetchInto(4, cells, error), 4) << error;
  ASSERT_EQ(one_by_one->FetchInto(4, cells, error), 2) << error;
  EXPECT_EQ(one_by_one->FetchInto(4, cells, error), 0);

  ASSERT_EQ(cells.rows.size(), values.size());
  for (size_t r = 0; r < values.size(); ++r) {
    ASSERT_EQ(cells.rows[r].size(), types.size());
    for (size_t c = 0; c < types.size(); ++c) {
      SCOPED_TRACE("row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1));
      const Value &got = cells.rows[r][c], &want = values[r][c];
      EXPECT_EQ(got.IsNull(), want.IsNull());
      EXPECT_EQ(got.type(), want.type());
      EXPECT_EQ(got.ToText(), want.ToText());
      // The text does not give the scale away: B01's amount read to 4 places prints as 2. A null
      // has no decimal to ask.
      if (!want.IsNull() && want.type() == Type::Decimal) {
        EXPECT_EQ(got.AsDecimal().scale(), want.AsDecimal().scale());
      }
    }
  }
  // What they read, beside each other.
  EXPECT_EQ(values[1][2].ToText(), "2");
  EXPECT_EQ(values[1][6].AsString(), "x  ");
  // -1.2345 read to 2 places gives -1.23, while the text column next to it keeps all four.
  EXPECT_EQ(values[2][3].ToText(), "-1.23");
  EXPECT_EQ(values[2][4].AsString(), "-1.2345");
  EXPECT_TRUE(values[3][2].IsNull());
  EXPECT_TRUE(values[3][6].IsNull());
  EXPECT_EQ(values[4][2].ToText(), "12345678901.2345");
  EXPECT_EQ(values[5][6].AsString(), std::string(300, 'm'));
  EXPECT_EQ(values[1][7].AsDecimal().ToInt64(), values[1][0].AsLong());
  EXPECT_EQ(values[1][7].AsDecimal().scale(), 2);
}

// Each name is both the parameter ConnectForDriver compares with and the suffix of the test's
// name, so it must be made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, Contract, ::testing::Values("file", "server"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
