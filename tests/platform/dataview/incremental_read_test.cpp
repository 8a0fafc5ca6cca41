// tests/platform/dataview/incremental_read_test.cpp: a long list read a screen at a time behaves as
// the same list read whole: the same rows, order, colours, answers and stored results after every
// list operation, and the same snapshot whatever the view's own transaction and another program
// do between two reads.
//
// The list read incrementally lives in a WAL file, or in a schema of its own on the server
// WMS_TEST_DATABASE names; the one read whole in a memory database given the same rows (a memory
// database has no snapshot to read from apart, so it is read whole).
#include <filesystem>
#include <functional>

#include "host/db/server_schema.hpp"
#include "platform/dataview/view_fixture.hpp"
#include "tests/support/test_database.hpp"

namespace rt::testing {
namespace {

constexpr long kBills = 2500;

// Bills CK00001..CK02500 with three customers, statuses and validities that vary by bill.
const std::string kRows = R"sql(
DELETE FROM b_outstock;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500)
INSERT INTO b_outstock
SELECT printf('CK%05d', i), printf('DD%05d', i % 700), 'C' || (i % 3), CAST(i % 5 AS TEXT),
       CASE WHEN i % 4 = 0 THEN NULL ELSE 'm' || i END,
       printf('2024-05-%02d 08:%02d:00', i % 28 + 1, i % 60), i % 9
  FROM n;
)sql";

// The same table and rows on the server, in the server's types of the file's columns.
const std::string kServerRows = R"sql(
CREATE TABLE b_outstock (
  billid bpchar PRIMARY KEY, order_id bpchar, customer bpchar, status bpchar, memo bpchar,
  order_time timestamp(0), valid_period bigint
);
INSERT INTO b_outstock
SELECT 'CK' || lpad(i::text, 5, '0'), 'DD' || lpad((i % 700)::text, 5, '0'), 'C' || (i % 3), (i % 5)::text,
       CASE WHEN i % 4 = 0 THEN NULL ELSE 'm' || i END,
       ('2024-05-' || lpad((i % 28 + 1)::text, 2, '0') || ' 08:' || lpad((i % 60)::text, 2, '0') || ':00')::timestamp,
       i % 9
  FROM generate_series(1, 2500) AS i;
)sql";

const char* kLongList = R"toml(
name = "t_long_list"
style = "grid"
select = """
SELECT billid, order_id, customer, status, memo, order_time, valid_period FROM b_outstock
 ORDER BY billid DESC
"""
[update]
table = "b_outstock"
keys = ["billid"]
updatable = ["billid", "order_id", "customer", "status", "memo", "order_time", "valid_period"]
where = "key"

[[columns]]
name = "billid"
type = "char(20)"
background = 134217752
[[columns]]
name = "order_id"
type = "char(20)"
[[columns]]
name = "customer"
type = "char(10)"
[[columns]]
name = "status"
type = "char(1)"
[[columns]]
name = "memo"
type = "char(100)"
[[columns]]
name = "order_time"
type = "datetime"
[[columns]]
name = "valid_period"
type = "long"
)toml";

// The list colour (a rule of the row's own values) and a rule over every row.
const char* kColours =
    "billid.background.color='134217752\tif ( (relativedate( order_time ,  valid_period ) < today()) , "
    "rgb(255,128,128),rgb(255,255,128))' "
    "memo.color='0\tif(valid_period = max(valid_period for all), 255, 0)'";

struct Side {
  Transaction db;
  std::unique_ptr<DataView> list;
};

