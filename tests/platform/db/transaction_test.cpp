// tests/platform/db/transaction_test.cpp: SQLCode, SQLNRows and SQLErrText after each embedded
// statement; writes open a transaction that only Commit or Rollback ends; a failed COMMIT is -1.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/db/transaction.hpp"

namespace {

using rt::Decimal;
using rt::Type;
using rt::Value;

// S and N build the values that the tests bind. N parses its text as a decimal, so a figure such
// as 2.675 reaches the statement exactly and does not first pass through a double.
Value S(const char* s) { return Value::FromString(s); }
Value N(const char* s) { return Value::FromDecimal(Decimal::Parse(s)); }

// Each test gets its own in-memory database with two rows: A01 as id 1 and B02 as id 2. The
// expected numbers below rest on that: a count starts at 2 and the next id is 3.
class TransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(db_.Connect(":memory:"), 0) << db_.SQLErrText;
    // RTRIM is the collation of the column, so the UNIQUE index on code uses it too. The tests
    // also rely on the script leaving no transaction open, since one of them expects
    // InTransaction() to be false straight after it.
    ASSERT_EQ(db_.ExecuteScript(
                  "CREATE TABLE item (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                  "  code TEXT COLLATE RTRIM NOT NULL UNIQUE, amount REAL, made TEXT, note TEXT);"
                  "INSERT INTO item (code, amount, made) VALUES ('A01', 1.5, '2026-03-04 05:06:07');"
                  "INSERT INTO item (code, amount) VALUES ('B02', 2);"),
              0)
        << db_.SQLErrText;
  }

  // This runs a statement on the same connection, so it sees rows not yet committed, and it
  // overwrites SQLCode, SQLNRows and SQLErrText. Check those before calling it.
  int64_t Count() {
    Value n = Value::Null(Type::Long);
    // EXPECT is needed here because gtest's ASSERT macros return from the function without a
    // value, which a function returning int64_t cannot do.
    EXPECT_EQ(db_.SelectInto("SELECT count(*) FROM item", {}, {&n}), 0) << db_.SQLErrText;
    return n.AsLong();
  }

  rt::Transaction db_;
};

// 1. Select-into: found, not found, error.
TEST_F(TransactionTest, SelectIntoOutcomes) {
  Value amount = Value::Null(Type::Decimal);
  Value made = Value::Null(Type::DateTime);
  EXPECT_EQ(db_.SelectInto("SELECT amount, made FROM item WHERE code = ?", {S("A01")}, {&amount, &made}), 0);
  EXPECT_EQ(db_.SQLCode, 0);
  EXPECT_EQ(db_.SQLNRows, 1);
  EXPECT_EQ(db_.SQLErrText, "");
  EXPECT_EQ(amount.ToText(), "1.5");
  EXPECT_EQ(made.ToText(), "2026-03-04 05:06:07");

  // Not found: the host variables keep what they held.
  amount = N("9.25");
  // The first select filled this variable, so it is emptied again. The select below then has one
  // variable holding a value and one holding null, and must leave both as they are.
  made = Value::Null(Type::DateTime);
  EXPECT_EQ(db_.SelectInto("SELECT amount, made FROM item WHERE code = ?", {S("ZZZ")}, {&amount, &made}), 100);
  EXPECT_EQ(db_.SQLCode, 100);
  EXPECT_EQ(db_.SQLNRows, 0);
  EXPECT_EQ(amount.ToText(), "9.25");
  EXPECT_TRUE(made.IsNull());

  EXPECT_EQ(db_.SelectInto("SELECT amount FROM no_such_table", {}, {&amount}), -1);
  EXPECT_EQ(db_.SQLCode, -1);
  EXPECT_NE(db_.SQLErrText.find("no such table: no_such_table"), std::string::npos) << db_.SQLErrText;
  EXPECT_EQ(amount.ToText(), "9.25");

  // A later success clears the error text.
  EXPECT_EQ(db_.SelectInto("SELECT amount FROM item WHERE code = 'B02'", {}, {&amount}), 0);
  EXPECT_EQ(db_.SQLErrText, "");
  EXPECT_EQ(amount.ToText(), "2");
}