// The parameter: where the list read incrementally lives, "file" or "server".
class IncrementalRead : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    Clock::SetFixed(DateTime{Date{2024, 5, 12}, 9, 30, 0});
    const bool server = std::string(GetParam()) == "server";
    if (server && wmstest::ServerTarget().empty()) GTEST_SKIP() << "WMS_TEST_DATABASE names no server";
    std::string name = std::string("incremental_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    path = wmstest::ScratchDatabase(name, server);
    ASSERT_EQ(lazy.db.Connect(path), 0) << lazy.db.SQLErrText;
    ASSERT_EQ(whole.db.Connect(":memory:"), 0) << whole.db.SQLErrText;
    if (server) {
      ASSERT_EQ(lazy.db.ExecuteScript(kServerRows), 0) << lazy.db.SQLErrText;
    }
    for (Side* s : {&lazy, &whole}) {
      if (s->db.OnServer()) continue;
      ASSERT_EQ(s->db.ExecuteScript(kSchema), 0) << s->db.SQLErrText;
      ASSERT_EQ(s->db.ExecuteScript(kRows), 0) << s->db.SQLErrText;
    }
    for (Side* s : {&lazy, &whole}) {
      s->list = MakeView(kLongList, "t_long_list.toml");
      s->list->SetTransObject(s->db);
      ASSERT_EQ(s->list->Modify(kColours), "");
    }
  }
  void TearDown() override {
    for (Side* s : {&lazy, &whole}) {
      s->list.reset();
      s->db.Disconnect();
    }
    if (!path.empty()) wmstest::RemoveDatabase(path);
    Clock::UseSystem();
  }

  // Every row as the clerk sees it: values, statuses and both colours.
  static std::vector<std::string> Shown(const DataView& v) {
    std::vector<std::string> rows;
    for (long r = 1; r <= v.RowCount(); ++r) {
      std::string line;
      for (size_t c = 1; c <= v.def().columns.size(); ++c) line += v.GetItem(r, static_cast<int>(c)).ToText() + "|";
      line += std::to_string(static_cast<int>(v.GetItemStatus(r, ""))) + "|";
      line += std::to_string(v.CellProperty(r, "billid", "background.color").value_or(-1)) + "|";
      line += std::to_string(v.CellProperty(r, "memo", "color").value_or(-1));
      rows.push_back(line);
    }
    return rows;
  }
  static std::vector<std::vector<Value>> Stored(Transaction& db) {
    std::vector<std::vector<Value>> rows;
    EXPECT_NE(db.Query("SELECT billid, order_id, customer, status, memo, order_time, valid_period FROM b_outstock ORDER BY billid",
             {}, {*ColumnType::Parse("char(20)"), *ColumnType::Parse("char(20)"), *ColumnType::Parse("char(10)"),
                  *ColumnType::Parse("char(1)"), *ColumnType::Parse("char(100)"), *ColumnType::Parse("datetime"),
                  *ColumnType::Parse("long")},
             rows), -1) << db.SQLErrText;
    return rows;
  }
  static std::vector<std::string> Texts(const std::vector<std::vector<Value>>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) {
      std::string line;
      for (const auto& v : r) line += v.ToText() + "|";
      out.push_back(line);
    }
    return out;
  }

  std::string path;
  Side lazy, whole;
};