TEST_F(TransactionTest, RefusalsAreErrorsWithText) {
  Value v = Value::Null(Type::String);
  // Each row runs one call and keeps its outcome before the next call overwrites it.
  auto outcome = [&](int rc) { return std::make_pair(rc, db_.SQLErrText); };
  // The elements are initialised in order, so all five calls have run before the loop starts. In
  // each, the call finishes before the body of outcome copies SQLErrText, which pairs the code
  // with its own message.
  struct Case {
    const char* name;
    std::pair<int, std::string> got;
    const char* fragment;
  } cases[] = {
      {"too few values", outcome(db_.SelectInto("SELECT code FROM item WHERE id = ?", {}, {&v})),
       "takes 1 values, 0 were given"},
      {"two statements", outcome(db_.Execute("DELETE FROM item; DELETE FROM item", {})),
       "only one SQL statement"},
      {"fewer columns than host variables",
       outcome(db_.SelectInto("SELECT code FROM item", {}, {&v, &v})), "1 columns for 2"},
      {"commit outside Commit()", outcome(db_.Execute("COMMIT", {})), "own calls"},
      {"syntax", outcome(db_.Execute("UPDATE item SET WHERE", {})), "syntax error"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.first, -1) << c.name;
    EXPECT_NE(c.got.second.find(c.fragment), std::string::npos) << c.name << ": " << c.got.second;
  }
  EXPECT_TRUE(v.IsNull());
  EXPECT_FALSE(db_.InTransaction()) << "a refused write opened nothing";
  // Had the first DELETE of the two-statement text run before the refusal, the count would be 0.
  EXPECT_EQ(Count(), 2) << "a refused statement ran nothing";
}

// 2. Execute: rows touched, none touched, constraint error.
TEST_F(TransactionTest, ExecuteOutcomes) {
  // Both amounts, 1.5 and 2, are above 0, so two rows are touched. A statement that succeeds but
  // touches no row gives 100 instead of 0, as the next UPDATE and the DELETE show.
  EXPECT_EQ(db_.Execute("UPDATE item SET note = ? WHERE amount > ?", {S("x"), N("0")}), 0);
  EXPECT_EQ(db_.SQLNRows, 2);
  EXPECT_EQ(db_.Execute("UPDATE item SET note = ? WHERE code = ?", {S("x"), S("none")}), 100);
  EXPECT_EQ(db_.SQLCode, 100);
  EXPECT_EQ(db_.SQLNRows, 0);
  EXPECT_EQ(db_.Execute("DELETE FROM item WHERE code = ?", {S("none")}), 100);
  EXPECT_EQ(db_.Execute("INSERT INTO item (code) VALUES (?)", {S("A01")}), -1);
  EXPECT_NE(db_.SQLErrText.find("UNIQUE constraint failed: item.code"), std::string::npos) << db_.SQLErrText;
  // The first UPDATE opened a transaction, and the refused INSERT must not prevent its rollback.
  EXPECT_EQ(db_.Rollback(), 0);
}

// 3. Writes open a transaction; ROLLBACK undoes them, COMMIT keeps them.
TEST_F(TransactionTest, WritesOpenTransactionUntilCommitOrRollback) {
  EXPECT_FALSE(db_.InTransaction());
  Value v = Value::Null(Type::Long);
  (void)db_.SelectInto("SELECT count(*) FROM item", {}, {&v});
  EXPECT_FALSE(db_.InTransaction()) << "a read outside a transaction opens none";

  EXPECT_EQ(db_.Execute("INSERT INTO item (code) VALUES (?)", {S("C03")}), 0);
  EXPECT_TRUE(db_.InTransaction());
  EXPECT_EQ(db_.Execute("INSERT INTO item (code) VALUES (?)", {S("D04")}), 0);
  // Two starting rows and two uncommitted ones. The second insert joined the transaction of the
  // first, so the one Rollback below removes both.
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(db_.Rollback(), 0);
  EXPECT_FALSE(db_.InTransaction());
  EXPECT_EQ(Count(), 2);

  // C03 can be inserted again only because the rollback also freed its unique code.
  EXPECT_EQ(db_.Execute("INSERT INTO item (code) VALUES (?)", {S("C03")}), 0);
  EXPECT_EQ(db_.Commit(), 0);
  // The commit has already ended the transaction, so this rollback has nothing to undo and the
  // count stays at 2 + 1 = 3.
  EXPECT_EQ(db_.Rollback(), 0) << "nothing open";
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(db_.Commit(), 0) << "nothing open";
}