TEST_P(IncrementalRead, ListOperationsShowAndStoreWhatAWholeReadDoes) {
  // Each operation answers a number the scripts would see (a row found, a count, an update's
  // answer), run alike on both sides after a fresh retrieve.
  struct Case {
    const char* what;
    std::function<long(Side&)> run;
    bool one_screen = false;  // the database does it: the lazy side still holds one screen
  };
  auto filter = [](Side& s, const char* text) { return s.list->SetFilter(text) + s.list->Filter(); };
  auto find = [](DataView& v, const std::string& billid) -> long {
    for (long r = 1; v.HasRow(r); ++r)
      if (v.GetItemString(r, "billid") == billid) return r;
    return 0;
  };
  auto save = [](Side& s) -> long {
    long rc = s.list->Update();
    return rc == 1 && s.db.Commit() == 0 ? rc : -1;
  };
  const Case cases[] = {
      {"retrieve", [](Side&) { return 0L; }},
      {"scroll", [](Side& s) { return s.list->GetItem(1800, "billid").AsString() == "CK00701" ? 1L : 0L; }},
      {"sort by columns", [](Side& s) { return s.list->SetSort("customer A, order_time D") + s.list->Sort(); }, true},
      {"sort by a number, then a text with nulls",
       [](Side& s) { return s.list->SetSort("valid_period D, memo A") + s.list->Sort(); }, true},
      {"sort after an edit",
       [](Side& s) { return s.list->SetItem(7, "customer", S("C0 ")) + s.list->SetSort("customer D") + s.list->Sort(); }},
      {"filter by a column", [&](Side& s) { return filter(s, "status = '4'"); }, true},
      {"filter by columns with and, or, not, nulls and trailing blanks",
       [&](Side& s) { return filter(s, "(customer = 'C1  ' or not (memo >= 'm2')) and 3 < valid_period"); }, true},
      {"filter, then count and show the hidden rows",
       [&](Side& s) { return filter(s, "valid_period <= 4") + s.list->FilteredCount() + filter(s, ""); }, true},
      {"filter set before the retrieve",
       [&](Side& s) {
         return s.list->SetFilter("status <> '1'") + (s.list->Retrieve().Failed() ? -1 : 0) + s.list->FilteredCount();
       },
       true},
      {"sort, then filter by a column",
       [&](Side& s) { return s.list->SetSort("customer D, billid A") + s.list->Sort() + filter(s, "valid_period = 7"); },
       true},
      {"filter by a column, then sort", [&](Side& s) { return filter(s, "status = '2'") + s.list->SetSort("memo A") + s.list->Sort(); }},
      {"filter by a column, edit a row, show every row again",
       [&](Side& s) { return filter(s, "customer = 'C2'") + s.list->SetItem(3, "memo", S("edited")) + filter(s, ""); }},
      {"filter by a fraction of a whole number", [&](Side& s) { return filter(s, "valid_period > 2.5"); }},
      {"filter by an expression",
       [](Side& s) { return s.list->SetFilter("mod(valid_period, 4) = 1 and customer <> 'C2'") + s.list->Filter(); }},
      {"find far down", [&](Side& s) { return find(*s.list, "CK00007"); }},
      {"row count", [](Side& s) { return s.list->RowCount(); }},
      {"a total over every row", [](Side& s) { return s.list->CellProperty(3, "memo", "color").value_or(-1); }},
      {"delete a row, update", [&](Side& s) { return s.list->DeleteRow(1500) + save(s); }},
      {"insert a row, update",
       [&](Side& s) {
         long row = s.list->InsertRow(0);
         s.list->SetItem(row, "billid", S("CK99999"));
         s.list->SetItem(row, "customer", S("C7"));
         return row + save(s);
       }},
      {"edit a row read late, update",
       [&](Side& s) { return s.list->SetItem(2300, "memo", S("changed")) + save(s); }},
      {"retrieve again after a save",
       [&](Side& s) {
         s.list->SetItem(2, "status", S("9"));
         long stored = save(s);
         return stored + s.list->Retrieve();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<long> answers, counts;
    for (Side* s : {&lazy, &whole}) {
      s->list->SetSort("");
      s->list->SetFilter("");
      RetrieveCount found = s->list->Retrieve();
      if (s == &lazy) {
        EXPECT_LT(s->list->RowsRead(), 200) << "the first screen only";
      }
      answers.push_back(c.run(*s));
      if (s == &lazy && c.one_screen) {
        EXPECT_LT(s->list->RowsRead(), 200) << "the database did it: one screen read";
      }
      counts.push_back(found);
    }
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_EQ(Shown(*lazy.list), Shown(*whole.list));
    // The hidden rows are the same and come back to the same places.
    EXPECT_EQ(lazy.list->FilteredCount(), whole.list->FilteredCount());
    for (Side* s : {&lazy, &whole}) {
      s->list->SetFilter("");
      s->list->Filter();
    }
    EXPECT_EQ(Shown(*lazy.list), Shown(*whole.list));
    EXPECT_EQ(Texts(Stored(lazy.db)), Texts(Stored(whole.db)));
  }
}

TEST_P(IncrementalRead, ASortTheDatabaseCanDoReadsOneScreenOfTheSameSnapshot) {
  RetrieveCount n = lazy.list->Retrieve();
  ASSERT_EQ(whole.list->Retrieve(), kBills);
  // Another program's change after the retrieve is not in the sorted rows either.
  Transaction other;
  ASSERT_EQ(other.Connect(path), 0) << other.SQLErrText;
  ASSERT_EQ(other.Execute("UPDATE b_outstock SET customer = 'A0' WHERE billid = 'CK00001'", {}), 0);
  ASSERT_EQ(other.Commit(), 0);
  for (Side* s : {&lazy, &whole}) {
    ASSERT_EQ(s->list->SetSort("customer A, order_time D"), 1);
    ASSERT_EQ(s->list->Sort(), 1);
  }
  EXPECT_FALSE(lazy.list->AllRowsRead());
  EXPECT_LT(lazy.list->RowsRead(), 200);
  EXPECT_EQ(Shown(*lazy.list), Shown(*whole.list));
  EXPECT_EQ(static_cast<long>(n), kBills);
}

TEST_P(IncrementalRead, AFilterTheDatabaseDoesReadsItsHiddenRowsFromTheSameSnapshotWhenLookedAt) {
  ASSERT_FALSE(lazy.list->Retrieve().Failed());
  ASSERT_EQ(whole.list->Retrieve(), kBills);
  for (Side* s : {&lazy, &whole}) {
    ASSERT_EQ(s->list->SetFilter("status = '4'"), 1);
    ASSERT_EQ(s->list->Filter(), 1);
  }
  EXPECT_LT(lazy.list->RowsRead(), 200);
  // Another program changes a hidden bill and a shown one not read yet: neither change shows.
  Transaction other;
  ASSERT_EQ(other.Connect(path), 0) << other.SQLErrText;
  ASSERT_EQ(other.Execute("UPDATE b_outstock SET status = '4', memo = 'moved' WHERE billid = 'CK00003'", {}), 0);
  ASSERT_EQ(other.Execute("UPDATE b_outstock SET memo = 'late' WHERE billid = 'CK00004'", {}), 0);
  ASSERT_EQ(other.Commit(), 0);
  // Every shown row read: the list says so, though the hidden ones are still unread.
  for (long r = 1; lazy.list->HasRow(r); ++r) {
  }
  EXPECT_TRUE(lazy.list->AllRowsRead());
  EXPECT_EQ(lazy.list->RowsRead(), kBills / 5);
  EXPECT_EQ(Shown(*lazy.list), Shown(*whole.list));
  EXPECT_EQ(lazy.list->FilteredCount(), kBills - kBills / 5);
  for (Side* s : {&lazy, &whole}) {
    ASSERT_EQ(s->list->SetFilter(""), 1);
    ASSERT_EQ(s->list->Filter(), 1);
  }
  EXPECT_EQ(Shown(*lazy.list), Shown(*whole.list));
}

TEST_P(IncrementalRead, TheAnswerReadsTheRestOnlyWhenUsed) {
  RetrieveCount answer = lazy.list->Retrieve();
  EXPECT_FALSE(answer.Failed());
  EXPECT_FALSE(lazy.list->AllRowsRead());
  EXPECT_TRUE(lazy.list->HasRow(1200));
  EXPECT_FALSE(lazy.list->AllRowsRead()) << "a row asked for reads up to it, not every row";
  EXPECT_EQ(static_cast<long>(answer), kBills);
  EXPECT_TRUE(lazy.list->AllRowsRead());

  // An answer kept past the next retrieve still counts its own rows.
  RetrieveCount before = lazy.list->Retrieve();
  ASSERT_EQ(lazy.db.Execute("DELETE FROM b_outstock WHERE billid > 'CK02000'", {}), 0);
  ASSERT_EQ(lazy.db.Commit(), 0);
  EXPECT_EQ(lazy.list->Retrieve(), 2000);
  EXPECT_EQ(static_cast<long>(before), kBills);
  EXPECT_FALSE(lazy.list->HasRow(2001));
}

TEST_P(IncrementalRead, ScrollsReadTheRetrievesSnapshotWhateverHappensBetween) {
  RetrieveCount n = lazy.list->Retrieve();
  ASSERT_FALSE(n.Failed());
  ASSERT_FALSE(lazy.list->AllRowsRead());
  ASSERT_EQ(whole.list->Retrieve(), kBills);
  const std::vector<std::string> at_retrieve = Shown(*whole.list);

  // Another program deletes a bill not read yet and adds one where the unread rows lie.
  Transaction other;
  ASSERT_EQ(other.Connect(path), 0) << other.SQLErrText;
  ASSERT_EQ(other.Execute("DELETE FROM b_outstock WHERE billid = 'CK00100'", {}), 0);
  ASSERT_EQ(other.Execute("INSERT INTO b_outstock (billid, customer) VALUES ('CK00100A', 'C1')", {}), 0);
  ASSERT_EQ(other.Commit(), 0);
  // The view's own transaction writes and rolls back, then writes and commits, between scrolls:
  // its write lock is had although the list's read is still open.
  ASSERT_EQ(lazy.db.BeginImmediate(), 0) << lazy.db.SQLErrText;
  ASSERT_EQ(lazy.db.Execute("UPDATE b_outstock SET memo = 'rolled back' WHERE billid = 'CK00050'", {}), 0);
  ASSERT_EQ(lazy.db.Rollback(), 0);
  EXPECT_EQ(lazy.list->GetItemString(1300, "billid"), "CK01201");
  ASSERT_EQ(lazy.db.Execute("UPDATE b_outstock SET memo = 'committed' WHERE billid = 'CK00060'", {}), 0);
  ASSERT_EQ(lazy.db.Commit(), 0) << lazy.db.SQLErrText;

  EXPECT_EQ(Shown(*lazy.list), at_retrieve);
  EXPECT_EQ(static_cast<long>(n), kBills);
  // The next retrieve sees all of it.
  ASSERT_EQ(lazy.list->Retrieve(), kBills);
  EXPECT_EQ(lazy.list->GetItemString(kBills - 59, "memo"), "committed");
  EXPECT_TRUE(lazy.list->HasRow(kBills));
  long found = 0;
  for (long r = 1; r <= lazy.list->RowCount(); ++r)
    if (lazy.list->GetItemString(r, "billid") == "CK00100A") found = r;
  EXPECT_EQ(found, kBills - 99);
}

TEST_P(IncrementalRead, ARetrieveInsideTheViewsWriteSeesItsPendingRows) {
  ASSERT_EQ(lazy.db.Execute("DELETE FROM b_outstock WHERE billid <= 'CK00010'", {}), 0);
  RetrieveCount n = lazy.list->Retrieve();
  EXPECT_TRUE(lazy.list->AllRowsRead()) << "read whole on the transaction that holds the writes";
  EXPECT_EQ(static_cast<long>(n), kBills - 10);
  ASSERT_EQ(lazy.db.Rollback(), 0);
}

INSTANTIATE_TEST_SUITE_P(Where, IncrementalRead, ::testing::Values("file", "server"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace rt::testing