TEST_F(TransactionTest, IdentityReadBackAfterInsert) {
  ASSERT_EQ(db_.Execute("INSERT INTO item (code) VALUES (?)", {S("E05")}), 0);
  const int64_t id = db_.LastInsertId();
  EXPECT_EQ(id, 3);
  Value code = Value::Null(Type::String);
  ASSERT_EQ(db_.SelectInto("SELECT code FROM item WHERE id = ?", {Value::FromLong(id)}, {&code}), 0);
  EXPECT_EQ(code.AsString(), "E05");
}

TEST_F(TransactionTest, RtrimColumnIgnoresTrailingBlanks) {
  Value id = Value::Null(Type::Long);
  EXPECT_EQ(db_.SelectInto("SELECT id FROM item WHERE code = ?", {S("A01   ")}, {&id}), 0);
  EXPECT_EQ(id.AsLong(), 1);
  EXPECT_EQ(db_.Execute("INSERT INTO item (code) VALUES (?)", {S("B02 ")}), -1) << "same key as 'B02'";
  // Rollback returns 0 even with nothing open, so it can end the test whatever state the refused
  // insert left.
  db_.Rollback();
}

// 4. Conversions: decimals round at the column's scale, text columns read numbers as text,
// dates go in and out as "yyyy-mm-dd hh:mm:ss", nulls keep their type.
TEST_F(TransactionTest, QueryConvertsToColumnTypes) {
  ASSERT_EQ(db_.Execute("INSERT INTO item (code, amount, made, note) VALUES (?, ?, ?, ?)",
                        {S("F06"), N("2.675"), Value::FromDate(rt::Date{2026, 1, 2}),
                         Value::Null(Type::String)}),
            0);
  std::vector<std::vector<Value>> rows;
  // Types match the select list by position. The amount is read twice, at index 1 as decimal(2)
  // and at index 4 as text, and the integer id at index 5 as decimal(4).
  const std::vector<rt::ColumnType> types = {
      *rt::ColumnType::Parse("char(10)"), *rt::ColumnType::Parse("decimal(2)"),
      *rt::ColumnType::Parse("datetime"), *rt::ColumnType::Parse("char(10)"),
      *rt::ColumnType::Parse("char(10)"), *rt::ColumnType::Parse("decimal(4)")};
  // The condition leaves out A01 and the order puts B02 at rows[0] and F06 at rows[1], which the
  // indexes below depend on.
  ASSERT_EQ(db_.Query("SELECT code, amount, made, note, amount, id FROM item WHERE code >= ? "
                      "ORDER BY code",
                      {S("B")}, types, rows),
            0)
      << db_.SQLErrText;
  EXPECT_EQ(db_.SQLNRows, 2);
  ASSERT_EQ(rows.size(), 2u);
  // B02: its amount 2 is held as REAL 2.0 by the REAL column.
  EXPECT_EQ(rows[0][1].AsDecimal().ToString(), "2.00");
  EXPECT_EQ(rows[0][4].AsString(), "2") << "a number read as text shows as the runtime shows it";
  EXPECT_TRUE(rows[0][2].IsNull());
  EXPECT_EQ(rows[0][2].type(), Type::DateTime);
  // F06: 2.675 is stored as a REAL just below it and still reads back as 2.68 at two places.
  EXPECT_EQ(rows[1][1].AsDecimal().ToString(), "2.68");
  EXPECT_EQ(rows[1][2].ToText(), "2026-01-02 00:00:00");
  EXPECT_TRUE(rows[1][3].IsNull());
  EXPECT_EQ(rows[1][3].type(), Type::String);
  EXPECT_EQ(rows[1][5].AsDecimal().ToString(), "3.0000") << "an INTEGER cell as decimal(4)";

  // A String variable shows the text as the column holds it: the date was bound without a time and
  // was stored with midnight added.
  Value stored = Value::Null(Type::String);
  ASSERT_EQ(db_.SelectInto("SELECT made FROM item WHERE code = 'F06'", {}, {&stored}), 0);
  EXPECT_EQ(stored.AsString(), "2026-01-02 00:00:00") << "the storage form";

  // The vector still holds the two rows of the earlier query, so this also shows that a query
  // finding nothing empties it.
  EXPECT_EQ(db_.Query("SELECT code FROM item WHERE code = ?", {S("none")}, {types[0]}, rows), 100);
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(db_.Query("SELECT code, id FROM item", {}, {types[0]}, rows), -1);
  EXPECT_NE(db_.SQLErrText.find("2 columns, 1 were expected"), std::string::npos);
  // Ends the transaction that the insert at the top of the test opened.
  db_.Rollback();
}

// 5. A COMMIT that fails is -1, with the database's text, and nothing of it is stored.
TEST(TransactionCommit, FailedCommitIsReportedAndRolledBack) {
  rt::Transaction db;
  ASSERT_EQ(db.Connect(":memory:"), 0);
  ASSERT_EQ(db.ExecuteScript(
                "PRAGMA foreign_keys=ON;"
                "CREATE TABLE head (billid TEXT PRIMARY KEY);"
                "CREATE TABLE line (id INTEGER PRIMARY KEY, billid TEXT REFERENCES head(billid)"
                "  DEFERRABLE INITIALLY DEFERRED);"),
            0)
      << db.SQLErrText;
  ASSERT_EQ(db.Execute("INSERT INTO line (billid) VALUES (?)", {S("OS1007030001")}), 0)
      << "a deferred key is only checked at COMMIT";
  // SQLite leaves the transaction open when a deferred key fails at COMMIT, so Commit must roll
  // back itself. InTransaction() being false and the count of 0 below show that it does.
  EXPECT_EQ(db.Commit(), -1);
  EXPECT_EQ(db.SQLCode, -1);
  EXPECT_NE(db.SQLErrText.find("FOREIGN KEY constraint failed"), std::string::npos) << db.SQLErrText;
  EXPECT_FALSE(db.InTransaction()) << "rolled back, not left half open";
  Value n = Value::Null(Type::Long);
  ASSERT_EQ(db.SelectInto("SELECT count(*) FROM line", {}, {&n}), 0);
  EXPECT_EQ(n.AsLong(), 0);

  // With the head in place the same work commits.
  ASSERT_EQ(db.Execute("INSERT INTO head (billid) VALUES (?)", {S("OS1007030001")}), 0);
  // Head and line go into one transaction, and the deferred check at COMMIT finds the head row
  // there.
  ASSERT_EQ(db.Execute("INSERT INTO line (billid) VALUES (?)", {S("OS1007030001")}), 0);
  EXPECT_EQ(db.Commit(), 0) << db.SQLErrText;
  EXPECT_EQ(db.SQLErrText, "");
}

TEST(TransactionCommit, NotConnected) {
  rt::Transaction db;
  Value v = Value::Null(Type::Long);
  EXPECT_EQ(db.SelectInto("SELECT 1", {}, {&v}), -1);
  EXPECT_EQ(db.SQLErrText, "not connected to a database");
  EXPECT_EQ(db.Execute("DELETE FROM x", {}), -1);
  EXPECT_EQ(db.Commit(), -1);
  // Unlike Commit, which reports -1 because it cannot keep any work, Rollback without a connection
  // has nothing to undo and succeeds.
  EXPECT_EQ(db.Rollback(), 0);
  // SQLite can create a missing database file but not the directories above it, so this open
  // fails.
  EXPECT_EQ(db.Connect("/no/such/dir/x.db"), -1);
  EXPECT_FALSE(db.SQLErrText.empty());
  EXPECT_FALSE(db.IsConnected());
}

}  // namespace
